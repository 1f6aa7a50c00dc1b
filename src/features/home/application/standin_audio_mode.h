#pragma once
// Stand-in until the adhan application side lands: the audio mode the quiet
// button shows. This build is always in the normal mode, without an end.
#include <optional>

#include "core/prayer/instant.h"
#include "core/state/providers.h"

namespace orvanta {

enum class StandinAudioMode { normal, night, meeting };

struct StandinAudioModeState {
  StandinAudioMode mode = StandinAudioMode::normal;
  std::optional<Instant> until;
  friend bool operator==(const StandinAudioModeState&, const StandinAudioModeState&) = default;
};

inline const state::Provider<StandinAudioModeState> standinAudioModeProvider{
    "standinAudioModeProvider", [](state::Ref) { return StandinAudioModeState{}; }};

}  // namespace orvanta
