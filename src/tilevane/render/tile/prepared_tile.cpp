/*
 * Builds source layers and looks them up by name in a tile. The constructor takes over its inputs,
 * checks them and then lists pointers to all features once, for allFeatures to hand out. Those
 * pointers aim into features_, so that vector must not change afterwards.
 */
#include "tilevane/render/tile/prepared_tile.h"

#include <stdexcept>

namespace tilevane {

std::u16string_view geometryTypeName(PreparedGeomType type) {
  switch (type) {
    case PreparedGeomType::point:
      return u"Point";
    case PreparedGeomType::line:
      return u"LineString";
    case PreparedGeomType::polygon:
      return u"Polygon";
  }
  return u"";
}

PreparedSourceLayer::PreparedSourceLayer(std::string name, std::int32_t extent, std::vector<PreparedFeature> features,
                                         FilterResults filterResults, ExtrusionMeshPtr mesh)
    : name_(std::move(name)),
      extent_(extent),
      features_(std::move(features)),
      filterResults_(std::move(filterResults)),
      mesh_(std::move(mesh)) {
  // The checks read the members because the feature list parameter has already been moved from.
  if (features_.empty()) throw std::invalid_argument("a prepared source layer needs at least one feature");
  if (extent_ <= 0) throw std::invalid_argument("a prepared source layer needs a positive extent");
  auto all = std::make_shared<FeatureList>();
  all->features.reserve(features_.size());
  for (const auto& f : features_) all->features.push_back(&f);
  all_ = std::move(all);
}

// The result is owned by the tile and must not outlive it.
const PreparedSourceLayer* PreparedTile::layer(std::string_view name) const {
  auto it = layers.find(name);
  return it == layers.end() ? nullptr : it->second.get();
}

}  // namespace tilevane
