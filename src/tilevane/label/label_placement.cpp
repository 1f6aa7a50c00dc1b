/*
 * The free space of both parts is tested first, then the optional rules couple the two results,
 * and only then are boxes inserted. As both tests come before either insert, a label's icon cannot
 * block its own text.
 */
#include "tilevane/label/label_placement.h"

namespace tilevane::labels {

std::optional<PlacementOutcome> placeLabel(SymbolRulesCache& cache, SymbolThemeLayer& layer,
                                           const EvalContext& context, CollisionIndex& index,
                                           const std::optional<std::span<const CollisionBox>>& textBoxes,
                                           const std::optional<std::span<const CollisionBox>>& iconBoxes,
                                           const CollisionBox* edges, bool textFits) {
  const bool hasText = textBoxes.has_value();
  const bool hasIcon = iconBoxes.has_value();
  // A permissive index skips both the tests and the inserts.
  if (index.isPermissive() && textFits) {
    if (!hasText && !hasIcon) return std::nullopt;
    return PlacementOutcome{hasIcon, hasText};
  }
  SymbolRules& rules = cache.of(layer, context.zoom());
  const Overlap textMode = hasText ? rules.textOverlap(context) : Overlap::never;
  const Overlap iconMode = hasIcon ? rules.iconOverlap(context) : Overlap::never;
  const bool textFree = hasText && textFits && index.free(*textBoxes, textMode, edges);
  const bool iconFree = hasIcon && index.free(*iconBoxes, iconMode, edges);
  // An absent part counts as optional. Otherwise the false iconFree of a text-only label would
  // veto its text.
  const bool textOptional = hasText ? rules.textOptional(context) : true;
  const bool iconOptional = hasIcon ? rules.iconOptional(context) : true;

  bool textPlaced, iconPlaced;
  if (!textOptional && !iconOptional) {
    textPlaced = iconPlaced = textFree && iconFree;
  } else if (!textOptional) {
    // The icon depends on the text here: a blocked icon leaves the text alone, but a blocked text
    // drops the icon too.
    textPlaced = textFree;
    iconPlaced = textFree && iconFree;
  } else if (!iconOptional) {
    textPlaced = textFree && iconFree;
    iconPlaced = iconFree;
  } else {
    textPlaced = textFree;
    iconPlaced = iconFree;
  }
  if (!textPlaced && !iconPlaced) return std::nullopt;
  // A part that ignores placement is still reported as placed, but takes no space from later
  // labels.
  if (textPlaced && !rules.textIgnore(context)) index.insert(*textBoxes, textMode);
  if (iconPlaced && !rules.iconIgnore(context)) index.insert(*iconBoxes, iconMode);
  return PlacementOutcome{iconPlaced, textPlaced};
}

}  // namespace tilevane::labels
