#pragma once
// The within and distance operators: GeoJSON arguments, the feature geometry
// of a FeatureEvalContext, point-in-polygon tests on the world grid, and
// distances in metres on a local plane (cheap-ruler approximation of the
// WGS84 ellipsoid).
#include <optional>
#include <vector>

#include "tilevane/style/eval_context.h"
#include "tilevane/style/json_value.h"

namespace tilevane {

// x0, y0, x1, y1, ...
using Run = std::vector<double>;

// The parsed argument, in degrees.
struct GeoShapes {
  Run points;
  std::vector<Run> lines;
  std::vector<std::vector<Run>> polygons;  // rings, the outer one first
  bool isEmpty() const { return points.empty() && lines.empty() && polygons.empty(); }

  // nullopt for anything that is not (or holds anything that is not) GeoJSON
  // geometry, and for an argument without any geometry.
  static std::optional<GeoShapes> parse(const Json& json);
};

bool featureWithin(const FeatureGeometry& geometry, const GeoShapes& shapes);
// Metres; nullopt when the feature has no points.
std::optional<double> featureDistance(const FeatureGeometry& geometry, const GeoShapes& shapes);

}  // namespace tilevane
