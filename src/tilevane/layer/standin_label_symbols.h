#pragma once
// Stand-in for the label subsystem's candidate records until it lands: a
// candidate is its anchor and angle only, and the records that carry a
// frame's candidates to the label painter (tile transforms, placed symbols,
// per-tile inputs) are the few fields the layer fills. The label subsystem
// replaces this file with its own types.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <QPointF>

#include "tilevane/render/tile/tile_extras.h"

namespace tilevane {

// One label candidate of a display tile.
struct SymbolInstance {
  QPointF anchor;  // display-tile pixels, 0..256
  double angle = 0;  // radians
};

namespace standin {

// Tile pixels to screen: origin + rotate(point) × scale.
class TileTransform {
 public:
  TileTransform(QPointF origin, double scale, double rotation);

  QPointF origin() const { return origin_; }
  double scale() const { return scale_; }
  double rotation() const { return rotation_; }
  double cos() const { return cos_; }
  double sin() const { return sin_; }
  QPointF apply(QPointF p) const {
    return {origin_.x() + (p.x() * cos_ - p.y() * sin_) * scale_, origin_.y() + (p.x() * sin_ + p.y() * cos_) * scale_};
  }

 private:
  QPointF origin_;
  double scale_;
  double rotation_;
  double cos_;
  double sin_;
};

using TileTransformPtr = std::shared_ptr<const TileTransform>;

// One candidate of one frame.
struct PlacedSymbol {
  const SymbolInstance* instance = nullptr;
  std::int32_t id = 0;
  QPointF position;
  double angle = 0;
  TileTransformPtr transform;
  bool ghostOnly = false;
  bool retained = false;
  int order = 0;
  bool incumbent = false;
};

// One tile whose labels take part in a frame: candidate `order + i` of the
// frame's list is symbols[i] with id ids[i].
struct TileLabelInput {
  bool ghostOnly = false;
  LabelIdsPtr ids;
  int order = 0;
  bool retained = false;
  SymbolsPtr symbols;
  TileTransformPtr transform;
};

// For a tile's label ids, the indexes of those in `drawn`, in order; none
// when the tile has no labels or every one was drawn (empty when none was).
std::optional<std::vector<std::size_t>> drawnLabels(const LabelIds& ids,
                                                    const std::unordered_set<std::int32_t>& drawn);

}  // namespace standin
}  // namespace tilevane
