#pragma once

#include <string>
#include <string_view>

namespace orvanta::weather::keys {

// The current place: one place object.
inline constexpr std::string_view location = "weather.location.v1";
// The recently chosen places, newest first, at most kMaxRecentPlaces.
inline constexpr std::string_view recentLocations = "weather.recentLocations.v1";
// Followed by a place's cacheKey: {"receivedAt": ISO text, "body": document}.
inline constexpr std::string_view cachePrefix = "weather.cache.v1.";

inline std::string cacheOf(std::string_view cacheKey) { return std::string(cachePrefix) + std::string(cacheKey); }

}  // namespace orvanta::weather::keys
