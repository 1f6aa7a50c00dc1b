#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The speaking clock: off, on every hour, or on the hour and the half hour.
enum class SpeakingClockMode { off, hourly, halfHourly };

std::string_view speakingClockModeName(SpeakingClockMode mode);
// The mode whose name equals `name` exactly; `off` for anything else.
SpeakingClockMode speakingClockModeByName(std::optional<std::string_view> name);
// Minutes between chimes when no explicit minutes are chosen (0 when off).
int minuteStep(SpeakingClockMode mode);
std::string toString(SpeakingClockMode mode);

}  // namespace orvanta
