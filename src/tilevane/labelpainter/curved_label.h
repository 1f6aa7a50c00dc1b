#pragma once
// Line labels whose text follows the line: each cluster of the text is put
// on the label's path at its distance from the anchor, centred on the line
// (or moved off it by the second text-offset number) and turned to the
// line's direction there. A label that would bend more than text-max-angle
// between neighbouring clusters, or (kept upright) would still point more
// than 120° from rightwards, loses its text; one whose clusters all lie
// within 0.02 radians of the first's direction is placed and drawn as one
// straight box. Text kept upright that runs right to left on screen is laid
// from the path's end backwards, each cluster turned by half a turn; the
// reading direction has hysteresis around straight up and down.
//
// Also the small angle helpers that keep straight line text upright, and
// whether a straight line label fits its path around its anchor.
//
//   CurvedPlacement placement{rules, index, memory, remember, &pieces};
//   auto drawable = prepareCurved({placed, layer, context, {text, paragraph, styleKey}, icon, size,
//                                  size / 16, shift, edges}, placement);
//
// UI thread, or the label worker on measured text (no pieces, no runs).
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QPointF>

#include "tilevane/label/collision_index.h"
#include "tilevane/label/drawable_label.h"
#include "tilevane/label/label_placement.h"
#include "tilevane/label/placed_symbol.h"
#include "tilevane/label/symbol_rules.h"
#include "tilevane/labelpainter/glyph_text.h"
#include "tilevane/labelpainter/label_continuity.h"
#include "tilevane/labelpainter/paragraph_text.h"

namespace tilevane::labels {

// The text a curved label is laid from.
struct CurvedText {
  // Its size and clusters; a glyph run (shape->glyphRun()) is drawn from
  // the atlas and stays the drawable's text.
  std::shared_ptr<const TextShape> shape;
  // Paragraph text: drawn cluster by cluster from pieces keyed by the style
  // key. Neither this nor a run: measured text, placed but not drawn.
  const ParagraphText* paragraph = nullptr;
  std::u16string_view styleKey;
};

struct CurvedLabel {
  const PlacedSymbol& placed;  // with its instance's path and its tile transform
  SymbolThemeLayer& layer;
  const EvalContext& context;
  CurvedText text;
  const DrawableIcon* icon = nullptr;
  double textSize = 16;  // pixels, 1..96
  double textScale = 1;  // textSize / 16
  QPointF translation;   // text-translate on screen
  // The rectangle labels must stay inside (symbol-avoid-edges), or none.
  const CollisionBox* tileBounds = nullptr;
};

// How a curved label reaches placement: the layer's rules through the
// frame's collision index, the label's memory, and the painter's record of
// what a pass dropped (called after every placement that had an outcome).
struct CurvedPlacement {
  SymbolRulesCache& rules;
  CollisionIndex& index;
  SittingPlacement& memory;
  std::function<void(SittingPlacement&, const PlacementOutcome&, bool hasText, bool hasIcon)> rememberDrops;
  // The paragraph pieces; none in the label worker.
  GlyphTextCache* pieces = nullptr;
};

// One cluster placed on the line.
struct ClusterPlacement {
  double angle = 0;  // screen radians
  const TextCluster* cluster = nullptr;
  QPointF position;  // the cluster's centre on screen
  double width = 0;  // the cluster's width times the text scale
};

// The label's drawable, or none when neither its text nor its icon is
// placed. Curved drawables have no text box and draw their curved glyphs
// (their text only when it is a glyph run); straight ones keep the text box
// at the anchor; an icon alone has text scale 1.
std::optional<DrawableSymbol> prepareCurved(const CurvedLabel& label, CurvedPlacement& placement);

// One curved glyph per placed cluster: a paragraph piece sized by its
// layout, a glyph index sized by its bitmap, or geometry alone.
std::vector<CurvedGlyph> curvedGlyphs(const std::vector<ClusterPlacement>& placements, const CurvedText& text,
                                      GlyphTextCache* pieces);

// Whether the text (and an icon wider than it) fits on the path around the
// anchor; true for a label without path or transform.
bool fitsLine(const PlacedSymbol& placed, const TextShape* text, const DrawableIcon* icon, double textScale);

// The angle brought into (-π, π], half a turn added first when `flip`.
double orientAngle(bool flip, double angle);
// Turned by half a turn when its direction reads backwards (with the
// memory's hysteresis).
double uprightAngle(SittingPlacement& memory, double angle);
// Brought into (-π, π].
double normalizeAngle(double angle);

}  // namespace tilevane::labels
