#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace orvanta::runner {

// Event kinds; the first three come from the app, the rest are made here.
namespace adhan_kind {
inline constexpr const char* kPre = "pre";
inline constexpr const char* kAdhan = "adhan";
inline constexpr const char* kArrival = "arrival";
inline constexpr const char* kTest = "test";
inline constexpr const char* kPreview = "preview";
inline constexpr const char* kClock = "clock";
}  // namespace adhan_kind

inline constexpr std::int32_t kTestEventId = 399998;
inline constexpr std::int32_t kPreviewEventId = 0;
inline constexpr std::int32_t kChimeEventId = 299999;

// One playback, scheduled or made on request. Texts are UTF-8.
struct AdhanEvent {
  std::int32_t id = 0;
  std::int64_t at = 0;  // ms since 1970 UTC
  std::string kind;
  std::vector<std::string> sounds;  // sound references, in playing order
  std::string title;
  std::string body;
  double volume = 1.0;
  bool showNotification = true;
  std::string prayerTime;
  friend bool operator==(const AdhanEvent&, const AdhanEvent&) = default;
};

// The speaking clock's settings.
struct ClockSettings {
  std::int32_t step = 60;
  std::int32_t from = 7;   // first hour that chimes
  std::int32_t to = 22;    // last hour; only its minute 0 is inside the window
  std::string title;
  double volume = 0.8;
  std::set<int> days{1, 2, 3, 4, 5, 6, 7};  // 1 = Monday .. 7 = Sunday
  std::set<int> minutes{0};
  friend bool operator==(const ClockSettings&, const ClockSettings&) = default;
};

}  // namespace orvanta::runner
