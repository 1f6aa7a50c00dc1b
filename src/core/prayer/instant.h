#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// A UTC instant with microsecond precision.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// "2024-03-20T02:13:45.123456Z".
std::string formatInstant(Instant instant);

// Reads "YYYY-MM-DDTHH:MM[:SS[.ffffff]]" with "Z" or a "+HH:MM" offset; nothing when malformed.
std::optional<Instant> parseInstant(std::string_view text);

}  // namespace orvanta
