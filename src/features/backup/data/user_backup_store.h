#pragma once

// Moving backups in and out of the key-value store.

#include <stdexcept>

#include "core/storage/key_value_store.h"
#include "features/backup/domain/user_backup.h"

namespace orvanta {

// A restore that validated but could not be persisted; the store is as it was.
class BackupApplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace UserBackup {

// The allowed values now in the store, in the store's key order; a work-shift
// rota that does not decode is left out.
StoredValues collect(const KeyValueStore& store);

// Replaces the allowed part of the store by the file's preferences: allowed
// keys the file lacks are removed, the file's values written, all as one
// store batch. Throws BackupFormatError ("Invalid backup preferences.") for
// preferences that break the compatibility rule and BackupApplyError when
// the batch could not be persisted; the store is unchanged in both cases.
void apply(KeyValueStore& store, const UserBackupFile& file);

}  // namespace UserBackup

}  // namespace orvanta
