#include "runner/win32/win32_seams.h"

namespace orvanta::runner {

namespace {
// 100 ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;
}  // namespace

std::int64_t SystemClock::nowMs() const {
  FILETIME ft;
  ::GetSystemTimeAsFileTime(&ft);
  const std::int64_t ticks = (static_cast<std::int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return (ticks - kUnixEpochTicks) / 10000;
}

LocalFields WindowsLocalTime::at(std::int64_t unixSeconds) const {
  const std::int64_t ticks = unixSeconds * 10000000LL + kUnixEpochTicks;
  FILETIME ft{static_cast<DWORD>(ticks & 0xffffffff), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  ::FileTimeToSystemTime(&ft, &utc);
  // The current zone with its daylight-saving rules.
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  const int weekday = local.wDayOfWeek == 0 ? 7 : local.wDayOfWeek;
  return LocalFields{local.wHour, local.wMinute, local.wSecond, weekday};
}

bool Win32FileProbe::isRegularFile(const std::u16string& path) const {
  const std::wstring wide(path.begin(), path.end());
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace orvanta::runner
