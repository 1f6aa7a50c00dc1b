#pragma once
// The vocabulary of the map feature: where map data comes from (sources),
// what a screen asks for (profiles), how healthy a source is (statuses), and
// the rule that picks the source a map shows.
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// In this order; the names are also the cache's folder names.
enum class MapSource { iranVector, osm, esri };
inline constexpr MapSource kAllMapSources[] = {MapSource::iranVector, MapSource::osm, MapSource::esri};

enum class MapProfile { iranLocal, citySelection, airQualityStations, qiblaStreet, qiblaSatellite };

enum class MapStatus { loading, online, cached, fallback, unavailable, unauthorized };

std::string_view nameOf(MapSource source);
std::string_view nameOf(MapProfile profile);
std::string_view nameOf(MapStatus status);
// "MapSource.osm", "MapProfile.iranLocal", "MapStatus.cached".
std::string toText(MapSource source);
std::string toText(MapProfile profile);
std::string toText(MapStatus status);
std::optional<MapProfile> mapProfileFromName(std::string_view name);

MapSource primaryOf(MapProfile profile);
// Every fallback is the street map; none for profiles without one.
std::optional<MapSource> fallbackOf(MapProfile profile);

// The source a map shows and the status shown with it.
struct ResolvedMapSource {
  MapSource source;
  MapStatus status;
  friend bool operator==(const ResolvedMapSource&, const ResolvedMapSource&) = default;
};

// The primary while it is loading, online or cached (or when there is no
// fallback); otherwise the fallback, shown as `fallback` when it is online and
// with its own status when not. A refused or failed primary that has a
// fallback is therefore never what the user sees.
ResolvedMapSource resolveMapSource(MapProfile profile, MapStatus primaryStatus, MapStatus fallbackStatus);

}  // namespace orvanta
