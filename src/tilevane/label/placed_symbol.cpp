/*
 * Carries a tile's candidates from tile pixels to the screen. One transform is shared by all of a
 * tile's symbols, and each symbol's position and angle are derived from it as it is appended.
 */
#include "tilevane/label/placed_symbol.h"

#include <algorithm>
#include <cmath>

namespace tilevane::labels {

TileTransform::TileTransform(QPointF origin, double scale, double rotation)
    : origin_(origin), scale_(scale), rotation_(rotation), cos_(std::cos(rotation)), sin_(std::sin(rotation)) {}

const QRectF& TileTransform::tileBounds() const {
  // The cache is filled inside a const method without a lock, so first use must not race.
  if (!tileBounds_) {
    // Rotation can make any corner the extreme one: a quarter turn at scale 1 about origin (0, 0)
    // gives x from -256 to 0.
    const QPointF corners[] = {apply({0, 0}), apply({256, 0}), apply({0, 256}), apply({256, 256})};
    double left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPointF& c : corners) {
      left = std::min(left, c.x());
      right = std::max(right, c.x());
      top = std::min(top, c.y());
      bottom = std::max(bottom, c.y());
    }
    tileBounds_ = QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  return *tileBounds_;
}

PlacedSymbol PlacedSymbol::make(const SymbolInstance& instance, std::int32_t id, TileTransformPtr transform,
                                bool ghostOnly, bool retained, int order) {
  PlacedSymbol placed;
  placed.instance = &instance;
  placed.id = id;
  placed.position = transform->apply(instance.anchor);
  placed.angle = instance.angle + transform->rotation();
  // Moved last, because the position and angle above still read the parameter.
  placed.transform = std::move(transform);
  placed.ghostOnly = ghostOnly;
  placed.retained = retained;
  placed.order = order;
  return placed;
}

void appendPlacedSymbols(const TileLabelInput& tile, std::vector<PlacedSymbol>& out) {
  if (!tile.symbols || !tile.ids || !tile.transform) return;
  const std::size_t n = std::min(tile.symbols->size(), tile.ids->size());
  for (std::size_t i = 0; i < n; ++i) {
    // With tile.order 40 the third symbol gets order 42.
    out.push_back(PlacedSymbol::make((*tile.symbols)[i], (*tile.ids)[i], tile.transform, tile.ghostOnly, tile.retained,
                                     tile.order + static_cast<int>(i)));
  }
}

}  // namespace tilevane::labels
