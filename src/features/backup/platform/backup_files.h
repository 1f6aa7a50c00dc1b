#pragma once

#include <memory>

#include "core/state/state.h"

namespace orvanta {

// Access to backup files chosen by the user. The save and open operations
// come with the backup feature; start-up only chooses which access is used.
class BackupFiles {
 public:
  virtual ~BackupFiles() = default;
};

// Backup files through the platform menu: the default.
class PlatformMenuBackupFiles final : public BackupFiles {};

// Backup files through the native host's file dialogs
// ("ir.orvanta/windows_backup"): the Windows build's choice.
class WindowsBackupFiles final : public BackupFiles {};

inline const state::Provider<std::shared_ptr<BackupFiles>> backupFilesProvider{
    "backupFilesProvider",
    [](state::Ref) -> std::shared_ptr<BackupFiles> { return std::make_shared<PlatformMenuBackupFiles>(); }};

}  // namespace orvanta
