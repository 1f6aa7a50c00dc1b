#pragma once
// JSON helpers for the feed and its stored snapshot: parsing outside text
// with a nesting cap, the canonical text of a value, and instants in the
// feed's ISO-8601 form.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/time/clock.h"

namespace orvanta::feed_json {

// Deep enough for any feed (items nest three levels); shallow enough that
// hostile input cannot exhaust the stack of the recursive writers.
inline constexpr int kMaxDepth = 32;

// Nothing for text that is not JSON, not valid UTF-8, or nested deeper than
// kMaxDepth.
std::optional<nlohmann::ordered_json> parse(std::string_view text);

// Objects with members sorted by key in UTF-16 code-unit order, arrays in
// order, no spaces: equal values give equal texts whatever member order
// they came in.
std::string canonical(const nlohmann::ordered_json& value);

// "2025-03-20T09:01:31.000Z": three fraction digits, six when the instant has
// microseconds.
std::string formatInstant(Instant instant);
std::optional<Instant> parseInstant(std::string_view text);

}  // namespace orvanta::feed_json
