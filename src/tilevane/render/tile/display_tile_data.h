#pragma once
// The input of one display tile's drawing: its key and, per source of the
// style, the prepared vector tiles and raster tiles that cover it. Built once
// per render job; the maps are not changed after construction.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tilevane/core/tile_key.h"
#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/style/eval_context.h"
#include "tilevane/style/dem_encoding.h"

namespace tilevane {

struct DisplayTileData {
  TileKey key;
  // Source id to the tile drawn for the display tile: of the display key or,
  // when the source has no data that deep, an ancestor's.
  std::map<std::string, PreparedTilePtr, std::less<>> sources;
  std::map<std::string, RasterTilePtr, std::less<>> rasters;
  // Deeper tiles that together stand in for a source whose own tile is not
  // there yet; read only for sources absent from `sources` (`rasters`).
  std::map<std::string, std::vector<PreparedTilePtr>, std::less<>> descendantSources;
  std::map<std::string, std::vector<RasterTilePtr>, std::less<>> descendantRasters;
  // Elevation tiles around the display tile, for the hillshade borders.
  std::map<std::string, std::vector<RasterTilePtr>, std::less<>> neighbourRasters;
  // How the elevation sources encode heights in their pixels, by source id.
  std::map<std::string, DemEncoding, std::less<>> demEncodings;
};

// The geometry record of one feature for evaluation contexts: the prepared
// tile's address (not the display tile's), the layer's extent, the type name
// and the feature's parts.
std::shared_ptr<const FeatureGeometry> featureGeometry(const TileKey& key, const PreparedSourceLayer& layer,
                                                       const PreparedFeature& feature);

}  // namespace tilevane
