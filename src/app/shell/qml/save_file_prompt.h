#pragma once
// The window's side of the share service's save dialog: the window opens its
// file dialog on saveRequested and answers with choose() or cancel().
//
//   Connections { target: SaveFilePrompt; function onSaveRequested(file, filter) { dialog.openFor(file, filter) } }
//   SystemFileDialog {
//     onChosen: (path) => SaveFilePrompt.choose(path)
//     onDismissed: SaveFilePrompt.cancel()
//   }
//   Component.onCompleted: SaveFilePrompt.windowListening = true
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta {

class SaveFileRequests;

class SaveFilePrompt : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool windowListening READ windowListening WRITE setWindowListening NOTIFY windowListeningChanged)

 public:
  // No default constructor: the engine would use it instead of create().
  SaveFilePrompt(SaveFileRequests* requests, QObject* parent);
  static SaveFilePrompt* create(QQmlEngine* engine, QJSEngine*);

  bool windowListening() const;
  void setWindowListening(bool listening);

  // The dialog's chosen local path; an empty one fails the share.
  Q_INVOKABLE void choose(const QString& path);
  Q_INVOKABLE void cancel();

  // The name filter of the dialog for a MIME type: "Calendar files (*.ics)"
  // for "text/calendar", else every file.
  static QString nameFilterFor(const QString& mimeType);
  // The suggested name in the user's documents folder (home without one).
  static QUrl suggestedFileFor(const QString& suggestedName);

 signals:
  void saveRequested(const QUrl& suggestedFile, const QString& nameFilter);
  void windowListeningChanged();

 private:
  QPointer<SaveFileRequests> requests_;
};

}  // namespace orvanta
