/*
 * Names the quiet modes and works out the current one from two stored end times.
 */
#include "features/prayer/domain/audio_mode.h"

#include <chrono>

namespace orvanta {

std::string_view audioModeName(AudioMode mode) {
  switch (mode) {
    case AudioMode::night: return "night";
    case AudioMode::meeting: return "meeting";
    case AudioMode::normal: break;
  }
  return "normal";
}

std::string toString(AudioMode mode) { return "AudioMode." + std::string(audioModeName(mode)); }

AudioModeState AudioModeState::fromStoredEnds(std::int64_t meetingUntilMs, std::int64_t nightUntilMs, Instant now) {
  using std::chrono::milliseconds;
  const std::int64_t nowMs = std::chrono::floor<milliseconds>(now).time_since_epoch().count();
  const auto instant = [](std::int64_t ms) { return Instant(std::chrono::duration_cast<std::chrono::microseconds>(milliseconds(ms))); };
  // Testing the meeting first gives it precedence: with now 1000, meeting end 1500 and night end
  // 9000, the result is meeting until 1500, and from 1500 on it is night.
  if (nowMs < meetingUntilMs) return {AudioMode::meeting, instant(meetingUntilMs)};
  if (nowMs >= nightUntilMs) return {};
  return {AudioMode::night, instant(nightUntilMs)};
}

}  // namespace orvanta
