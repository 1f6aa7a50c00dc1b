#pragma once
// What the map layer hands the label painter each frame: how each display
// tile lies on the screen (TileTransform), one record per tile with
// candidates, and the frame's candidates in screen space (PlacedSymbol), in
// the order current tiles, retained tiles, ghost records.
//
//   std::vector<PlacedSymbol> frame;
//   for (const auto& tile : inputs) appendPlacedSymbols(tile, frame);
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "tilevane/label/symbol_instance.h"

namespace tilevane::labels {

// One label id per candidate of a tile (1..2^31 - 1).
using LabelIds = std::shared_ptr<const std::vector<std::int32_t>>;

class TileTransform {
 public:
  // `origin`: the tile's top-left corner on screen after the map rotation;
  // `scale`: its on-screen width / 256; `rotation`: the map rotation.
  TileTransform(QPointF origin, double scale, double rotation);

  QPointF origin() const { return origin_; }
  double scale() const { return scale_; }
  double rotation() const { return rotation_; }
  double cos() const { return cos_; }
  double sin() const { return sin_; }

  // A tile point (0..256) on screen.
  QPointF apply(QPointF p) const {
    return {origin_.x() + (p.x() * cos_ - p.y() * sin_) * scale_, origin_.y() + (p.x() * sin_ + p.y() * cos_) * scale_};
  }
  // The smallest axis-aligned rectangle holding the four tile corners on
  // screen; computed on first use.
  const QRectF& tileBounds() const;

 private:
  QPointF origin_;
  double scale_;
  double rotation_;
  double cos_;
  double sin_;
  mutable std::optional<QRectF> tileBounds_;
};

using TileTransformPtr = std::shared_ptr<const TileTransform>;

// One candidate of one frame.
struct PlacedSymbol {
  // Valid while the frame's tile records (which hold the lists) live.
  const SymbolInstance* instance = nullptr;
  std::int32_t id = 0;
  QPointF position;  // transform.apply(instance.anchor)
  double angle = 0;  // the instance's angle plus the tile rotation
  TileTransformPtr transform;
  // Never placed: only lets a label that is fading out keep its spot.
  bool ghostOnly = false;
  // From a tile kept on screen while newer tiles load.
  bool retained = false;
  int order = 0;  // index in the frame's candidate list
  // Set by the continuity step of the painter.
  bool incumbent = false;

  static PlacedSymbol make(const SymbolInstance& instance, std::int32_t id, TileTransformPtr transform,
                           bool ghostOnly, bool retained, int order);
};

// One display tile with candidates: candidate `order + i` of the frame is
// `symbols[i]` with label id `ids[i]`.
struct TileLabelInput {
  bool ghostOnly = false;
  LabelIds ids;
  int order = 0;
  bool retained = false;
  SymbolList symbols;
  TileTransformPtr transform;
};

// Appends one PlacedSymbol per symbol of the tile, with order values from
// `tile.order` on. A tile whose id list is shorter than its symbols (no valid
// input) contributes only the symbols that have ids.
void appendPlacedSymbols(const TileLabelInput& tile, std::vector<PlacedSymbol>& out);

}  // namespace tilevane::labels
