/*
 * Converts the speaking clock's mode to and from its text name, and to a chime interval in
 * minutes. The names written are the ones read back, so both functions have to change together.
 */
#include "features/prayer/domain/speaking_clock_mode.h"

namespace orvanta {

std::string_view speakingClockModeName(SpeakingClockMode mode) {
  switch (mode) {
    case SpeakingClockMode::hourly:
      return "hourly";
    case SpeakingClockMode::halfHourly:
      return "halfHourly";
    case SpeakingClockMode::off:
      break;
  }
  return "off";
}

SpeakingClockMode speakingClockModeByName(std::optional<std::string_view> name) {
  // An empty optional equals no string, so a missing name falls through to off.
  if (name == "hourly") return SpeakingClockMode::hourly;
  if (name == "halfHourly") return SpeakingClockMode::halfHourly;
  return SpeakingClockMode::off;
}

int minuteStep(SpeakingClockMode mode) {
  switch (mode) {
    case SpeakingClockMode::hourly:
      return 60;
    case SpeakingClockMode::halfHourly:
      return 30;
    case SpeakingClockMode::off:
      break;
  }
  // Not a usable interval: a caller has to test for 0 before dividing by it or stepping with it.
  return 0;
}

std::string toString(SpeakingClockMode mode) {
  return "SpeakingClockMode." + std::string(speakingClockModeName(mode));
}

}  // namespace orvanta
