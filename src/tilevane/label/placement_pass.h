#pragma once
// One placement pass over a frame's candidates with each label's text as a
// single box: its measured size (at 16 pixels per em) scaled to the layer's
// text size, put against the anchor as text-anchor says, moved by
// text-offset and widened by text-padding. Candidates are placed topmost
// symbol layer first, then by sort key, then in frame order, through the
// layer's overlap, optional and ignore-placement rules and the collision
// index; ghost records are never placed. It shows where labels land until
// the label painter's pass (line labels along their path, icons, variable
// anchors, fades) takes over. UI thread only (the rules cache is one
// thread's).
//
//   PlacementPass pass;
//   for (const PlacedBox& placed : pass.run(frame, {1024, 760}, styleZoom, measure)) outline(placed.box);
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <QPointF>
#include <QSizeF>

#include "tilevane/label/collision_index.h"
#include "tilevane/label/placed_symbol.h"
#include "tilevane/label/symbol_rules.h"

namespace tilevane::labels {

// The size of a candidate's text laid out at 16 pixels per em.
using TextMeasure = std::function<QSizeF(const SymbolInstance&)>;

struct PlacedBox {
  std::int32_t id = 0;
  QPointF anchor;  // on screen
  CollisionBox box;
};

class PlacementPass {
 public:
  // The boxes placed, in placement order.
  std::vector<PlacedBox> run(std::span<const PlacedSymbol> frame, QSizeF canvas, double zoom,
                             const TextMeasure& measure);

  // The text box of one candidate, before placement.
  static CollisionBox textBox(const PlacedSymbol& placed, const EvalContext& context, const TextMeasure& measure);

 private:
  SymbolRulesCache rules_;
  std::vector<const PlacedSymbol*> order_;
};

}  // namespace tilevane::labels
