#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/prayer/instant.h"

namespace orvanta {

// Sound references name one audio file for the native player:
// "raw:<clip>" (delivered with the program), "file:<absolute path>" (a
// downloaded recording) and "url:<address>" (a preview of a recording that is
// not on this computer; the host plays nothing for it).
namespace sound_ref {
inline constexpr const char* kRaw = "raw:";
inline constexpr const char* kFile = "file:";
inline constexpr const char* kUrl = "url:";
}  // namespace sound_ref

// One playback the host sounds by itself: a pre-alert, an adhan or an
// arrival announcement.
struct AdhanScheduleEvent {
  static constexpr int kFirstId = 210000;

  int id = 0;
  Instant at{};
  std::string kind;  // "pre", "adhan" or "arrival"
  std::vector<std::string> sounds;
  std::string title;
  std::string body;
  double volume = 1.0;
  bool showNotification = true;
  std::string prayerTime;  // the PrayerTime name, not the display key
  int lead = 0;            // minutes before the time; 0 for "adhan" and "arrival"

  // Milliseconds since the epoch (floor of the microseconds).
  std::int64_t atMilliseconds() const;
  // {"id", "at" (ms), "kind", "sounds", "title", "body", "volume",
  //  "showNotification", "prayerTime", "lead"}, in this order.
  nlohmann::ordered_json toJson() const;
  // "adhan@2025-03-10T14:34:00.000000Z [raw:a, raw:b] x0.8", for logs.
  std::string toString() const;

  friend bool operator==(const AdhanScheduleEvent&, const AdhanScheduleEvent&) = default;
};

// The speaking clock's settings as the host takes them.
struct SpeakingClockConfig {
  int step = 60;  // the mode's step; 15 when explicit minutes are chosen
  int from = 7;
  int to = 22;
  std::string title;
  std::string locale;  // "fa", "ar" or "en"
  double volume = 0.8;
  std::set<int> days{1, 2, 3, 4, 5, 6, 7};
  std::set<int> minutes;  // empty: by step

  // {"step", "from", "to", "title", "locale", "volume"} then "minutes" only
  // when chosen and "days" only when not all seven, both ascending.
  nlohmann::ordered_json toJson() const;

  friend bool operator==(const SpeakingClockConfig&, const SpeakingClockConfig&) = default;
};

}  // namespace orvanta
