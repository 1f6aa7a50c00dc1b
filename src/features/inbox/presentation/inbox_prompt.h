#pragma once

#include <memory>

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/state/providers.h"

class QQmlEngine;
class QJSEngine;

namespace orvanta {

// Carries the inbox prompt from the root's services to the window that shows
// it: the window opens the notice dialog on showRequested and calls
// finished() when it closes.
//
//   Connections { target: InboxPrompt; function onShowRequested(notices) { prompt.openWith(notices) } }
//   NoticeDialog {
//     id: prompt
//     onClosed: InboxPrompt.finished()
//     Component.onCompleted: InboxPrompt.windowListening = true
//     Component.onDestruction: InboxPrompt.windowListening = false
//   }
class InboxPrompt : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // Set by the window while it can show prompts (a QML connection does not
  // count as a connected signal).
  Q_PROPERTY(bool windowListening READ hasWindow WRITE setWindowListening NOTIFY windowListeningChanged)

 public:
  // No default constructor: the engine would use it instead of create()
  // and the window would listen to a prompt of its own.
  explicit InboxPrompt(QObject* parent) : QObject(parent) {}
  static InboxPrompt* create(QQmlEngine* engine, QJSEngine*);

  // True while a window listens for prompts.
  bool hasWindow() const { return windowListening_; }
  void setWindowListening(bool listening) {
    if (listening == windowListening_) return;
    windowListening_ = listening;
    emit windowListeningChanged();
  }
  Q_INVOKABLE void finished() { emit closed(); }

 signals:
  void windowListeningChanged();
  void showRequested(const QVariantList& notices);
  void closed();

 private:
  bool windowListening_ = false;
};

// One per scope; the window's singleton is the scope's.
extern const state::Provider<std::shared_ptr<InboxPrompt>> inboxPromptProvider;

// Opens the notice dialog for the active, unseen notices of the inbox, in
// their order, and waits until it closes; does nothing without such a notice
// or without a window to show it.
QCoro::Task<void> showInboxPrompt(state::ProviderContainer& scope);

}  // namespace orvanta
