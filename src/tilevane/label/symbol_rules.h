#pragma once
// The placement rules of one symbol layer resolved at one zoom: overlap
// modes, ignore-placement and optional flags, edge avoidance, icon-text fit,
// justification, icon padding, translations, point text angle and z-order.
// A rule whose deciding property is a constant or depends on the zoom only is
// resolved once per layer and zoom; the others are evaluated per label with
// the label's own context.
//
// Each thread (the UI thread's painter, the label worker) keeps its own
// SymbolRulesCache; nothing here is shared or locked.
//
//   SymbolRules& rules = cache.rulesFor(layer, symbol.layerIndex, zoom);
//   if (rules.textOverlap(context) == Overlap::never) …
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>

#include "tilevane/core/weak_side_table.h"
#include "tilevane/label/placed_symbol.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

enum class Overlap { never, always, cooperative };
enum class ZOrder { sortKey, screenY, none };

// "_Overlap.never" and so on.
std::string toString(Overlap overlap);
std::string toString(ZOrder order);

struct Insets {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// The shared conversions, also used on the per-label path.
// The overlap property wins whenever the layer sets it ("always",
// "cooperative", anything else "never"); otherwise allow-overlap decides.
Overlap overlapOf(StringProp* overlap, BoolProp& allowOverlap, const EvalContext& context);
// A padding list (top, right, bottom, left in CSS order) as insets.
Insets insetsOf(const std::vector<double>& padding);
// A translate list as a screen offset: "viewport" as given, "map" turned by
// the tile's rotation (or, without a transform, by the label's screen angle
// unless it lies along a line). The anchor is not evaluated for [0, 0].
QPointF translationOf(NumListProp& translate, StringProp& anchor, const EvalContext& context,
                      const PlacedSymbol& placed);
// Whether a translate list moves anything.
bool translationMoves(const std::vector<double>& translate);
// "left", "center" and "right" stay; everything else is "center".
std::u16string baseJustifyOf(const std::u16string& justify);

class SymbolRules {
 public:
  explicit SymbolRules(SymbolThemeLayer& layer) : layer_(&layer), layerSerial_(layer.identity().serial()) {}

  // Re-resolves every zoom-resolvable rule when `zoom` differs from the
  // cached one (exactly; NaN never equals).
  void resolve(double zoom);

  std::uint64_t layerSerial() const { return layerSerial_; }
  double zoom() const { return zoom_; }

  Overlap textOverlap(const EvalContext& context);
  Overlap iconOverlap(const EvalContext& context);
  bool textIgnore(const EvalContext& context);
  bool iconIgnore(const EvalContext& context);
  bool textOptional(const EvalContext& context);
  bool iconOptional(const EvalContext& context);
  bool avoidEdges(const EvalContext& context);
  // "none", "width", "height" or "both" as evaluated.
  std::u16string iconTextFit(const EvalContext& context);
  std::u16string justify(const EvalContext& context);
  std::u16string baseJustify(const EvalContext& context);
  Insets iconPadding(const EvalContext& context);
  QPointF textTranslation(const EvalContext& context, const PlacedSymbol& placed);
  QPointF iconTranslation(const EvalContext& context, const PlacedSymbol& placed);
  double pointTextAngle(const EvalContext& context, const PlacedSymbol& placed);
  // Draw order within the layer.
  double zOrderKey(const EvalContext& context, const PlacedSymbol& placed);

  // Which slots the last resolution filled (tests and the prewarm step).
  bool textOverlapResolved() const { return textOverlap_.has_value(); }
  bool zOrderResolved() const { return zOrder_.has_value(); }

 private:
  ZOrder zOrderFor(const std::u16string& mode, Overlap text, Overlap icon, bool textIgnore, bool iconIgnore) const;

  SymbolThemeLayer* layer_;
  std::uint64_t layerSerial_;
  double zoom_ = std::numeric_limits<double>::quiet_NaN();
  std::optional<Overlap> textOverlap_, iconOverlap_;
  std::optional<bool> textIgnore_, iconIgnore_, textOptional_, iconOptional_, avoidEdges_;
  std::optional<std::u16string> iconTextFit_, justify_, baseJustify_;
  std::optional<Insets> iconPadding_;
  std::optional<bool> textTranslationMoves_, iconTranslationMoves_;
  std::optional<double> textAngle_;
  std::optional<bool> mapAlignment_;
  std::optional<ZOrder> zOrder_;
};

// One thread's rules: by layer object (entries live as long as the layer),
// a one-entry memo of the last rules handed out, the painter's slots by
// layer index, and memoised padding insets.
class SymbolRulesCache {
 public:
  // The layer's rules resolved at `zoom`.
  SymbolRules& of(SymbolThemeLayer& layer, double zoom);
  // Through the slot of the layer's index (replaced when it holds the rules
  // of another layer object); the hot path of label preparation.
  SymbolRules& rulesFor(SymbolThemeLayer& layer, int layerIndex, double zoom);
  // Padding insets, converted once per list value.
  Insets padding(const std::vector<double>& list);

 private:
  WeakSideTable<std::shared_ptr<SymbolRules>> rules_;
  SymbolRules* memo_ = nullptr;
  std::uint64_t memoSerial_ = 0;
  double memoZoom_ = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::shared_ptr<SymbolRules>> slots_;
  std::vector<std::pair<std::vector<double>, Insets>> paddings_;
};

}  // namespace tilevane::labels
