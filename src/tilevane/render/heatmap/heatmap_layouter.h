#pragma once
// The heatmap input of one display tile: for each heatmap layer visible at
// the tile's style zoom, the point features it draws, clipped to the display
// tile and placed in its 256-unit square, with the weights and radii that
// can be computed once. Every density pass of the heatmap painter reads the
// records again, possibly at another zoom, so a record also keeps what it
// needs to evaluate zoom-dependent weights and radii per pass, and caches
// the last such evaluation.
//
//   if (!HeatmapLayouter::any(theme)) tile.heatmap = {};                  // no heatmap work at all
//   else if (!HeatmapLayouter::hasSource(theme, data)) tile.heatmap = std::nullopt;
//   else tile.heatmap = HeatmapLayouter::layout(data, theme, styleZoom);
//
// Nothing fails: a missing source, source layer or prepared tile gives a
// record without points; evaluation failures give the properties' defaults.
// UI thread only (the per-pass cache takes no lock).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class HeatmapPoints {
 public:
  using Floats = std::shared_ptr<const std::vector<float>>;

  HeatmapPoints(std::shared_ptr<HeatmapThemeLayer> layer, Floats positions, Floats weights, Floats radii,
                PreparedTilePtr tile, std::optional<std::vector<const PreparedFeature*>> features,
                std::optional<std::vector<std::shared_ptr<const FeatureGeometry>>> geometries);

  const std::shared_ptr<HeatmapThemeLayer>& layer() const { return layer_; }
  // x, y pairs in display-tile units (0..256, origin top-left).
  const Floats& positions() const { return positions_; }
  std::size_t count() const { return positions_->size() / 2; }
  // Per point, only when the property depends on the feature and does not
  // read the zoom; null otherwise.
  const Floats& weights() const { return weights_; }
  const Floats& radii() const { return radii_; }
  // The feature of each point (a multi-point feature repeats), kept only
  // when a weight or radius must be evaluated per pass.
  const std::optional<std::vector<const PreparedFeature*>>& features() const { return features_; }
  // The geometry of each point's feature, kept with the features when the
  // layer reads geometry.
  const std::optional<std::vector<std::shared_ptr<const FeatureGeometry>>>& geometries() const {
    return geometries_;
  }

  // The memory estimate of the tile result cache.
  std::int64_t byteSize() const;

  // (weights, radii) for a pass at `zoom`: computed per point for the
  // properties that depend on the feature and were not evaluated at layout,
  // null for the others; cached for the last zoom.
  std::pair<Floats, Floats> perPassAt(double zoom);

  // Whether a property is evaluated per feature (neither constant nor
  // zoom-only).
  static bool perPass(const DoubleProp& property) { return !property.isConstant() && !property.zoomOnly(); }

 private:
  std::shared_ptr<HeatmapThemeLayer> layer_;
  Floats positions_;
  Floats weights_;
  Floats radii_;
  // Keeps the features alive.
  PreparedTilePtr tile_;
  std::optional<std::vector<const PreparedFeature*>> features_;
  std::optional<std::vector<std::shared_ptr<const FeatureGeometry>>> geometries_;
  std::optional<double> passZoom_;
  Floats passWeights_;
  Floats passRadii_;
};

using HeatmapPointsPtr = std::shared_ptr<HeatmapPoints>;

class HeatmapLayouter {
 public:
  static bool any(const Theme& theme);
  static bool hasSource(const Theme& theme, const DisplayTileData& data);
  // One record per heatmap layer visible at `zoom` (minzoom < zoom + 1 and
  // zoom < maxzoom), in theme order; `zoom` is the tile's style zoom.
  static std::vector<HeatmapPointsPtr> layout(const DisplayTileData& data, const Theme& theme, double zoom);
};

// The evaluation context of one feature at `zoom`, with its geometry when
// one is given.
EvalContext heatmapContextOf(const PreparedFeature& feature, const std::shared_ptr<const FeatureGeometry>& geometry,
                             double zoom);

}  // namespace tilevane
