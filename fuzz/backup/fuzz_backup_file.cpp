// Backup files: any bytes must read without a crash, and whatever reads must
// encode and read again to the same preferences and widgets.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/backup/domain/user_backup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto file = orvanta::UserBackup::tryParse(text);
  if (!file) return 0;
  const auto again = orvanta::UserBackup::tryParse(
      orvanta::UserBackup::encode(file->preferences, file->widgets, std::chrono::system_clock::time_point{}));
  if (!again || again->preferences != file->preferences || again->widgets != file->widgets) std::abort();
  return 0;
}
