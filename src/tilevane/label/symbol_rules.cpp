/*
 * Turns a symbol layer's style properties into placement decisions, doing the work once per zoom
 * where no feature data is needed. resolve fills optional slots from a context without a feature;
 * the accessors return a filled slot or else evaluate the property with the label's context,
 * through the same conversion helpers, so both paths agree. The cache finds a layer's rules by
 * identity, by layer index or through its memo, and resolves them at the requested zoom before
 * handing them out. One rules object serves a layer at every zoom, so a reference kept from an
 * earlier call changes when the layer is requested at another.
 */
#include "tilevane/label/symbol_rules.h"

#include <cmath>
#include <numbers>

namespace tilevane::labels {

namespace {

// Such a property has one value for all labels at a given zoom, which is what lets resolve
// evaluate it without a feature.
template <typename Prop>
bool zoomResolvable(const Prop& prop) {
  return prop.isConstant() || prop.zoomOnly();
}

// The angle is in radians and turns x towards y: (1, 0) at pi/2 becomes (0, 1), which is clockwise
// on a screen whose y grows downwards.
QPointF rotated(double x, double y, double angle) {
  if (angle == 0) return {x, y};
  const double c = std::cos(angle), s = std::sin(angle);
  return {x * c - y * s, x * s + y * c};
}

}  // namespace

std::string toString(Overlap overlap) {
  switch (overlap) {
    case Overlap::never:
      return "_Overlap.never";
    case Overlap::always:
      return "_Overlap.always";
    case Overlap::cooperative:
      return "_Overlap.cooperative";
  }
  return "_Overlap.never";
}

std::string toString(ZOrder order) {
  switch (order) {
    case ZOrder::sortKey:
      return "_ZOrder.sortKey";
    case ZOrder::screenY:
      return "_ZOrder.screenY";
    case ZOrder::none:
      return "_ZOrder.none";
  }
  return "_ZOrder.none";
}

Overlap overlapOf(StringProp* overlap, BoolProp& allowOverlap, const EvalContext& context) {
  if (!overlap) return allowOverlap.eval(context) ? Overlap::always : Overlap::never;
  const std::u16string& mode = overlap->eval(context);
  if (mode == u"always") return Overlap::always;
  if (mode == u"cooperative") return Overlap::cooperative;
  return Overlap::never;
}

// The list starts at the top but Insets starts at the left, so [1, 2, 3, 4] becomes {4, 1, 2, 3}.
// In shorter lists the missing sides copy their opposites: [1, 2] gives {2, 1, 2, 1}, and [1, 2,
// 3] takes its left from the right. Entries after the fourth are ignored.
Insets insetsOf(const std::vector<double>& p) {
  switch (p.size()) {
    case 0:
      return {};
    case 1:
      return {p[0], p[0], p[0], p[0]};
    case 2:
      return {p[1], p[0], p[1], p[0]};
    case 3:
      return {p[1], p[0], p[1], p[2]};
    default:
      return {p[3], p[0], p[1], p[2]};
  }
}

// Missing entries count as 0, as they do in translationOf, so false here means that function would
// return a zero offset and can be skipped.
bool translationMoves(const std::vector<double>& t) {
  return (!t.empty() && t[0] != 0) || (t.size() >= 2 && t[1] != 0);
}

QPointF translationOf(NumListProp& translate, StringProp& anchor, const EvalContext& context,
                      const PlacedSymbol& placed) {
  const std::vector<double>& t = translate.eval(context);
  const double x = t.empty() ? 0 : t[0];
  const double y = t.size() < 2 ? 0 : t[1];
  if (x == 0 && y == 0) return {};
  if (anchor.eval(context) == u"viewport") return {x, y};
  // Every anchor value other than "viewport" ends up here and turns the offset.
  double angle;
  if (placed.transform) {
    angle = placed.transform->rotation();
  } else {
    angle = placed.instance && placed.instance->alongLine ? 0 : placed.angle;
  }
  return rotated(x, y, angle);
}

std::u16string baseJustifyOf(const std::u16string& justify) {
  if (justify == u"left" || justify == u"right" || justify == u"center") return justify;
  return u"center";
}

void SymbolRules::resolve(double zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  SymbolThemeLayer& l = *layer_;
  // No feature stands behind this context, so only properties that pass zoomResolvable may be
  // evaluated with it. That is why fill takes a callable and runs it only after the check.
  const EvalContext context(zoom, emptyMap(), u"Point", ExprValue());
  auto fill = [&](auto& slot, bool resolvable, auto value) {
    if (resolvable) {
      slot = value();
    } else {
      // An empty slot is what sends the accessors to per-label evaluation.
      slot.reset();
    }
  };
  // Only the deciding property is tested: when textOverlap is set, a data-driven textAllowOverlap
  // does not keep the slot empty.
  fill(textOverlap_, l.textOverlap ? zoomResolvable(*l.textOverlap) : zoomResolvable(l.textAllowOverlap),
       [&] { return overlapOf(l.textOverlap ? &*l.textOverlap : nullptr, l.textAllowOverlap, context); });
  fill(iconOverlap_, l.iconOverlap ? zoomResolvable(*l.iconOverlap) : zoomResolvable(l.iconAllowOverlap),
       [&] { return overlapOf(l.iconOverlap ? &*l.iconOverlap : nullptr, l.iconAllowOverlap, context); });
  fill(textIgnore_, zoomResolvable(l.textIgnorePlacement), [&] { return l.textIgnorePlacement.eval(context); });
  fill(iconIgnore_, zoomResolvable(l.iconIgnorePlacement), [&] { return l.iconIgnorePlacement.eval(context); });
  fill(textOptional_, zoomResolvable(l.textOptional), [&] { return l.textOptional.eval(context); });
  fill(iconOptional_, zoomResolvable(l.iconOptional), [&] { return l.iconOptional.eval(context); });
  fill(avoidEdges_, zoomResolvable(l.avoidEdges), [&] { return l.avoidEdges.eval(context); });
  fill(iconTextFit_, zoomResolvable(l.iconTextFit), [&] { return l.iconTextFit.eval(context); });
  fill(justify_, zoomResolvable(l.textJustify), [&] { return l.textJustify.eval(context); });
  fill(baseJustify_, zoomResolvable(l.textJustify), [&] { return baseJustifyOf(l.textJustify.eval(context)); });
  fill(iconPadding_, zoomResolvable(l.iconPadding), [&] { return insetsOf(l.iconPadding.eval(context)); });
  // The slot holds only whether the list moves anything. The offset itself can differ between
  // labels at one zoom, because it may be turned by the placed label's rotation.
  fill(textTranslationMoves_, zoomResolvable(l.textTranslate),
       [&] { return translationMoves(l.textTranslate.eval(context)); });
  fill(iconTranslationMoves_, zoomResolvable(l.iconTranslate),
       [&] { return translationMoves(l.iconTranslate.eval(context)); });
  // The two angle slots are filled or emptied together, since pointTextAngle uses them only as a
  // pair.
  const bool angleResolvable = zoomResolvable(l.textRotate) && zoomResolvable(l.textRotationAlignment);
  fill(textAngle_, angleResolvable, [&] { return l.textRotate.eval(context) * std::numbers::pi / 180; });
  fill(mapAlignment_, angleResolvable, [&] { return l.textRotationAlignment.eval(context) == u"map"; });
  // This has to follow the four slots it reads. In this condition an optional tests for presence,
  // not for its value, so an ignore flag resolved to false still counts as resolved.
  const bool orderResolvable =
      zoomResolvable(l.zOrder) && textOverlap_ && iconOverlap_ && textIgnore_ && iconIgnore_;
  fill(zOrder_, orderResolvable,
       [&] { return zOrderFor(l.zOrder.eval(context), *textOverlap_, *iconOverlap_, *textIgnore_, *iconIgnore_); });
}

// The order of the tests matters. A sort key that is not constant wins over every mode but
// "viewport-y", even over "source". After that, "source" gives no ordering, and the rest sort by
// screen y only if text or icon may overlap or is ignored by placement; "viewport-y" with neither
// gives none.
ZOrder SymbolRules::zOrderFor(const std::u16string& mode, Overlap text, Overlap icon, bool textIgnore,
                              bool iconIgnore) const {
  if (mode != u"viewport-y" && !layer_->sortKey.isConstant()) return ZOrder::sortKey;
  if (mode == u"source") return ZOrder::none;
  if (text != Overlap::never || icon != Overlap::never) return ZOrder::screenY;
  if (textIgnore || iconIgnore) return ZOrder::screenY;
  return ZOrder::none;
}

Overlap SymbolRules::textOverlap(const EvalContext& context) {
  if (textOverlap_) return *textOverlap_;
  return overlapOf(layer_->textOverlap ? &*layer_->textOverlap : nullptr, layer_->textAllowOverlap, context);
}

Overlap SymbolRules::iconOverlap(const EvalContext& context) {
  if (iconOverlap_) return *iconOverlap_;
  return overlapOf(layer_->iconOverlap ? &*layer_->iconOverlap : nullptr, layer_->iconAllowOverlap, context);
}

bool SymbolRules::textIgnore(const EvalContext& context) {
  return textIgnore_ ? *textIgnore_ : layer_->textIgnorePlacement.eval(context);
}

bool SymbolRules::iconIgnore(const EvalContext& context) {
  return iconIgnore_ ? *iconIgnore_ : layer_->iconIgnorePlacement.eval(context);
}

bool SymbolRules::textOptional(const EvalContext& context) {
  return textOptional_ ? *textOptional_ : layer_->textOptional.eval(context);
}

bool SymbolRules::iconOptional(const EvalContext& context) {
  return iconOptional_ ? *iconOptional_ : layer_->iconOptional.eval(context);
}

bool SymbolRules::avoidEdges(const EvalContext& context) {
  return avoidEdges_ ? *avoidEdges_ : layer_->avoidEdges.eval(context);
}

std::u16string SymbolRules::iconTextFit(const EvalContext& context) {
  return iconTextFit_ ? *iconTextFit_ : layer_->iconTextFit.eval(context);
}

std::u16string SymbolRules::justify(const EvalContext& context) {
  return justify_ ? *justify_ : layer_->textJustify.eval(context);
}

std::u16string SymbolRules::baseJustify(const EvalContext& context) {
  return baseJustify_ ? *baseJustify_ : baseJustifyOf(layer_->textJustify.eval(context));
}

Insets SymbolRules::iconPadding(const EvalContext& context) {
  return iconPadding_ ? *iconPadding_ : insetsOf(layer_->iconPadding.eval(context));
}

QPointF SymbolRules::textTranslation(const EvalContext& context, const PlacedSymbol& placed) {
  // Only a slot holding false ends here; an empty slot or true needs the full evaluation with this
  // label.
  if (textTranslationMoves_ && !*textTranslationMoves_) return {};
  return translationOf(layer_->textTranslate, layer_->textTranslateAnchor, context, placed);
}

QPointF SymbolRules::iconTranslation(const EvalContext& context, const PlacedSymbol& placed) {
  if (iconTranslationMoves_ && !*iconTranslationMoves_) return {};
  return translationOf(layer_->iconTranslate, layer_->iconTranslateAnchor, context, placed);
}

double SymbolRules::pointTextAngle(const EvalContext& context, const PlacedSymbol& placed) {
  double angle;
  bool map;
  if (textAngle_ && mapAlignment_) {
    angle = *textAngle_;
    map = *mapAlignment_;
  } else {
    angle = layer_->textRotate.eval(context) * std::numbers::pi / 180;
    map = layer_->textRotationAlignment.eval(context) == u"map";
  }
  // Map alignment adds the style rotation to the label's screen angle: a textRotate of 90 with a
  // placed angle of pi/4 gives 3pi/4.
  return map ? angle + placed.angle : angle;
}

double SymbolRules::zOrderKey(const EvalContext& context, const PlacedSymbol& placed) {
  // When the mode is not resolved, the accessors still use whichever of their own slots are
  // filled, so only the data-driven parts are evaluated again.
  const ZOrder mode = zOrder_ ? *zOrder_
                              : zOrderFor(layer_->zOrder.eval(context), textOverlap(context), iconOverlap(context),
                                          textIgnore(context), iconIgnore(context));
  switch (mode) {
    case ZOrder::sortKey:
      return placed.instance ? placed.instance->sortKey : 0;
    case ZOrder::screenY:
      return placed.position.y();
    case ZOrder::none:
      return 0;
  }
  return 0;
}

SymbolRules& SymbolRulesCache::of(SymbolThemeLayer& layer, double zoom) {
  // The bare memo pointer is used only when serial and zoom both match, which skips the table
  // lookup for a run of labels from one layer.
  if (memo_ && memoSerial_ == layer.identity().serial() && memoZoom_ == zoom) return *memo_;
  std::shared_ptr<SymbolRules>& slot = rules_[layer.identity()];
  if (!slot) slot = std::make_shared<SymbolRules>(layer);
  slot->resolve(zoom);
  memo_ = slot.get();
  memoSerial_ = layer.identity().serial();
  memoZoom_ = zoom;
  return *slot;
}

SymbolRules& SymbolRulesCache::rulesFor(SymbolThemeLayer& layer, int layerIndex, double zoom) {
  // A negative index has no slot and goes through the identity table.
  if (layerIndex < 0) return of(layer, zoom);
  const auto index = static_cast<std::size_t>(layerIndex);
  // Indices may come in any order; slots in between stay null until their layer is first
  // requested.
  if (slots_.size() <= index) slots_.resize(index + 1);
  std::shared_ptr<SymbolRules>& slot = slots_[index];
  if (!slot || slot->layerSerial() != layer.identity().serial()) {
    // This call creates the table entry if there is none, so the find on the next line can be
    // dereferenced. The slot then shares that same object instead of holding a second set of
    // rules.
    of(layer, zoom);
    slot = *rules_.find(layer.identity());
  }
  slot->resolve(zoom);
  // The memo has to follow every resolve. If it still said zoom 5 after the shared rules moved to
  // 6 here, a later call to of at 5 would return the rules of 6.
  memo_ = slot.get();
  memoSerial_ = layer.identity().serial();
  memoZoom_ = zoom;
  return *slot;
}

// Lists are compared by value in a linear search, and a full store drops its oldest insertion,
// however recently it was used. The insets are returned by value, so later evictions do not affect
// the caller.
Insets SymbolRulesCache::padding(const std::vector<double>& list) {
  for (const auto& [key, insets] : paddings_) {
    if (key == list) return insets;
  }
  // A few distinct lists per style; an unbounded data-driven padding would
  // only ever refill these slots.
  if (paddings_.size() >= 8) paddings_.erase(paddings_.begin());
  paddings_.emplace_back(list, insetsOf(list));
  return paddings_.back().second;
}

}  // namespace tilevane::labels
