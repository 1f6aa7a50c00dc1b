#pragma once
// How a managed map chooses what to show: the effective profile from the
// camera, the primary's status, the resolved source, the caption, the
// recovery source, the retry action and the attribution text.
#include <optional>
#include <string>
#include <vector>

#include "features/map/domain/map_source.h"

namespace orvanta {

// Latitude 24.03947..39.79045, longitude 44.02303..63.35413, bounds
// included; a NaN coordinate lies outside.
bool inIranBox(double latitude, double longitude);

// qiblaSatellite stays; any other profile is iranLocal inside the Iran box
// and (for iranLocal) citySelection outside it.
MapProfile effectiveProfile(MapProfile profile, bool inIranCoverage);

struct ManagedMapInputs {
  MapProfile profile = MapProfile::iranLocal;  // the effective profile
  MapStatus primaryHealth = MapStatus::loading;  // the transport's status of the primary
  MapStatus streetHealth = MapStatus::loading;   // the transport's status of osm
  std::optional<MapStatus> styleStatus;          // the Iran style record's status, none before the first
  bool metadataIncompatible = false;             // the imagery metadata came back as none
  bool tokenPresent = false;
};

// Caption keys of the text table; empty for no caption.
struct ManagedMapDecision {
  ResolvedMapSource resolved{MapSource::osm, MapStatus::loading};
  MapStatus primaryStatus = MapStatus::loading;
  std::optional<MapSource> recovery;
  std::string captionKey;
  bool retry = false;
  friend bool operator==(const ManagedMapDecision&, const ManagedMapDecision&) = default;
};

ManagedMapDecision decideManagedMap(const ManagedMapInputs& inputs);

// The attribution of the shown source: the imagery's own text, the street
// map's credit, or the style's texts after that credit (left out when one of
// them already holds it), joined with " · ".
std::string mapAttributionText(MapSource source, const std::string& imageryAttribution,
                               const std::vector<std::string>& styleAttributions);

inline constexpr const char* kStreetMapCredit = "© OpenStreetMap contributors";

}  // namespace orvanta
