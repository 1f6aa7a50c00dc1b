/*
 * Filters the frame to candidates with text, sorts pointers to them by priority, then builds and
 * tries one box after another. Each placed box goes into a collision index that lives for this
 * run, so earlier candidates win space from later ones. The rules cache is kept between runs.
 */
#include "tilevane/label/placement_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tilevane/label/label_placement.h"

namespace tilevane::labels {

namespace {

// Where the anchor lies in the box, as a share of its width and height.
QPointF anchorShare(const std::u16string& anchor) {
  // Words combine: "top-left" gives (0, 0), "bottom" gives (0.5, 1), and a name with none of them
  // stays centred.
  double x = 0.5, y = 0.5;
  if (anchor.find(u"left") != std::u16string::npos) x = 0;
  if (anchor.find(u"right") != std::u16string::npos) x = 1;
  if (anchor.find(u"top") != std::u16string::npos) y = 0;
  if (anchor.find(u"bottom") != std::u16string::npos) y = 1;
  return {x, y};
}

}  // namespace

CollisionBox PlacementPass::textBox(const PlacedSymbol& placed, const EvalContext& context,
                                    const TextMeasure& measure) {
  const SymbolInstance& symbol = *placed.instance;
  SymbolThemeLayer& layer = *symbol.layer;
  // Size 24 scales the measured text by 1.5. A negative size becomes 0, leaving only the padding
  // around the anchor.
  const double scale = std::max(0.0, layer.textSize.eval(context)) / 16;
  const QSizeF size = measure(symbol) * scale;
  const QPointF share = anchorShare(layer.textAnchor.eval(context));
  const std::vector<double>& offset = layer.textOffset.eval(context);
  // Offsets count in ems of the clamped text size, so [0, 1] at size 24 moves the box down 24
  // pixels.
  const double ems = scale * 16;
  const double dx = offset.size() >= 2 ? offset[0] * ems : 0, dy = offset.size() >= 2 ? offset[1] * ems : 0;
  const double padding = layer.textPadding.eval(context);
  // A share of 1 puts the anchor on the right edge, a whole width from the left one.
  const double left = placed.position.x() + dx - share.x() * size.width();
  const double top = placed.position.y() + dy - share.y() * size.height();
  return {left - padding, top - padding, left + size.width() + padding, top + size.height() + padding};
}

std::vector<PlacedBox> PlacementPass::run(std::span<const PlacedSymbol> frame, QSizeF canvas, double zoom,
                                          const TextMeasure& measure) {
  // The pointers refer into `frame` and are of use only during this run.
  order_.clear();
  for (const PlacedSymbol& placed : frame) {
    if (!placed.ghostOnly && placed.instance && placed.instance->layer && !placed.instance->text.empty()) {
      order_.push_back(&placed);
    }
  }
  std::stable_sort(order_.begin(), order_.end(), [](const PlacedSymbol* a, const PlacedSymbol* b) {
    // A higher layer index is drawn later, so it goes first; the lower sort key wins within a
    // layer.
    if (a->instance->layerIndex != b->instance->layerIndex) return a->instance->layerIndex > b->instance->layerIndex;
    if (a->instance->sortKey != b->instance->sortKey) return a->instance->sortKey < b->instance->sortKey;
    return a->order < b->order;
  });
  CollisionIndex index(canvas.width(), canvas.height());
  std::vector<PlacedBox> placedBoxes;
  for (const PlacedSymbol* placed : order_) {
    const SymbolInstance& symbol = *placed->instance;
    const EvalContext context = symbol.evalContext(zoom);
    const std::array<CollisionBox, 1> box{textBox(*placed, context, measure)};
    const auto outcome = placeLabel(rules_, *symbol.layer, context, index, std::span<const CollisionBox>(box),
                                    std::nullopt, nullptr);
    if (outcome && outcome->textPlaced) placedBoxes.push_back({placed->id, placed->position, box[0]});
  }
  return placedBoxes;
}

}  // namespace tilevane::labels
