/*
 * Packs a feature's tile address, layer extent, type name and parts into one shared record, which
 * callers can only read.
 */
#include "tilevane/render/tile/display_tile_data.h"

#include <limits>

namespace tilevane {

namespace {
// Clamps to the 32-bit range, since a bare cast would turn 2147483648 into a negative number;
// values in range pass unchanged.
std::int32_t narrow(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}
}  // namespace

std::shared_ptr<const FeatureGeometry> featureGeometry(const TileKey& key, const PreparedSourceLayer& layer,
                                                       const PreparedFeature& feature) {
  auto geometry = std::make_shared<FeatureGeometry>();
  geometry->z = narrow(key.z());
  geometry->x = narrow(key.x());
  geometry->y = narrow(key.y());
  geometry->extent = layer.extent();
  geometry->type = std::u16string(geometryTypeName(feature.type));
  geometry->parts = feature.parts;
  return geometry;
}

}  // namespace tilevane
