#pragma once
// Internal: the field rules shared by the weather readers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/time/clock.h"

namespace orvanta::weather::json_read {

using Json = nlohmann::ordered_json;

// Any JSON number as a double; every other value reads as absent.
std::optional<double> number(const Json& object, const char* key);
// Text, or absent for a missing key or null; anything else is a format error.
std::optional<std::string> strictText(const Json& object, const char* key);
// A boolean, or absent for a missing key or null; anything else is a format error.
std::optional<bool> strictBool(const Json& object, const char* key);
// The list, or null for a missing key or null; anything else is a format error.
const Json* strictList(const Json& object, const char* key);
// A UTC time stamp (text, "Z" added when missing); anything else is absent.
std::optional<Instant> stamp(const Json& object, const char* key);
// A number cut to an integer (fraction dropped); absent for null, a missing
// key or a value beyond the 64-bit range; any other kind is a format error.
std::optional<std::int64_t> truncatedInteger(const Json& object, const char* key);

}  // namespace orvanta::weather::json_read
