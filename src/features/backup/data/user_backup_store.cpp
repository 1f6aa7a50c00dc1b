#include "features/backup/data/user_backup_store.h"

#include <set>

#include "features/work_shift/domain/work_shift.h"

namespace orvanta::UserBackup {

StoredValues collect(const KeyValueStore& store) {
  StoredValues values;
  for (const auto& key : store.keys()) {
    if (!allowed(key)) continue;
    // The typed reads decide the tag: the value's own type.
    auto value = store.get(key);
    if (!value) continue;
    if (key == kWorkShiftKey) {
      const auto* text = std::get_if<std::string>(&*value);
      if (!text || !WorkShiftSettings::tryDecode(*text)) continue;
    }
    values.emplace_back(key, StoredValue(std::move(*value)));
  }
  return values;
}

void apply(KeyValueStore& store, const UserBackupFile& file) {
  if (!compatible(file.preferences)) throw BackupFormatError("Invalid backup preferences.");
  std::set<std::string_view> restored;
  for (const auto& [key, value] : file.preferences) restored.insert(key);
  KeyValueStore::Batch batch;
  for (const auto& key : store.keys()) {
    if (allowed(key) && !restored.count(key)) batch.removals.push_back(key);
  }
  for (const auto& [key, value] : file.preferences) batch.writes.emplace_back(key, value.value());
  // One atomic write: a restore either lands whole or leaves the store as it
  // was, never half removed.
  if (!store.apply(batch)) throw BackupApplyError("The restored values could not be saved.");
}

}  // namespace orvanta::UserBackup
