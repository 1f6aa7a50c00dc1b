#pragma once
// Carries "where should this file go?" from the share service to the save
// dialog of the window, and the answer back. One question at a time: the
// dialog is modal.
//
//   requests->ask("Orvanta.ics", "text/calendar", [](std::optional<QString> path) { … });
//   // the window: on saveRequested(name, mime) open the dialog, then
//   requests->choose(path);   // or requests->cancel();
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "core/state/providers.h"

namespace orvanta {

class SaveFileRequests : public QObject {
  Q_OBJECT

 public:
  using Answer = std::function<void(std::optional<QString> path)>;

  explicit SaveFileRequests(QObject* parent = nullptr) : QObject(parent) {}
  ~SaveFileRequests() override;

  // False, and `answer` is never called, when no window shows save dialogs
  // or a question is already open.
  bool ask(const QString& suggestedName, const QString& mimeType, Answer answer);
  // The dialog's answers; each ends the open question (none open: ignored).
  // An empty path is an answer that cannot be written to (the share fails).
  void choose(const QString& path);
  void cancel();

  bool hasWindow() const { return windowListening_; }
  // Set by the window while it can show the dialog. A window that goes away
  // with a question open cancels it.
  void setWindowListening(bool listening);
  bool isAsking() const { return static_cast<bool>(pending_); }

 signals:
  void saveRequested(const QString& suggestedName, const QString& mimeType);
  void windowListeningChanged();

 private:
  void finish(std::optional<QString> path);

  bool windowListening_ = false;
  Answer pending_;
};

// One per scope; the window's SaveFilePrompt is the scope's.
extern const state::Provider<std::shared_ptr<SaveFileRequests>> saveFileRequestsProvider;

}  // namespace orvanta
