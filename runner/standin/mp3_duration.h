#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvanta::runner {

// The playing time of an MPEG audio (MP3) file in milliseconds, found by
// walking its frame headers after any ID3v2 tag; nothing when the bytes hold
// no frame. Bounded by the input: every step moves forward.
std::optional<std::int64_t> mp3DurationMs(std::string_view bytes);

}  // namespace orvanta::runner
