#pragma once
// Whether one label's text and icon parts are placed, from the free space in
// the collision index, the optional and ignore-placement rules of its layer;
// what is placed (and does not ignore placement) is recorded in the index.
// Label preparation, the variable-anchor search and curved labels all place
// through it.
#include <optional>
#include <span>

#include "tilevane/label/collision_index.h"
#include "tilevane/label/symbol_rules.h"

namespace tilevane::labels {

struct PlacementOutcome {
  bool iconPlaced = false;
  bool textPlaced = false;
  friend bool operator==(const PlacementOutcome&, const PlacementOutcome&) = default;
};

// A part is present when its boxes are given (an empty list is a text the
// caller gave up on, with `textFits` false, whose optional rule must still
// decide about the icon). nullopt when no part is placed; the index is then
// unchanged.
std::optional<PlacementOutcome> placeLabel(SymbolRulesCache& rules, SymbolThemeLayer& layer,
                                           const EvalContext& context, CollisionIndex& index,
                                           const std::optional<std::span<const CollisionBox>>& textBoxes,
                                           const std::optional<std::span<const CollisionBox>>& iconBoxes,
                                           const CollisionBox* edges, bool textFits = true);

}  // namespace tilevane::labels
