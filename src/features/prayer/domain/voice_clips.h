#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Names of the host's voice clips ("raw:" references without the prefix and
// without ".mp3"). Keys are display keys ("ishaStandard" …) and appear in the
// names in lower case.
struct VoiceClips {
  // "voice_middle_name_<key>": announces a prayer time.
  static std::string name(std::string_view key);
  // "voice_middle_pre_<minutes>_<key>": so many minutes remain.
  static std::string preAlert(int minutes, std::string_view key);
  // "voice_middle_clock_HHMM".
  static std::string clock(int hour, int minute);
  // Every clip the app can ask for (178): per display key its name clip and
  // its pre-alerts for 5..60 minutes, then the clock clips of every hour at
  // minutes 00 and 30.
  static const std::vector<std::string>& all();
  // The speaking clock's quarter-hour clips (not asked for by the app).
  static std::string quarter(int minute);
};

}  // namespace orvanta
