/*
 * Composes the names of voice clips from a key or a time, and lists the full set. The list is made
 * with the same functions that name a single clip, so the two cannot drift apart.
 */
#include "features/prayer/domain/voice_clips.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace orvanta {
namespace {

std::string lower(std::string_view key) {
  std::string out(key);
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast to unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Each key adds 13 names to the list, its name clip and 12 pre-alerts: 10 × 13 + 48 clock clips =
// 178.
constexpr std::array<std::string_view, 10> kDisplayKeys = {"fajr",   "sunrise", "dhuhr", "asr",          "asrStandard",
                                                           "sunset", "maghrib", "isha",  "ishaStandard", "midnight"};

}  // namespace

std::string VoiceClips::name(std::string_view key) { return "voice_middle_name_" + lower(key); }

std::string VoiceClips::preAlert(int minutes, std::string_view key) {
  return "voice_middle_pre_" + std::to_string(minutes) + "_" + lower(key);
}

std::string VoiceClips::clock(int hour, int minute) {
  char digits[16];
  // Both parts are padded to two digits, so 7 and 30 give "0730".
  std::snprintf(digits, sizeof digits, "%02d%02d", hour, minute);
  return std::string("voice_middle_clock_") + digits;
}

std::string VoiceClips::quarter(int minute) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", minute);
  return std::string("voice_middle_minute_") + digits;
}

const std::vector<std::string>& VoiceClips::all() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (std::string_view key : kDisplayKeys) {
      out.push_back(name(key));
      for (int minutes = 5; minutes <= 60; minutes += 5) out.push_back(preAlert(minutes, key));
    }
    for (int hour = 0; hour < 24; ++hour) {
      out.push_back(clock(hour, 0));
      out.push_back(clock(hour, 30));
    }
    return out;
  }();
  return names;
}

}  // namespace orvanta
