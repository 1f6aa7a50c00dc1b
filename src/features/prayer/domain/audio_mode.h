#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/prayer/instant.h"

namespace orvanta {

// The quiet modes: night mutes the speaking clock only; meeting mutes every
// sound of the native player.
enum class AudioMode { normal, night, meeting };

// "normal", "night", "meeting": the value sent to the host.
std::string_view audioModeName(AudioMode mode);
// "AudioMode.night".
std::string toString(AudioMode mode);

// The current mode and when it ends (none in normal mode or without an end).
struct AudioModeState {
  AudioMode mode = AudioMode::normal;
  std::optional<Instant> until;

  // From the two stored ends (ms since the epoch, 0 for none): a pending
  // meeting end wins over a pending night end; ends at or before now are over.
  static AudioModeState fromStoredEnds(std::int64_t meetingUntilMs, std::int64_t nightUntilMs, Instant now);

  friend bool operator==(const AudioModeState&, const AudioModeState&) = default;
};

}  // namespace orvanta
