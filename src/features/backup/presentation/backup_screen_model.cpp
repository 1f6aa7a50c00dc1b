/*
 * Runs the backup screen's save and restore as detached coroutines and reports to the interface
 * through signals. `running_` names the operation in progress and blocks a second one until it is
 * cleared. A restore has two halves: the first picks and parses a file, parks it in `pending_` and
 * asks for confirmation; the second takes it from there, writes the store, imports the widgets and
 * has the other owners read again and refresh. `running_` stays set across both halves, so the
 * screen is busy while the question is open.
 */
#include "features/backup/presentation/backup_screen_model.h"

#include <QPointer>

#include "core/app/scope/app_scope.h"
#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/backup/application/restore_owners.h"
#include "features/backup/data/user_backup_store.h"
#include "features/backup/platform/backup_files.h"
#include "features/navigation/application/app_menu_platform.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

namespace {

const QString kSave = QStringLiteral("save");
const QString kRestore = QStringLiteral("restore");

// The message of a file-access status; none for ok and cancelled.
const char* statusMessageKey(BackupFileStatus status) {
  switch (status) {
    case BackupFileStatus::denied: return "backupDenied";
    case BackupFileStatus::failed: return "backupFailed";
    default: return nullptr;
  }
}

}  // namespace

BackupScreenModel::BackupScreenModel(QObject* parent) : QObject(parent) {}

BackupScreenModel::~BackupScreenModel() = default;

void BackupScreenModel::componentComplete() {
  // When no scope is found the model stays unbound, and save(), restore() and confirmRestore()
  // return at once.
  if (state::ProviderContainer* scope = AppScope::of(this)) bind(*scope);
}

// Only the address is kept, so the container must outlive the model and the coroutines it starts.
void BackupScreenModel::bind(state::ProviderContainer& scope) { scope_ = &scope; }

void BackupScreenModel::setRunning(const QString& running) {
  if (running_ == running) return;
  running_ = running;
  emit runningChanged();
}

QString BackupScreenModel::text(const char* key) const {
  AppLanguage language = kDefaultAppLanguage;
  // Reading the settings can throw; the text then comes in the default language rather than not at
  // all.
  try {
    if (scope_) language = scope_->read(settingsControllerProvider).language();
  } catch (const std::exception&) {
  }
  const auto value = AppLocalizations(language).text(key);
  return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

void BackupScreenModel::save() {
  if (!scope_ || !running_.isEmpty()) return;
  setRunning(kSave);
  // The lambda takes its state as parameters because a coroutine copies those into its frame,
  // while captures would be gone with the temporary lambda after the first suspension. The
  // container is still only a reference.
  runDetached([](QPointer<BackupScreenModel> self, state::ProviderContainer& scope) -> QCoro::Task<void> {
    const StoredValues widgets = AppMenuPlatform::exportWidgets();
    const auto store = scope.read(sharedPreferencesProvider);
    const auto now = scope.read(clockProvider)->now();
    std::string content = UserBackup::encode(UserBackup::collect(*store), widgets, now);
    const auto files = scope.read(backupFilesProvider);
    auto saving = files->save(std::move(content), self->text("backupShareTitle"),
                              self->text("backupSavedTemplate"), widgets);
    const BackupSaveResult result = co_await std::move(saving);
    // The model may have been destroyed during the wait; the QPointer is null by then.
    if (!self) co_return;
    // Cleared before the signal, so a handler of message() can already start the next operation.
    self->setRunning({});
    if (result.status == BackupFileStatus::ok) {
      // An ok without a path sends no message.
      if (result.path) {
        emit self->message(self->text("backupSavedTemplate").replace(QStringLiteral("{path}"), *result.path));
      }
    } else if (const char* key = statusMessageKey(result.status)) {
      emit self->message(self->text(key));
    }
  }(this, *scope_));
}

void BackupScreenModel::restore() {
  if (!scope_ || !running_.isEmpty()) return;
  setRunning(kRestore);
  runDetached([](QPointer<BackupScreenModel> self, state::ProviderContainer& scope) -> QCoro::Task<void> {
    const auto files = scope.read(backupFilesProvider);
    auto opening = files->open();
    const BackupPick pick = co_await std::move(opening);
    if (!self) co_return;
    // A cancelled dialog takes this branch as well: the running state is cleared and, with no
    // message key for it, nothing is shown.
    if (pick.status != BackupFileStatus::ok) {
      self->setRunning({});
      if (const char* key = statusMessageKey(pick.status)) emit self->message(self->text(key));
      co_return;
    }
    auto file = UserBackup::tryParse(pick.text.value_or(std::string()));
    if (!file) {
      self->setRunning({});
      emit self->message(self->text("backupNotABackup"));
      co_return;
    }
    // Stored before the signal because a directly connected handler may call confirmRestore() at
    // once. From here on only confirmRestore() clears the running state, so a declined question
    // must be answered with false.
    self->pending_ = std::move(file);
    emit self->confirmRequested();
  }(this, *scope_));
}

void BackupScreenModel::confirmRestore(bool confirmed) {
  if (!scope_ || !pending_) return;
  // Taken out and reset first, so a second call finds nothing pending and returns.
  UserBackupFile file = std::move(*pending_);
  pending_.reset();
  if (!confirmed) {
    setRunning({});
    return;
  }
  state::ProviderContainer& scope = *scope_;
  try {
    UserBackup::apply(*scope.read(sharedPreferencesProvider), file);
  } catch (const std::exception&) {
    // Nothing was written: the owners keep what they have.
    setRunning({});
    emit message(text("backupFailed"));
    return;
  }
  // Comes after the store write has succeeded, so a failed restore leaves the widgets alone too.
  AppMenuPlatform::importWidgets(file.widgets);
  RestoreOwners::invalidate(scope);
  runDetached([](QPointer<BackupScreenModel> self, state::ProviderContainer& scope) -> QCoro::Task<void> {
    try {
      auto refreshing = RestoreOwners::refresh(scope);
      co_await std::move(refreshing);
    } catch (const std::exception& e) {
      // The data is restored whatever a plan does; the failure is reported
      // and the screen stays usable.
      AppDiagnostics::failure(QStringLiteral("backup.refresh_failed"), e);
    }
    if (!self) co_return;
    self->setRunning({});
    // The settings were invalidated before this, so text() can pick up the restored language for
    // the closing message.
    emit self->message(self->text("backupRestored"));
  }(this, scope));
}

}  // namespace orvanta
