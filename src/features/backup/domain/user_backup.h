#pragma once

// The backup file: the user's own settings and records, copied value by
// value from the key-value store, as one compact JSON object:
//
//   {"format":1,"app":"orvanta","exportedAt":"2026-12-17T02:10:28.123Z",
//    "preferences":{"settings.language":{"t":"string","v":"fa"},...},
//    "widgets":{}}
//
//   std::string text = UserBackup::encode(UserBackup::collect(store), {}, now);
//   if (auto file = UserBackup::tryParse(text)) UserBackup::apply(store, *file);
// (collect and apply: features/backup/data/user_backup_store.h)
//
// Only allowed keys go into a backup or are touched by a restore: device
// identity, inbox data, caches, the tray mode and everything else stay out.
// Reading never throws: a file that is too large, not UTF-8, not JSON, too
// deeply nested, of another application or format, or that holds one bad
// allowed value, gives none as a whole.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/storage/key_value_store.h"
#include "features/backup/domain/stored_value.h"

namespace orvanta {

struct UserBackupFile {
  StoredValues preferences;
  StoredValues widgets;
  friend bool operator==(const UserBackupFile&, const UserBackupFile&) = default;
};

// The file's preferences break a rule the store relies on.
class BackupFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace UserBackup {

// Longer texts (counted in UTF-16 code units) are not backups.
inline constexpr std::size_t kMaxTextLength = 2'000'000;
// A backup nests four levels (file, section, value, list); the margin keeps
// hand-edited files readable while hostile nesting is refused early.
inline constexpr int kMaxNestingDepth = 16;
inline constexpr std::string_view kWorkShiftKey = "work_shift.settings.v1";

bool allowed(std::string_view key);
bool widgetAllowed(std::string_view key);

std::string encode(const StoredValues& preferences, const StoredValues& widgets,
                   std::chrono::system_clock::time_point exportedAt);

std::optional<UserBackupFile> tryParse(std::string_view text);

// Every entry passes except a work-shift rota that is not a text the rota
// decoder accepts.
bool compatible(const StoredValues& preferences);

}  // namespace UserBackup

}  // namespace orvanta
