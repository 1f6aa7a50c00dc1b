#pragma once
// The weather feature's stored texts: the per-place cache record and the
// current and recent places. Readers take whatever the key-value store
// holds and give none (or an empty list) for anything unreadable; nothing
// is repaired, the next write replaces it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/time/clock.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta::weather {

// Outside JSON text (an answer, a stored value): none when it does not
// parse, is not UTF-8, or nests deeper than documents of ours ever do.
std::optional<nlohmann::ordered_json> parseOutsideJson(std::string_view text);

// {"receivedAt": "…Z", "body": document}
std::string cacheRecordText(Instant receivedAt, const nlohmann::ordered_json& body);
// The document of a record, received at its "receivedAt".
std::optional<WeatherData> readCacheRecord(std::string_view text);

// One place object; none when unreadable.
std::optional<WeatherLocation> readStoredPlace(std::string_view text);
// A list of place objects: unreadable items dropped, order kept; a text that
// is not a list gives none.
std::vector<WeatherLocation> readPlaceList(const nlohmann::ordered_json& list);
std::vector<WeatherLocation> readStoredPlaces(std::string_view text);
std::string placeListText(const std::vector<WeatherLocation>& places);

}  // namespace orvanta::weather
