/*
 * Sums weighted Gaussians on a grid of cells and colours the sums as pixels. heatmapDensity first
 * sorts the usable points of all tiles into radius classes; the cell size depends on the smallest
 * radius met, so the grid is sized only after that. It then moves the points into grid space and
 * adds class after class to the same values_, and renderHeatmap colours the finished sums. Both
 * accumulation methods add to what the grid holds, so colorize has to come after the last class.
 */
#include "tilevane/render/heatmap/heatmap_density.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include <QtEndian>

#include "tilevane/render/canvas/clamped_int.h"

namespace tilevane {

namespace {

// The kernel's reach in cells stays far below anything that could overflow
// the cell arithmetic, whatever a job's ratio.
constexpr std::int64_t kMaxReachCells = 1 << 16;

// One radius class: the points drawn with the radius of the point that
// opened it.
struct PointBuffer {
  explicit PointBuffer(double r) : radius(r) {
    xs.reserve(256);
    ys.reserve(256);
    weights.reserve(256);
  }
  void add(float x, float y, float w) {
    xs.push_back(x);
    ys.push_back(y);
    weights.push_back(w);
  }
  int count() const { return static_cast<int>(xs.size()); }

  // The radius of the opening point, used for the whole class. The three arrays below grow
  // together in add, so index i is the same point in each, as the accumulate methods expect.
  double radius;
  std::vector<float> xs, ys, weights;
};

// Entry i of an array that should hold at least i + 1 entries; NaN (which
// contributes nothing) when a short array lacks it.
float entry(const std::vector<float>& values, std::size_t i) {
  // The callers test with !(value > 0), which NaN fails. With 3 weights for 5 points, points 3 and
  // 4 are dropped instead of reading past the end.
  return i < values.size() ? values[i] : std::numeric_limits<float>::quiet_NaN();
}

void putWord(char* bytes, std::size_t index, std::uint32_t word) {
  // packRgba keeps red in the lowest byte, so a little-endian store gives the byte order R, G, B,
  // A on every host.
  qToLittleEndian(word, bytes + index * 4);
}

}  // namespace

// values_ is sized from the members columns_ and rows_, not from the arguments, so they must stay
// declared before it. A negative count becomes 0 here; cast to size_t it would ask for a huge
// array.
HeatmapGrid::HeatmapGrid(int columns, int rows, double cellSize)
    : columns_(std::max(columns, 0)),
      rows_(std::max(rows, 0)),
      cellSize_(cellSize),
      values_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0.0f) {}

// A sixth of the radius is half a standard deviation, fine enough for a smooth curve. Radius 30 at
// ratio 1 gives minimum 4, cell 5 and factor 1 (1.25 rounded); at ratio 2 the minimum is 2, the
// cell stays 5, and 2.5 is held to factor 2. The ratio must be positive, which heatmapDensity
// checks first.
std::pair<double, int> HeatmapGrid::cellFor(double smallestRadius, double pixelRatio) {
  const double minimum = 4 / pixelRatio;
  const double cell = std::max(smallestRadius / 6, minimum);
  const auto factor = static_cast<int>(clampedRound(cell / minimum, 1, 2));
  return {cell, factor};
}

// Compares the cell updates of both methods, with b the kernel width in cells. The separable cost
// is b for each column of the rows + 2a padded rows, then b for each grid cell, together 2(a +
// rows) · columns · b. On a 100 × 100 grid with r = 6, a is 9 and b is 19, so separable costs
// 414200 against 361 a point and wins from 1148 points on. The products are doubles, as they could
// overflow an int.
void HeatmapGrid::accumulate(const float* xs, const float* ys, const float* weights, int count, double radius) {
  if (count <= 0 || !(radius > 0) || !(cellSize_ > 0)) return;
  const double r = radius / cellSize_;
  const auto a = static_cast<double>(clampedCeil(1.5 * r, 0, kMaxReachCells));
  const double b = 2 * a + 1;
  const double padded = (columns_ + 2 * a) * (rows_ + 2 * a);
  const bool separableCheaper = count * b * b > 2 * (a + rows_) * columns_ * b;
  if (separableCheaper && padded <= static_cast<double>(kMaxSeparableCells)) {
    accumulateSeparable(xs, ys, weights, count, radius);
  } else {
    accumulateDirect(xs, ys, weights, count, radius);
  }
}

// Adds each point at its exact position to the cells its kernel reaches. Only cells of the grid
// are visited, so no padding is needed and memory stays small for any radius.
void HeatmapGrid::accumulateDirect(const float* xs, const float* ys, const float* weights, int count,
                                   double radius) {
  if (count <= 0 || !(radius > 0) || !(cellSize_ > 0) || columns_ == 0 || rows_ == 0) return;
  const double r = radius / cellSize_;
  const auto a = static_cast<double>(clampedCeil(1.5 * r, 0, kMaxReachCells));
  // With a standard deviation of r / 3, 1 / (2σ²) is 4.5 / r². At 1.5 r the value has fallen to
  // exp(−10.125), about 0.00004, so cutting the kernel there leaves no visible edge.
  const double m = -4.5 / (r * r);
  std::vector<double> columnFactors;
  for (int p = 0; p < count; ++p) {
    const double w = weights[p];
    if (!(w > 0)) continue;
    // Cell k has its centre at (k + 0.5) · cellSize, so after taking off 0.5 a whole number means
    // a cell centre. Position 12 with cell size 5 becomes 1.9, just left of the centre of cell 2.
    const double cx = xs[p] / cellSize_ - 0.5;
    const double cy = ys[p] / cellSize_ - 0.5;
    if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
    // The lower bound may reach columns_ and the upper one −1, so a point whose kernel misses the
    // grid gets an empty range and is skipped below. Clamping both to valid cells would smear it
    // onto the border.
    const auto c0 = clampedCeil(cx - a, 0, columns_);
    const auto c1 = clampedFloor(cx + a, -1, columns_ - 1);
    const auto r0 = clampedCeil(cy - a, 0, rows_);
    const auto r1 = clampedFloor(cy + a, -1, rows_ - 1);
    if (c1 < c0 || r1 < r0) continue;
    columnFactors.resize(static_cast<std::size_t>(c1 - c0 + 1));
    for (auto k = c0; k <= c1; ++k) {
      const double d = static_cast<double>(k) - cx;
      // The Gaussian of dx² + dy² is the product of one factor per column and one per row, so exp
      // runs once for each column and row of the box and not once for each cell.
      columnFactors[static_cast<std::size_t>(k - c0)] = std::exp(m * d * d);
    }
    for (auto j = r0; j <= r1; ++j) {
      const double d = static_cast<double>(j) - cy;
      const double rowFactor = std::exp(m * d * d) * w;
      float* row = values_.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_);
      for (auto k = c0; k <= c1; ++k) {
        row[k] += static_cast<float>(rowFactor * columnFactors[static_cast<std::size_t>(k - c0)]);
      }
    }
  }
}

// Spreads each point over its four nearest cell centres, then blurs along rows and along columns.
// Points cost little here and the blur costs the same for any number of them. The result is close
// to the direct method but not identical, because a point is shared between centres rather than
// evaluated at its exact place.
void HeatmapGrid::accumulateSeparable(const float* xs, const float* ys, const float* weights, int count,
                                      double radius) {
  if (count <= 0 || !(radius > 0) || !(cellSize_ > 0) || columns_ == 0 || rows_ == 0) return;
  const double r = radius / cellSize_;
  const auto a = static_cast<int>(clampedCeil(1.5 * r, 0, kMaxReachCells));
  // A margin of a cells on each side holds points outside the grid whose kernel still reaches in.
  // It also keeps in[c + t] within the row without a test: the largest index is columns − 1 + 2a,
  // the last padded column.
  const int paddedWidth = columns_ + 2 * a;
  const int paddedHeight = rows_ + 2 * a;
  const auto pw = static_cast<std::size_t>(paddedWidth);
  std::vector<float> splat(pw * static_cast<std::size_t>(paddedHeight), 0.0f);
  std::vector<std::uint8_t> used(static_cast<std::size_t>(paddedHeight), 0);
  for (int p = 0; p < count; ++p) {
    const double w = weights[p];
    if (!(w > 0)) continue;
    const double u = xs[p] / cellSize_ - 0.5 + a;
    const double v = ys[p] / cellSize_ - 0.5 + a;
    if (!std::isfinite(u) || !std::isfinite(v)) continue;
    // The clamp limits lie just outside the accepted range, so far points fail the next test.
    // Index −1 is accepted because the right or lower share of such a point still falls into cell
    // 0.
    const auto i = clampedFloor(u, -2, paddedWidth);
    const auto j = clampedFloor(v, -2, paddedHeight);
    if (i < -1 || j < -1 || i >= paddedWidth || j >= paddedHeight) continue;
    const double fu = u - static_cast<double>(i), fv = v - static_cast<double>(j);
    for (int dj = 0; dj < 2; ++dj) {
      const auto row = j + dj;
      if (row < 0 || row >= paddedHeight) continue;
      // Shares are linear in the distance to the centres: u = 10.25 gives 0.75 to column 10 and
      // 0.25 to column 11. The four shares add up to w.
      const double share = (dj == 0 ? 1 - fv : fv) * w;
      float* line = splat.data() + static_cast<std::size_t>(row) * pw;
      if (i >= 0) line[i] += static_cast<float>((1 - fu) * share);
      if (i + 1 < paddedWidth) line[i + 1] += static_cast<float>(fu * share);
      used[static_cast<std::size_t>(row)] = 1;
    }
  }
  const auto taps = static_cast<std::size_t>(2 * a + 1);
  std::vector<float> kernel(taps);
  for (std::size_t t = 0; t < taps; ++t) {
    const double d = static_cast<double>(t) - a;
    // The middle tap is 1 and the taps are not scaled to sum to 1, so a point's peak is its
    // weight, as in the direct method.
    kernel[t] = static_cast<float>(std::exp(-4.5 * d * d / (r * r)));
  }
  const auto columns = static_cast<std::size_t>(columns_);
  std::vector<float> horizontal(columns * static_cast<std::size_t>(paddedHeight), 0.0f);
  for (int row = 0; row < paddedHeight; ++row) {
    if (!used[static_cast<std::size_t>(row)]) continue;
    const float* in = splat.data() + static_cast<std::size_t>(row) * pw;
    float* out = horizontal.data() + static_cast<std::size_t>(row) * columns;
    for (std::size_t c = 0; c < columns; ++c) {
      float sum = 0;
      for (std::size_t t = 0; t < taps; ++t) sum += in[c + t] * kernel[t];
      out[c] = sum;
    }
  }
  // Rows whose window of padded rows holds a used row, by a running count.
  std::vector<int> usedBefore(static_cast<std::size_t>(paddedHeight) + 1, 0);
  // usedBefore[n] counts the used rows below index n. With a = 2, grid row 3 reads padded rows 3
  // to 7, and usedBefore[8] equal to usedBefore[3] means they are all blank. The extra last entry
  // is needed by the bottom grid row.
  for (int row = 0; row < paddedHeight; ++row) {
    usedBefore[static_cast<std::size_t>(row) + 1] = usedBefore[static_cast<std::size_t>(row)] + used[static_cast<std::size_t>(row)];
  }
  for (int y = 0; y < rows_; ++y) {
    const auto first = static_cast<std::size_t>(y);
    if (usedBefore[first + taps] == usedBefore[first]) continue;
    float* out = values_.data() + static_cast<std::size_t>(y) * columns;
    // Whole rows are scaled and added in turn instead of walking down each column, which reads
    // memory in order. Grid row y is padded row y + a, so the window starting at y is centred on
    // it.
    for (std::size_t t = 0; t < taps; ++t) {
      if (!used[first + t]) continue;
      const float k = kernel[t];
      const float* in = horizontal.data() + (first + t) * columns;
      for (std::size_t c = 0; c < columns; ++c) out[c] += in[c] * k;
    }
  }
}

// Enlarges the grid by linear interpolation and looks up each value in the ramp. The result is
// empty for a grid without cells or a ramp of fewer than 256 entries.
QByteArray HeatmapGrid::colorize(const std::vector<std::uint32_t>& ramp, int factor) const {
  factor = std::clamp(factor, 1, 2);
  const int width = columns_ * factor, height = rows_ * factor;
  if (width <= 0 || height <= 0 || ramp.size() < 256) return {};
  QByteArray out(static_cast<qsizetype>(width) * height * 4, '\0');
  char* bytes = out.data();
  // Each output pixel samples the grid between the two nearest cell centres.
  struct Tap {
    int first, second;
    float weight;
  };
  const auto tapsOf = [&](int count, int cells) {
    std::vector<Tap> taps(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Pixel centre in cell units, where whole numbers are cell centres. At factor 2, pixel 0
      // lies at −0.25 and both its cells clamp to 0, while pixel 1 lies at 0.25 and takes a
      // quarter of cell 1. At factor 1 the weight is 0 and cells are copied.
      const double s = (i + 0.5) / factor - 0.5;
      const double f = std::floor(s);
      const int k = static_cast<int>(f);
      taps[static_cast<std::size_t>(i)] = Tap{std::clamp(k, 0, cells - 1), std::clamp(k + 1, 0, cells - 1),
                                              static_cast<float>(s - f)};
    }
    return taps;
  };
  const auto across = tapsOf(width, columns_);
  const auto down = tapsOf(height, rows_);
  const bool clearBelow = ramp[0] == 0;
  const auto columns = static_cast<std::size_t>(columns_);
  std::vector<float> line(columns);
  for (int y = 0; y < height; ++y) {
    const Tap& t = down[static_cast<std::size_t>(y)];
    const float* a = values_.data() + static_cast<std::size_t>(t.first) * columns;
    const float* b = values_.data() + static_cast<std::size_t>(t.second) * columns;
    bool any = false;
    for (std::size_t c = 0; c < columns; ++c) {
      line[c] = a[c] + (b[c] - a[c]) * t.weight;
      any = any || line[c] > 0;
    }
    // The buffer starts as zeros, so a row without density is already right when ramp entry 0 is
    // 0. Any other entry 0 has to be written even there.
    if (!any && clearBelow) continue;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const Tap& s = across[static_cast<std::size_t>(x)];
      const float l = line[static_cast<std::size_t>(s.first)] +
                      (line[static_cast<std::size_t>(s.second)] - line[static_cast<std::size_t>(s.first)]) * s.weight;
      std::size_t index = 0;
      // Values from 1 up are caught before the cast, so the index stays within 255; 0.5 gives 128.
      // A NaN fails both tests and takes entry 0.
      if (l >= 1.0f) {
        index = 255;
      } else if (l > 0.0f) {
        index = static_cast<std::size_t>(l * 255.0f + 0.5f);
      }
      putWord(bytes, rowStart + static_cast<std::size_t>(x), ramp[index]);
    }
  }
  return out;
}

// Alpha is clamped before it multiplies the colours, so no channel exceeds it, as premultiplied
// pixels require. Colour (1, 0.5, 0) at alpha 0.5 gives the bytes 128, 64, 0, 128.
std::uint32_t HeatmapGrid::packRgba(double r, double g, double b, double a) {
  const double alpha = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
  const auto channel = [&](double c) {
    return static_cast<std::uint32_t>(unitToByte((std::isnan(c) ? 0 : std::clamp(c, 0.0, 1.0)) * alpha));
  };
  return channel(r) | channel(g) << 8 | channel(b) << 16 | static_cast<std::uint32_t>(unitToByte(alpha)) << 24;
}

std::optional<HeatmapDensity> heatmapDensity(const HeatmapJob& job) {
  std::vector<PointBuffer> classes;
  std::map<std::int64_t, std::size_t> classByKey;
  double smallest = std::numeric_limits<double>::infinity();
  std::size_t last = 0;
  double lastRadius = std::numeric_limits<double>::quiet_NaN();
  const double logStep = std::log(1.05);
  // The class of radius r (positive and capped).
  const auto batchFor = [&](double r) -> std::size_t {
    // lastRadius starts as NaN, which equals nothing, so the first call always looks up a class.
    // Later runs of equal radii skip the logarithm and the map.
    if (r == lastRadius) return last;
    smallest = std::min(smallest, r);
    // Radii 30 and 31 give 69.7 and 70.4 and share key 70; radius 32 gives 71.0 and opens another
    // class.
    const auto key = clampedRound(std::log(r) / logStep, -1'000'000, 1'000'000);
    auto it = classByKey.find(key);
    if (it == classByKey.end()) {
      // The index is taken before the class is added. Indices are kept rather than pointers,
      // because growing the vector moves its elements.
      it = classByKey.emplace(key, classes.size()).first;
      classes.emplace_back(r);
    }
    last = it->second;
    lastRadius = r;
    return last;
  };

  for (const HeatmapTileInput& tile : job.tiles) {
    if (!tile.positions) continue;
    const auto& positions = *tile.positions;
    const std::size_t count = positions.size() / 2;
    std::size_t maskSide = 0;
    if (tile.skip && !tile.skip->empty()) {
      maskSide = static_cast<std::size_t>(
          clampedRound(std::sqrt(static_cast<double>(tile.skip->size())), 0, std::numeric_limits<std::int32_t>::max()));
    }
    std::size_t batch = 0;
    double reach = 0;
    if (!tile.radii) {
      if (!(tile.radius > 0)) continue;
      // Capping before the class is chosen puts all larger radii into one class and bounds the
      // kernel.
      const double r = std::min(tile.radius, HeatmapGrid::kMaxRadius);
      batch = batchFor(r);
      reach = 1.5 * r;
    }
    for (std::size_t j = 0; j < count; ++j) {
      const double tileX = positions[2 * j], tileY = positions[2 * j + 1];
      const double weight = tile.weights ? entry(*tile.weights, j) : tile.weight;
      if (!(weight > 0)) continue;
      if (tile.radii) {
        const double radius = entry(*tile.radii, j);
        if (!(radius > 0)) continue;
        const double r = std::min(radius, HeatmapGrid::kMaxRadius);
        batch = batchFor(r);
        reach = 1.5 * r;
      }
      const double x = tileX * tile.scale + tile.offsetX;
      const double y = tileY * tile.scale + tile.offsetY;
      // Negated so that a position that is not a number is left out too.
      if (!(x >= -reach && x <= job.width + reach && y >= -reach && y <= job.height + reach)) continue;
      if (maskSide > 0) {
        const auto top = static_cast<std::int64_t>(maskSide) - 1;
        // Scales tile units to mask cells: with side 4, x = 100 falls into cell 1. Coordinates on
        // or beyond the tile edge, such as 256, use the nearest border cell.
        const auto u = clampedFloor(tileX * static_cast<double>(maskSide) / 256, 0, top);
        const auto v = clampedFloor(tileY * static_cast<double>(maskSide) / 256, 0, top);
        const auto cell = static_cast<std::size_t>(v) * maskSide + static_cast<std::size_t>(u);
        // A mask whose size is no square may lack the last cells: they
        // count as not covered.
        if (cell < tile.skip->size() && (*tile.skip)[cell] != 0) continue;
      }
      classes[batch].add(static_cast<float>(x), static_cast<float>(y), static_cast<float>(weight));
    }
  }
  if (std::none_of(classes.begin(), classes.end(), [](const PointBuffer& c) { return c.count() > 0; })) {
    return std::nullopt;
  }
  if (!(job.pixelRatio > 0) || !std::isfinite(job.pixelRatio) || !std::isfinite(job.left) ||
      !std::isfinite(job.top) || !std::isfinite(job.width) || !std::isfinite(job.height)) {
    return std::nullopt;
  }
  const auto [cell, factor] = HeatmapGrid::cellFor(smallest, job.pixelRatio);
  if (!(cell > 0) || !std::isfinite(cell)) return std::nullopt;
  // Snapping down to a multiple of the cell size fixes cells to the world. With left 103, width 50
  // and cell 5, the origin is 100, the shift 3, and ceil(53 / 5) = 11 columns cover the window.
  const double ox = std::floor(job.left / cell) * cell;
  const double oy = std::floor(job.top / cell) * cell;
  const double columns = std::ceil((job.left + job.width - ox) / cell);
  const double rows = std::ceil((job.top + job.height - oy) / cell);
  // Tested as doubles before the casts to int, which are undefined for values out of range. The
  // factor is squared in, so the limit applies to output pixels.
  if (!(columns >= 1 && rows >= 1) ||
      columns * rows * factor * factor > static_cast<double>(HeatmapGrid::kMaxGridCells)) {
    return std::nullopt;
  }
  HeatmapGrid grid(static_cast<int>(columns), static_cast<int>(rows), cell);
  const auto shiftX = static_cast<float>(job.left - ox), shiftY = static_cast<float>(job.top - oy);
  const auto intensity = static_cast<float>(job.intensity);
  for (PointBuffer& c : classes) {
    if (c.count() == 0) continue;
    for (int i = 0; i < c.count(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      c.xs[k] += shiftX;
      c.ys[k] += shiftY;
      // Density is linear in weight, so scaling the weights scales the whole result. A weight that
      // is no longer positive is skipped by the accumulate methods.
      c.weights[k] *= intensity;
    }
    grid.accumulate(c.xs.data(), c.ys.data(), c.weights.data(), c.count(), c.radius);
  }
  return HeatmapDensity{std::move(grid), factor, ox, oy};
}

std::optional<HeatmapResult> renderHeatmap(const HeatmapJob& job) {
  auto density = heatmapDensity(job);
  if (!density) return std::nullopt;
  const HeatmapGrid& grid = density->grid;
  HeatmapResult result;
  result.pixels = grid.colorize(job.ramp, density->factor);
  if (result.pixels.isEmpty()) return std::nullopt;
  result.width = grid.columns() * density->factor;
  result.height = grid.rows() * density->factor;
  result.originX = density->originX;
  result.originY = density->originY;
  // The size of the grid, not of the window, since the buffer runs to whole cells: 11 columns of 5
  // cover 55 pass pixels for a window 50 wide.
  result.worldWidth = grid.columns() * grid.cellSize();
  result.worldHeight = grid.rows() * grid.cellSize();
  return result;
}

}  // namespace tilevane
