#pragma once

#include <optional>

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/provider_container.h"
#include "features/backup/domain/user_backup.h"

namespace orvanta {

// The backup screen's flows. Both buttons are disabled while either flow
// runs; every end of a flow clears the running action. Messages go out as
// texts in the interface language, for a snack bar.
//
//   BackupScreenModel { id: backup; onMessage: (text) => snack.show(text)
//                       onConfirmRequested: confirmDialog.open() }
//   Button { enabled: backup.running === ""; onClicked: backup.save() }
//   // confirmDialog: onAccepted: backup.confirmRestore(true)
//   //                onRejected: backup.confirmRestore(false)
class BackupScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // "", "save" or "restore".
  Q_PROPERTY(QString running READ running NOTIFY runningChanged)

 public:
  explicit BackupScreenModel(QObject* parent = nullptr);
  ~BackupScreenModel() override;

  void classBegin() override {}
  void componentComplete() override;
  void bind(state::ProviderContainer& scope);

  QString running() const { return running_; }

  // Ignored while a flow runs.
  Q_INVOKABLE void save();
  Q_INVOKABLE void restore();
  // The answer to confirmRequested; ignored when no restore waits for one.
  Q_INVOKABLE void confirmRestore(bool confirmed);

 signals:
  void runningChanged();
  void message(const QString& text);
  // A valid file was chosen: ask the user before anything is replaced.
  void confirmRequested();

 private:
  void setRunning(const QString& running);
  QString text(const char* key) const;

  state::ProviderContainer* scope_ = nullptr;
  QString running_;
  std::optional<UserBackupFile> pending_;
};

}  // namespace orvanta
