#pragma once
// Heatmap density: the points of one heatmap layer, gathered from all display
// tiles of the view, become a Gaussian density on a coarse grid of cells and
// then a premultiplied RGBA buffer through a 256-entry colour ramp.
//
// Pass pixels are logical pixels of the map at the pass's zoom in world-pixel
// space (256-pixel tiles), so a grid aligned to multiples of the cell size
// stays put while the map pans. Each point of weight w adds
// w · exp(−4.5 d² / R²) to the cells whose centres lie within 1.5 R (R its
// radius, d the distance): a Gaussian of standard deviation R / 3, peak 1,
// scaled by the job's intensity; a density of 1 or more takes the last ramp
// entry. Points are batched by radius in 5 % classes (each class drawn with
// the radius that opened it) and each class is accumulated directly or by
// two separable passes, whichever costs less.
//
// renderHeatmap is a pure function of its job: no shared state and no
// drawing object, so it runs unchanged on the heatmap worker thread or
// inline. It never throws for bad numbers: points with a weight or radius
// that is not positive, or a position that is not finite, contribute
// nothing; radii are capped at kMaxRadius; a window, ratio or grid that
// cannot be drawn gives no result.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>

namespace tilevane {

// One contributing display tile's points. Arrays are shared with the
// painter's records (immutable), never copied per job.
struct HeatmapTileInput {
  // Pass-pixel position of the tile's top-left corner, relative to the job
  // window's top-left corner, and pass pixels per tile unit (tiles are 256
  // units a side).
  double offsetX = 0, offsetY = 0, scale = 1;
  // x, y pairs in tile units.
  std::shared_ptr<const std::vector<float>> positions;
  // Per-point weights; null when every point weighs `weight`.
  std::shared_ptr<const std::vector<float>> weights;
  double weight = 1;
  // Per-point radii in pass pixels; null when every point has `radius`.
  std::shared_ptr<const std::vector<float>> radii;
  double radius = 30;
  // A square mask (side round(√size)); a point whose cell is not 0 is left
  // out, as another tile draws that area. Null for none.
  std::shared_ptr<const std::vector<std::uint8_t>> skip;
};

struct HeatmapJob {
  // The window in pass pixels.
  double left = 0, top = 0, width = 0, height = 0;
  double pixelRatio = 1;
  // Multiplies every weight (the layer's intensity times 1/√(2π)).
  double intensity = 1;
  // Colour of density i / 255, packed by HeatmapGrid::packRgba.
  std::vector<std::uint32_t> ramp = std::vector<std::uint32_t>(256, 0);
  std::vector<HeatmapTileInput> tiles;
};

struct HeatmapResult {
  // width × height pixels of premultiplied R, G, B, A bytes, rows top down.
  QByteArray pixels;
  int width = 0, height = 0;
  // Pass-pixel position of the buffer's top-left corner and the pass-pixel
  // size it covers.
  double originX = 0, originY = 0, worldWidth = 0, worldHeight = 0;
};

class HeatmapGrid {
 public:
  // Radii above this many pass pixels count as this: a style can make a
  // radius anything, and a huge one would make the kernel (and the separable
  // method's padded grid) as large as memory.
  static constexpr double kMaxRadius = 1024;
  // The separable method's padded grid stays within this many cells; a class
  // that would need more is accumulated directly (which only ever touches
  // the grid's own cells).
  static constexpr std::int64_t kMaxSeparableCells = std::int64_t{1} << 22;
  // A grid larger than this is not drawn (about 4 device pixels a cell, a
  // window of 16k × 16k device pixels).
  static constexpr std::int64_t kMaxGridCells = std::int64_t{1} << 24;

  HeatmapGrid(int columns, int rows, double cellSize);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  double cellSize() const { return cellSize_; }
  const std::vector<float>& values() const { return values_; }
  std::vector<float>& values() { return values_; }

  // (cell size, upsampling factor): cell = max(smallest radius / 6, 4 /
  // pixel ratio), factor = round(cell / (4 / pixel ratio)) within 1..2.
  static std::pair<double, int> cellFor(double smallestRadius, double pixelRatio);

  // Adds `count` points of one radius class (grid-space pass pixels),
  // choosing the direct or the separable method by their cost.
  void accumulate(const float* xs, const float* ys, const float* weights, int count, double radius);
  void accumulateDirect(const float* xs, const float* ys, const float* weights, int count, double radius);
  void accumulateSeparable(const float* xs, const float* ys, const float* weights, int count, double radius);

  // (columns · factor) × (rows · factor) premultiplied RGBA bytes.
  QByteArray colorize(const std::vector<std::uint32_t>& ramp, int factor) const;

  // One ramp entry: R | G << 8 | B << 16 | A << 24, colour premultiplied,
  // each channel the integer part of value × 255 + 0.5 (clamped to 0..1,
  // NaN as 0).
  static std::uint32_t packRgba(double r, double g, double b, double a);

 private:
  int columns_;
  int rows_;
  double cellSize_;
  std::vector<float> values_;
};

// The density grid of a job before colouring, with the upsampling factor
// and the grid's origin in pass pixels.
struct HeatmapDensity {
  HeatmapGrid grid;
  int factor = 1;
  double originX = 0, originY = 0;
};

// nullopt when no point contributes or the window cannot be drawn.
std::optional<HeatmapDensity> heatmapDensity(const HeatmapJob& job);

// The coloured density of a job; nullopt as for heatmapDensity.
std::optional<HeatmapResult> renderHeatmap(const HeatmapJob& job);

}  // namespace tilevane
