#pragma once
// Draws one display tile of the vector map, layer by layer, in time slices:
// each recordSlice records a run of layers into one picture and stops between
// two layers once the yield callback says the frame's time is used up (never
// before the first drawn layer, so every slice makes progress). The caller
// keeps the pictures, resumes from the returned index on a later frame, and
// at the end joins them with compose() and renders them with toImage().
// drawSlice draws the same run straight into the tile's image instead (a
// canvas over blankImage()), so that what a slice costs is known while it is
// drawn and no whole-tile replay is left for the end; it also stops inside
// a fill or line layer, between two features, and inside a line feature
// stroked in bands of rows (a dense network of dashes), between two bands,
// and resumes there.
//
//   std::vector<PicturePtr> slices;
//   int next = 0;
//   while (next < layerCount) {  // one iteration per frame
//     auto slice = TileRasterizer::recordSlice(data, layerCount, true, next, yield, resolver, ratio, zoom, theme);
//     if (slice.picture) slices.push_back(slice.picture);
//     next = slice.nextLayer;
//   }
//   QImage image = TileRasterizer::toImage(TileRasterizer::compose(std::move(slices)), ratio);
//
// Background, fill, flat fill-extrusion, line, circle, raster and hillshade
// layers are drawn (hillshade only once HillshadePrograms::load() was
// called); symbol and heatmap layers are drawn elsewhere. Runs on one
// thread; its caches belong to that thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QImage>

#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class PatternResolver;

struct SliceResult {
  // Equal to the end index once the slice finished its range.
  int nextLayer = 0;
  // nullptr when the slice drew nothing.
  PicturePtr picture;
};

struct DrawnSlice {
  // Equal to the end index once the slice finished its range.
  int nextLayer = 0;
  // The features of nextLayer drawn so far when the slice stopped inside it.
  std::size_t nextFeature = 0;
  // The pieces of the feature after those drawn so far when the slice
  // stopped inside it.
  std::size_t nextPiece = 0;
  bool drew = false;
};

// Never read by the rest of the program; kept for profiling.
struct RasterizerStats {
  std::int64_t tilesStarted = 0;
  std::int64_t slicesRecorded = 0;
  std::int64_t micros = 0;
  std::map<std::string, std::int64_t> layerMicros;
};

class TileRasterizer {
 public:
  using YieldCallback = std::function<bool()>;

  static SliceResult recordSlice(const DisplayTileData& data, int endLayer, bool flatExtrusions, int startLayer,
                                 const YieldCallback& yield, PatternResolver* resolver, double ratio, double zoom,
                                 const Theme& theme);
  // Draws what recordSlice would record onto `canvas`, a canvas over an
  // image of blankImage(ratio)'s size, starting after `startFeature`
  // features of the start layer and `startPiece` pieces of the next one
  // (a slice's nextFeature and nextPiece); the same pixels as the recorded
  // slices put through toImage.
  static DrawnSlice drawSlice(Canvas& canvas, const DisplayTileData& data, int endLayer, bool flatExtrusions,
                              int startLayer, std::size_t startFeature, std::size_t startPiece,
                              const YieldCallback& yield, PatternResolver* resolver, double ratio, double zoom,
                              const Theme& theme);
  // A transparent premultiplied image of ceil(256 × ratio) pixels a side.
  static QImage blankImage(double ratio);
  // nullptr for no pictures, the picture itself for one, else a picture that
  // draws them all in order.
  static PicturePtr compose(std::vector<PicturePtr> pictures);
  // A premultiplied image of ceil(256 × ratio) pixels a side; transparent
  // for no picture.
  static QImage toImage(const PicturePtr& picture, double ratio);

  static RasterizerStats& stats();
};

}  // namespace tilevane
