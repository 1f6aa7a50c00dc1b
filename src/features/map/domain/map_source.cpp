/*
 * Names the map enums and holds the rules for which source a profile uses. primaryOf and
 * fallbackOf give a profile's sources, and resolveMapSource combines them with the two statuses
 * into what is shown. The functions keep no state.
 */
#include "features/map/domain/map_source.h"

namespace orvanta {

std::string_view nameOf(MapSource source) {
  switch (source) {
    case MapSource::iranVector: return "iranVector";
    case MapSource::osm: return "osm";
    case MapSource::esri: return "esri";
  }
  // Reached only for a value outside the enumerators; the result is then an empty name.
  return {};
}

std::string_view nameOf(MapProfile profile) {
  switch (profile) {
    case MapProfile::iranLocal: return "iranLocal";
    case MapProfile::citySelection: return "citySelection";
    case MapProfile::airQualityStations: return "airQualityStations";
    case MapProfile::qiblaStreet: return "qiblaStreet";
    case MapProfile::qiblaSatellite: return "qiblaSatellite";
  }
  return {};
}

std::string_view nameOf(MapStatus status) {
  switch (status) {
    case MapStatus::loading: return "loading";
    case MapStatus::online: return "online";
    case MapStatus::cached: return "cached";
    case MapStatus::fallback: return "fallback";
    case MapStatus::unavailable: return "unavailable";
    case MapStatus::unauthorized: return "unauthorized";
  }
  return {};
}

std::string toText(MapSource source) { return "MapSource." + std::string(nameOf(source)); }
std::string toText(MapProfile profile) { return "MapProfile." + std::string(nameOf(profile)); }
std::string toText(MapStatus status) { return "MapStatus." + std::string(nameOf(status)); }

std::optional<MapProfile> mapProfileFromName(std::string_view name) {
  // This list is kept by hand: a new profile must be added here as well as in nameOf, or its name
  // will not be found. Matching is exact, including case and without the "MapProfile." prefix.
  for (MapProfile profile : {MapProfile::iranLocal, MapProfile::citySelection, MapProfile::airQualityStations,
                             MapProfile::qiblaStreet, MapProfile::qiblaSatellite}) {
    if (nameOf(profile) == name) return profile;
  }
  return std::nullopt;
}

MapSource primaryOf(MapProfile profile) {
  switch (profile) {
    case MapProfile::iranLocal: return MapSource::iranVector;
    case MapProfile::qiblaSatellite: return MapSource::esri;
    default: return MapSource::osm;
  }
}

std::optional<MapSource> fallbackOf(MapProfile profile) {
  if (profile == MapProfile::iranLocal || profile == MapProfile::qiblaSatellite) return MapSource::osm;
  return std::nullopt;
}

ResolvedMapSource resolveMapSource(MapProfile profile, MapStatus primaryStatus, MapStatus fallbackStatus) {
  const auto fallback = fallbackOf(profile);
  // The primary stays while it is loading, so the street map does not flash up first. Profiles
  // without a fallback keep their primary even when it is unavailable.
  if (!fallback || primaryStatus == MapStatus::loading || primaryStatus == MapStatus::online ||
      primaryStatus == MapStatus::cached) {
    return {primaryOf(profile), primaryStatus};
  }
  return {*fallback, fallbackStatus == MapStatus::online ? MapStatus::fallback : fallbackStatus};
}

}  // namespace orvanta
