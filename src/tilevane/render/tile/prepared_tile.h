#pragma once
// Prepared tiles: the immutable form in which decoded vector tiles reach the
// painters. A prepared tile holds its source layers by name; each source
// layer holds its features in source order (never none), the filter results
// the preparation resolved, its extrusion mesh when one was asked for, and
// the identity that drawing caches are keyed by. Once built nothing is
// written, so prepared tiles can be handed from the preparation thread to the
// drawing thread and shared.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "tilevane/core/object_identity.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/mesh/extrusion_mesh.h"
#include "tilevane/style/expr_value.h"

namespace tilevane {

enum class PreparedGeomType : std::uint8_t { point, line, polygon };

// "Point", "LineString" or "Polygon", as evaluation contexts name them.
std::u16string_view geometryTypeName(PreparedGeomType type);

using GeometryParts = std::vector<std::vector<float>>;

struct PreparedFeature {
  // A number, a text or null (no id).
  ExprValue id;
  PreparedGeomType type = PreparedGeomType::point;
  // x, y pairs in tile units, y down: one list per line string or ring (rings
  // not closed by a repeated point, the first ring of positive area), or the
  // points of a point feature. Shared with evaluation contexts that carry
  // the feature's geometry.
  std::shared_ptr<const GeometryParts> parts;
  // A map value of the properties kept for the style.
  ExprValue properties;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// A list of features of one source layer, with an identity of its own so
// that orders computed for it can be cached.
struct FeatureList {
  ObjectIdentity identity;
  std::vector<const PreparedFeature*> features;
};
using FeatureListPtr = std::shared_ptr<const FeatureList>;

// Filter id to the ascending indices of the features that pass that filter,
// or nullopt when every feature passes.
using FilterResults = std::map<std::int32_t, std::optional<std::vector<std::uint32_t>>>;

class PreparedSourceLayer {
 public:
  // Throws std::invalid_argument when `features` is empty or the extent is
  // not positive.
  PreparedSourceLayer(std::string name, std::int32_t extent, std::vector<PreparedFeature> features,
                      FilterResults filterResults = {}, ExtrusionMeshPtr mesh = nullptr);
  PreparedSourceLayer(const PreparedSourceLayer&) = delete;
  PreparedSourceLayer& operator=(const PreparedSourceLayer&) = delete;

  const std::string& name() const { return name_; }
  std::int32_t extent() const { return extent_; }
  const std::vector<PreparedFeature>& features() const { return features_; }
  // Every feature, in source order: the same list object on every call.
  const FeatureListPtr& allFeatures() const { return all_; }
  const FilterResults& filterResults() const { return filterResults_; }
  // nullptr unless the layer's extrusions are drawn in perspective.
  const ExtrusionMeshPtr& mesh() const { return mesh_; }
  const ObjectIdentity& identity() const { return identity_; }

 private:
  std::string name_;
  std::int32_t extent_;
  std::vector<PreparedFeature> features_;
  FilterResults filterResults_;
  ExtrusionMeshPtr mesh_;
  FeatureListPtr all_;
  ObjectIdentity identity_;
};

using PreparedSourceLayerPtr = std::shared_ptr<const PreparedSourceLayer>;

struct PreparedTile {
  // Its own address: the display tile's, an ancestor's or a descendant's
  // (wrapped).
  TileKey key;
  std::map<std::string, PreparedSourceLayerPtr, std::less<>> layers;
  // Estimate of the memory the tile holds: its cost in the tile stores'
  // memory caches.
  std::int64_t byteSize = 0;

  // The layer of that name, nullptr when the tile has none.
  const PreparedSourceLayer* layer(std::string_view name) const;
};

using PreparedTilePtr = std::shared_ptr<const PreparedTile>;

// One decoded raster or elevation tile, owned by the raster store.
struct RasterTile {
  TileKey key;  // wrapped
  QImage image;
};

using RasterTilePtr = std::shared_ptr<const RasterTile>;

}  // namespace tilevane
