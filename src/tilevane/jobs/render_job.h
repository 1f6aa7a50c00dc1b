#pragma once
// One unit of UI-thread work for one display tile: a raster job draws the
// tile's style layers into its images, a few at a time; a symbols job lays
// out, measures and shapes its labels. A job keeps its progress between
// frames (the next style layer, the next symbol to measure, the images drawn
// so far) and is voided when its tile's generation moves on.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/render/tile/tile_extras.h"

namespace tilevane {

enum class RenderPhase { raster, symbols };
enum class SymbolsOutcome { parked, outOfTick, done };
// "RenderPhase.raster", "_SymbolsOutcome.parked" and so on.
std::string toString(RenderPhase phase);
std::string toString(SymbolsOutcome outcome);

using SourceTiles = std::map<std::string, PreparedTilePtr, std::less<>>;
using RasterTiles = std::map<std::string, RasterTilePtr, std::less<>>;
using DescendantSources = std::map<std::string, std::vector<PreparedTilePtr>, std::less<>>;
using RasterTileLists = std::map<std::string, std::vector<RasterTilePtr>, std::less<>>;

struct RenderJob {
  SourceTiles sources;
  RasterTiles rasters;
  // Substitutes drawn while the tile's own data loads.
  DescendantSources descendantSources;
  RasterTileLists descendantRasters;
  // Elevation tiles around the tile, for hillshading its borders.
  RasterTileLists neighbourRasters;
  bool provisional = false;
  std::int64_t priority = 0;
  bool fadeIn = true;
  // Every source of the tile delivered: only such results are cached.
  bool complete = false;
  std::uint64_t tileGeneration = 0;
  // Re-applies a cached result's labels.
  bool fromCache = false;
  // Given (from the result cache) or laid out by the job; none until then.
  std::optional<SymbolsPtr> symbols;
  // The candidates laid out so far while the layout takes more than a step.
  std::shared_ptr<labels::SymbolLayoutSteps> layoutSteps;
  int nextLayer = 0;
  // Features of nextLayer drawn already (a layer cut between frames).
  std::size_t nextFeature = 0;
  // Pieces of that feature drawn already (a large line cut between frames).
  std::size_t nextPiece = 0;
  std::size_t prewarmIndex = 0;
  bool glyphsReady = false;
  // The tile's images as far as drawn: below the over-cut and from it on,
  // each kept only once a layer drew into it.
  QImage underImage;
  QImage overImage;
  bool underDrawn = false;
  bool overDrawn = false;
  std::optional<double> recordingRatio;

  // Lets go of the images drawn so far and the raster images the job holds;
  // prepared tiles and symbols are shared and stay.
  void dispose();
};

}  // namespace tilevane
