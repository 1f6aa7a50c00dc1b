#pragma once
// Makes Qt Quick's own file dialog behave like a desktop program's: it
// speaks the interface language (Qt's translations, "Save" on a save
// dialog's button) and reads in its direction, opens in the user's
// documents folder (else home) or the suggested file's folder, takes a name
// typed into its name field (the extension added when missing) and confirms
// with Enter there. It answers each opening once: chosen(path) with a local
// path ("" when the answer names no usable file) or dismissed().
//
//   FileDialog {
//       id: dialog
//       onAccepted: assist.finish(true)
//       onRejected: assist.finish(false)
//       FileDialogAssist { id: assist; dialog: dialog; onChosen: (path) => … }
//   }
//   assist.openToSave(suggestedFileUrl, "JSON (*.json)")   // or assist.openToOpen("JSON (*.json)")
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvanta {

class FileDialogAssist : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The FileDialog (QtQuick.Dialogs) it drives.
  Q_PROPERTY(QObject* dialog READ dialog WRITE setDialog NOTIFY dialogChanged)

 public:
  explicit FileDialogAssist(QObject* parent = nullptr);

  QObject* dialog() const { return dialog_; }
  void setDialog(QObject* dialog);

  // `suggestedFile`: a local file whose folder the dialog opens on (when it
  // is absolute and exists; else the start folder) and whose name fills the
  // name field; its extension is the one added to a typed name without one.
  Q_INVOKABLE void openToSave(const QUrl& suggestedFile, const QString& nameFilter);
  Q_INVOKABLE void openToOpen(const QString& nameFilter);
  // The dialog's answer (its accepted or rejected signal).
  Q_INVOKABLE void finish(bool accepted);

  // The folder a dialog opens on: the user's documents folder, else home.
  static QString startFolder();

 signals:
  void dialogChanged();
  void chosen(const QString& path);
  void dismissed();

 private slots:
  // Enter in the name field: confirms a usable name.
  void confirmTypedName();

 private:
  void open(bool save, const QUrl& suggestedFile, const QString& nameFilter);
  void adoptOpenedDialog();
  QString typedName() const;
  QString currentFolder() const;

  QPointer<QObject> dialog_;
  QPointer<QQuickItem> nameField_;
  bool save_ = false;
  bool waiting_ = false;
  QString suffix_;
};

}  // namespace orvanta
