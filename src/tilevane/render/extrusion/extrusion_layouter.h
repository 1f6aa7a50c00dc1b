#pragma once
// What the perspective extrusion painter draws of one tile and style layer:
// which mesh polygons are faces, their heights and bases in metres, their
// colours as indices into a small palette of (colour, gradient keys), their
// bounds, and for every wall the neighbouring face that hides its foot.
// Vertices stay in the mesh. Layouts are cached per prepared source layer
// (for as long as it lives), style layer and zoom key, at most three zoom
// keys per pair.
//
//   auto layers = ExtrusionLayouter::layersOf(theme);           // once per theme
//   auto layouts = ExtrusionLayouter::layout(data, layers, zoom);  // per rasterized tile
//
// Nothing fails: values that are not numbers or negative count as 0 metres,
// beyond 100 km as 100 km; a mesh whose lists disagree is drawn as far as
// they agree. UI thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tilevane/core/object_identity.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/mesh/extrusion_mesh.h"
#include "tilevane/render/extrusion/extrusion_shading.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class ExtrusionLayout {
 public:
  std::shared_ptr<FillThemeLayer> layer;
  TileKey key;  // of the prepared tile the mesh came from
  double extent = 4096;
  ExtrusionMeshPtr mesh;
  // Per face: the mesh polygon, height and base (metres, at the zoom key),
  // and palette entry; faces are in mesh polygon order.
  std::vector<std::int32_t> faces;
  std::vector<float> heights;
  std::vector<float> bases;
  // The whole zoom the values were evaluated at; nullopt when nothing of the
  // layer depends on the zoom.
  std::optional<std::int32_t> zoomKey;
  // Per face at zoom key + 1, kept only for the properties that read the zoom.
  std::optional<std::vector<float>> nextHeights;
  std::optional<std::vector<float>> nextBases;
  std::vector<std::uint16_t> paletteIndex;
  // Triples: fill colour (ARGB), lower-edge and upper-edge gradient keys.
  std::vector<std::uint32_t> palette;
  // Per mesh wall: the face that covers its foot, or −1; nullopt when no
  // wall is covered.
  std::optional<std::vector<std::int32_t>> wallCovers;
  // Per face: minX, minY, maxX, maxY in tile units.
  std::vector<float> bounds;

  std::size_t faceCount() const { return faces.size(); }
  // Memory estimate without the mesh and the shading table.
  std::int64_t byteSize() const;
  // The shading table of the palette under `light` (129 colours per entry),
  // cached for the last light asked for.
  const std::vector<std::uint32_t>& tableFor(const ExtrusionLight& light);
  // Per face: 1 to draw, 0 when the cell (of side × side over the tile)
  // holding its bounds' centre is marked in `skip`.
  std::vector<std::uint8_t> keptUnder(const std::vector<std::uint8_t>& skip, int side) const;

  const ObjectIdentity& identity() const { return identity_; }

 private:
  std::optional<ExtrusionLight> tableLight_;
  std::vector<std::uint32_t> table_;
  ObjectIdentity identity_;
};

using ExtrusionLayoutPtr = std::shared_ptr<ExtrusionLayout>;
using ExtrusionLayers = std::vector<std::shared_ptr<FillThemeLayer>>;

class ExtrusionLayouter {
 public:
  static constexpr double kMaxMetres = 100000;
  static constexpr std::size_t kMaxZoomKeys = 3;

  // The fill-extrusion layers without a pattern, in theme order (patterned
  // ones stay with the flat drawing).
  static ExtrusionLayers layersOf(const Theme& theme);
  // The layouts with at least one face, in layer order; nullopt when none
  // of the layers' sources is in the tile; empty for no layers.
  static std::optional<std::vector<ExtrusionLayoutPtr>> layout(const DisplayTileData& data,
                                                               const ExtrusionLayers& layers, double zoom);
  // One layout (a cache miss), evaluated at `zoom`.
  static ExtrusionLayoutPtr layoutLayer(const std::shared_ptr<FillThemeLayer>& layer, const TileKey& key,
                                        const PreparedSourceLayer& source, const ExtrusionMeshPtr& mesh,
                                        std::optional<std::int32_t> zoomKey, double zoom);
  // A height or base: NaN and negatives 0, capped at kMaxMetres.
  static double metres(double value);
};

}  // namespace tilevane
