// One candidate of a frame made drawable, or refused: style evaluated at the
// placement zoom, text laid out, icon looked up and sized, anchors, offsets,
// translations and rotations applied, repeats of a line label suppressed,
// collision boxes placed. Style numbers that are not finite take their
// defaults or drop their part before they reach layout or drawing.
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "tilevane/label/icon_fit.h"
#include "tilevane/label/label_placement.h"
#include "tilevane/labelpainter/curved_label.h"
#include "tilevane/labelpainter/label_numbers.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/style/sprite_atlas.h"

namespace tilevane::labels {

namespace {

// The text realigned for `justify`: laid-out text has its justified forms;
// measured text (the label worker's) is one line and stays as it is.
TextShapePtr justifiedText(const TextShapePtr& text, std::u16string_view justify) {
  // The worker's texts are not LaidOutText, so the cast gives null and they pass through
  // unchanged, as does a null `text`.
  if (const auto* laid = dynamic_cast<const LaidOutText*>(text.get())) return laid->justified(justify);
  return text;
}

// The first two values of an offset list times `factor` (missing or not
// finite: 0).
QPointF offsetOf(const std::vector<double>& list, double factor) {
  // `factor` is the icon size for icon offsets and the text size for text offsets: {1, -0.5} at
  // text size 16 gives (16, -8).
  const double x = !list.empty() ? finiteOr(list[0] * factor, 0) : 0;
  const double y = list.size() >= 2 ? finiteOr(list[1] * factor, 0) : 0;
  return {x, y};
}

}  // namespace

// Compares the candidate with the anchors already recorded under the same source, source layer and
// text. One within `radius` that also lies roughly on the same straight line, give or take `band`,
// suppresses it. A radius that is zero, negative or not finite suppresses nothing.
bool LabelPainter::repeatSuppressed(const RepeatKey& key, const PlacedSymbol& placed, double radius,
                                    double band) const {
  const auto it = repeatAnchors_.find(key);
  if (it == repeatAnchors_.end() || !(radius > 0) || !std::isfinite(radius)) return false;
  const SymbolPath* path = placed.instance->path.get();
  const double cb = std::cos(placed.angle), sb = std::sin(placed.angle);
  for (const RepeatAnchor& anchor : it->second) {
    // Labels along one path are not repeats of each other here; without this line a long road
    // could keep just one of its labels within the radius.
    if (path && anchor.path == path) continue;
    const double dx = placed.position.x() - anchor.point.x(), dy = placed.position.y() - anchor.point.y();
    if (std::hypot(dx, dy) >= radius) continue;
    // `e` is the candidate's distance from the line through the recorded anchor, `f` the anchor's
    // distance from the candidate's line. With a horizontal anchor and (dx, dy) = (50, 8), `e` is
    // 8 and a band of 20 suppresses. With (50, 40) and a candidate at 90 degrees, `e` is 40 and
    // `f` is 50, so a crossing street keeps its name.
    const double e = std::abs(anchor.sin * dx - anchor.cos * dy);
    const double f = std::abs(dx * sb - dy * cb);
    if (std::min(e, f) <= band) return true;
  }
  return false;
}

// draw() sorts by this key, and a NaN among the keys would break the ordering the sort relies on,
// hence the 0.
void LabelPainter::ordered(DrawableSymbol& drawable, SymbolRules& rules, const EvalContext& context) const {
  drawable.zOrderKey = finiteOr(rules.zOrderKey(context, drawable.symbol), 0);
}

// Runs the cheap refusals first and claims room in `index` last, so a candidate refused on the way
// takes no space from others. During a pass collisions decide; with a permissive index, between
// passes, the drops remembered in `memory` do.
std::optional<DrawableSymbol> LabelPainter::prepare(const PlacedSymbol& placed, CollisionIndex& index,
                                                    const std::shared_ptr<const SpriteAtlas>& sprites, QSizeF size,
                                                    double evalZoom, double gateZoom, bool gateByZoom) {
  const QPointF position = placed.position;
  // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison, is
  // refused too. On a canvas 800 wide, x = 950 still passes and 951 does not.
  if (!(position.x() >= -kCullMargin && position.y() >= -kCullMargin &&
        position.x() <= size.width() + kCullMargin && position.y() <= size.height() + kCullMargin)) {
    return std::nullopt;
  }
  const SymbolInstance& symbol = *placed.instance;
  SymbolThemeLayer& layer = *symbol.layer;
  // The range is half open: with minzoom 10 and maxzoom 14 the layer shows at 10 and no longer at
  // 14.
  if (gateByZoom && !(gateZoom >= layer.minzoom && gateZoom < layer.maxzoom)) return std::nullopt;
  // A reference, not a copy: the drops and the anchor written through it further down are what
  // later frames read.
  SittingPlacement& memory = memory_.sitting(placed.id);
  const EvalContext context = symbol.evalContext(evalZoom);
  SymbolRules& rules = rules_.rulesFor(layer, symbol.layerIndex, evalZoom);
  const bool pass = !index.isPermissive();
  // Needed before the text step, because an icon fitted around its text needs the text's size even
  // when the text itself will not be drawn.
  const bool fitFlag = symbol.icon && sprites && rules.iconTextFit(context) != u"none";

  // Text.
  TextShapePtr text;
  bool textDrawable = false;
  double textSize = 16, scale = 1;
  // Between passes a dropped text is not even laid out, unless an icon is fitted to it. A pass
  // ignores the old drop and gives the text a new chance.
  if (!symbol.text.empty() && !(!pass && memory.textDropped && !fitFlag)) {
    // `text` and `textDrawable` differ on purpose: a fully transparent or dropped text may still
    // be laid out to size its icon. The reverse cannot happen: after this block a drawable text is
    // never null.
    textDrawable = layer.textOpacity.eval(context) > 0 && (pass || !memory.textDropped);
    const double evaluated = textDrawable || fitFlag ? layer.textSize.eval(context) : 0;
    if (evaluated >= 1 && !std::isnan(evaluated)) {
      // Widths and heights are multiplied by `scale` from here on: size 24 gives 1.5, and size 120
      // is capped to 96 and gives 6.
      textSize = std::min(evaluated, 96.0);
      scale = textSize / 16;
      // `measured_` is set during a worker pass, which must place with the sizes the UI thread
      // measured instead of laying text out itself.
      text = measured_ ? measuredText(symbol) : layoutText(symbol, context, textSize);
      if (!text) textDrawable = false;
    } else {
      textDrawable = false;
    }
  }

  std::shared_ptr<const AnchorCandidates> anchors;
  if (textDrawable && !symbol.alongLine) anchors = variableAnchors_.of(layer, context);

  // Icon.
  std::optional<DrawableIcon> icon;
  if (!(!pass && memory.iconDropped) && symbol.icon && sprites) {
    const Sprite* sprite = (*sprites)[QString::fromStdU16String(*symbol.icon).toStdString()];
    const double iconSize = layer.iconSize.eval(context);
    const double opacity = std::clamp(finiteOr(layer.iconOpacity.eval(context), 1), 0.0, 1.0);
    // The pixel ratio is a divisor below, so it must be positive. A missing sprite or an unusable
    // size drops the icon alone; the text can still be shown.
    if (sprite && iconSize > 0 && std::isfinite(iconSize) && opacity > 0 && sprite->pixelRatio > 0) {
      DrawableIcon made;
      made.sheet = sprites;
      made.sprite = *sprite;
      made.opacity = opacity;
      made.size = iconSize;
      // Sprite pixels become screen units: 48 pixels at pixel ratio 2 and icon size 1.5 make 36.
      const double w = sprite->width / sprite->pixelRatio * iconSize, h = sprite->height / sprite->pixelRatio * iconSize;
      const QPointF offset = offsetOf(layer.iconOffset.eval(context), iconSize);
      made.position = position + finiteOr(rules.iconTranslation(context, placed));
      // The offset moves the rectangle but not `made.position`, which stays the reference point
      // when the icon is fitted to its text.
      made.rect = anchoredRect(layer.iconAnchor.eval(context), made.position + offset, w, h);
      const std::u16string& alignment = layer.iconRotationAlignment.eval(context);
      // "auto" follows the map for labels along a line and the viewport for point labels.
      const bool mapAligned = alignment == u"map" || (alignment == u"auto" && symbol.alongLine);
      double angle = finiteOr(layer.iconRotate.eval(context), 0) * std::numbers::pi / 180;
      if (mapAligned) {
        angle += finiteOr(placed.angle, 0);
        if (symbol.alongLine && layer.iconKeepUpright.eval(context) &&
            readsBackwards(memory, std::cos(placed.angle))) {
          angle += std::numbers::pi;
        }
      }
      made.angle = angle;
      if (sprite->sdf) {
        made.color = layer.iconColor.eval(context);
        made.haloColor = layer.iconHaloColor.eval(context);
        made.haloWidth = std::max(0.0, finiteOr(layer.iconHaloWidth.eval(context), 0));
        made.haloBlur = std::max(0.0, finiteOr(layer.iconHaloBlur.eval(context), 0));
      }
      made.padding = rules.iconPadding(context);
      // Finite inputs can still overflow when multiplied, so the finished rectangle is checked
      // before it can reach the collision index.
      if (std::isfinite(made.rect.left()) && std::isfinite(made.rect.top()) && std::isfinite(made.rect.width()) &&
          std::isfinite(made.rect.height())) {
        icon = std::move(made);
      }
    }
  }
  if (!textDrawable && !icon) return std::nullopt;

  // Repeats of a line label's text on other lines.
  std::optional<RepeatKey> repeatKey;
  // Repeats are judged in passes alone, so a label does not vanish between them as the map moves.
  // The source and source layer are dereferenced for the key, hence their checks.
  if (textDrawable && symbol.alongLine && pass && !placed.retained && layer.placement.eval(context) == u"line" &&
      layer.source && layer.sourceLayer) {
    repeatKey = RepeatKey{*layer.source, *layer.sourceLayer, symbol.text};
    // Half the layer's spacing: 250 gives a radius of 125. The band is one text height on screen.
    const double radius = layer.spacing.eval(context) / 2;
    if (repeatSuppressed(*repeatKey, placed, radius, text->height() * scale)) return std::nullopt;
  }

  const std::u16string fitMode = text && icon && fitFlag ? rules.iconTextFit(context) : u"";
  const bool fitActive = fitMode == u"width" || fitMode == u"height" || fitMode == u"both";
  std::optional<CollisionBox> edges;
  // Tile edges limit placement during a pass only. `edgeBox` points into this local optional, so
  // it must not be kept beyond this call; null means no limit.
  if (pass && rules.avoidEdges(context) && placed.transform) edges = paddedBox(placed.transform->tileBounds());
  const CollisionBox* edgeBox = edges ? &*edges : nullptr;
  const QPointF anchorPoint = text ? position + finiteOr(rules.textTranslation(context, placed)) : position;

  if (text && anchors) {
    std::optional<DrawableSymbol> drawable =
        prepareVariableAnchor(placed, index, context, rules, text, std::move(icon), textSize, scale,
                              finiteOr(rules.pointTextAngle(context, placed), 0),
                              fitActive ? std::optional<std::u16string>(fitMode) : std::nullopt, *anchors, anchorPoint,
                              memory, edgeBox);
    // prepareVariableAnchor() leaves the z-order key unset, so it is filled in here.
    if (drawable) ordered(*drawable, rules, context);
    return drawable;
  }

  double angle = 0;
  if (text) {
    if (!symbol.alongLine) {
      angle = finiteOr(rules.pointTextAngle(context, placed), 0);
    } else if (layer.textRotationAlignment.eval(context) != u"viewport") {
      // A fitted icon needs one straight text box, so such labels skip the curved form. Once a
      // label goes this way, a refusal by prepareCurved() is final and no straight version is
      // tried.
      if (!fitActive && textDrawable && symbol.path && placed.transform && symbol.curveSafe() &&
          std::isfinite(placed.angle)) {
        CurvedPlacement placement{rules_, index, memory,
                                  [this, &index](SittingPlacement& m, const PlacementOutcome& outcome, bool hasText,
                                                 bool hasIcon) { rememberDrops(index, m, outcome, hasText, hasIcon); },
                                  &pieces_};
        // Measured text has no paragraph, so a worker pass hands over null and an empty style key.
        // The key is a view into the text, which `text` keeps alive during the call.
        const auto* laid = dynamic_cast<const LaidOutText*>(text.get());
        const CurvedLabel label{placed,
                                layer,
                                context,
                                {text, laid ? laid->paragraph() : nullptr,
                                 laid ? std::u16string_view(laid->styleKey()) : std::u16string_view()},
                                icon ? &*icon : nullptr,
                                textSize,
                                scale,
                                anchorPoint - position,
                                edgeBox};
        std::optional<DrawableSymbol> drawable = prepareCurved(label, placement);
        if (drawable) {
          drawable->repeatKey = std::move(repeatKey);
          ordered(*drawable, rules, context);
        }
        return drawable;
      }
      angle = std::isfinite(placed.angle) ? uprightAngle(memory, placed.angle) : 0;
    }
  }

  QRectF textBox;
  if (text) {
    if (!symbol.alongLine) {
      const std::u16string& anchor = layer.textAnchor.eval(context);
      // Realigned before the box is built, since the box takes its width and height from the text
      // that will be drawn.
      text = justifiedText(text, justifyFor(layer.textJustify.eval(context), anchor));
      const QPointF point = anchorPoint + offsetOf(layer.textOffset.eval(context), textSize);
      textBox = anchoredRect(anchor, point, text->width() * scale, text->height() * scale);
    } else {
      const double w = text->width() * scale, h = text->height() * scale;
      textBox = QRectF(anchorPoint.x() - w / 2, anchorPoint.y() - h / 2, w, h);
    }
  }

  if (fitActive && icon) {
    // The text box is carried from the text's anchor point to the icon's, as the two can be
    // translated differently: with the text moved down by 10 and the icon not at all, the box
    // shifts up by 10.
    const QRectF shifted = textBox.translated(icon->position - anchorPoint);
    icon = fitIcon(*icon, fitMode, layer, context, shifted, symbol.alongLine ? angle : icon->angle, icon->position);
  }
  // Text laid out just to size the icon has done its work; kept any longer, it would claim space
  // and be drawn.
  if (!textDrawable) text = nullptr;
  if (!text && !icon) return std::nullopt;

  // Checked in passes only. An icon without text on a "line-center" layer is exempt.
  if (symbol.alongLine && pass && (text || layer.placement.eval(context) != u"line-center") &&
      !fitsLine(placed, text.get(), icon ? &*icon : nullptr, scale)) {
    return std::nullopt;
  }

  // The spans below point into these arrays, which therefore have to outlive placeLabel(). A list
  // left unset stands for a part the label does not have.
  std::array<CollisionBox, 1> textBoxes{};
  std::array<CollisionBox, 1> iconBoxes{};
  std::optional<std::span<const CollisionBox>> textList, iconList;
  if (text) {
    const double padding = finiteOr(layer.textPadding.eval(context), 2);
    // The box is turned about the anchor point and its bounds are taken: a 100 by 20 text at 90
    // degrees needs 20 by 100.
    textBoxes[0] = paddedBox(rotatedBounds(textBox, anchorPoint, angle), padding);
    textList = std::span<const CollisionBox>(textBoxes);
  }
  if (icon) {
    iconBoxes[0] = paddedBox(icon->collisionBox());
    iconList = std::span<const CollisionBox>(iconBoxes);
  }
  const auto outcome = placeLabel(rules_, layer, context, index, textList, iconList, edgeBox);
  if (!outcome) return std::nullopt;
  // Must come before the resets below, because it is told which parts were offered, not which were
  // placed.
  rememberDrops(index, memory, *outcome, text != nullptr, icon.has_value());
  if (!outcome->textPlaced) text = nullptr;
  if (!outcome->iconPlaced) icon.reset();

  DrawableSymbol drawable;
  drawable.symbol = placed;
  drawable.icon = std::move(icon);
  drawable.text = text;
  drawable.textBox = text ? textBox : QRectF();
  drawable.position = anchorPoint;
  drawable.angle = angle;
  drawable.textScale = scale;
  drawable.repeatKey = std::move(repeatKey);
  ordered(drawable, rules, context);
  return drawable;
}

// Tries the text at one anchor after another and keeps the first that fits, starting with the
// remembered one so that a label does not hop about. If none is taken, an icon that is not fitted
// to the text may still stand alone.
std::optional<DrawableSymbol> LabelPainter::prepareVariableAnchor(
    const PlacedSymbol& placed, CollisionIndex& index, const EvalContext& context, SymbolRules& rules,
    const TextShapePtr& text, std::optional<DrawableIcon> icon, double textSize, double scale, double angle,
    const std::optional<std::u16string>& fitMode, const AnchorCandidates& candidates, QPointF anchorPoint,
    SittingPlacement& memory, const CollisionBox* edges) {
  SymbolThemeLayer& layer = *placed.instance->layer;
  const double padding = finiteOr(layer.textPadding.eval(context), 2);
  const Overlap textMode = rules.textOverlap(context);
  const Overlap iconMode = rules.iconOverlap(context);

  std::optional<std::size_t> preferred;
  if (memory.anchor) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].anchor == *memory.anchor) preferred = i;
    }
  }
  // Between passes, a label already handled in the current pass may use its remembered anchor and
  // no other; without one, nothing is drawn.
  const bool frozen = !index.isPermissive() && memory.lastPass == passNumber_;
  if (frozen && !preferred) return std::nullopt;
  std::vector<std::size_t> tries;
  if (preferred) tries.push_back(*preferred);
  if (!frozen) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (!preferred || i != *preferred) tries.push_back(i);
    }
  }

  for (const std::size_t i : tries) {
    const AnchorOffset& candidate = candidates[i];
    // Candidate offsets count in text sizes: 0.5 at size 16 moves the text by 8.
    const QPointF point = anchorPoint + QPointF(finiteOr(candidate.x * textSize, 0), finiteOr(candidate.y * textSize, 0));
    const QRectF textBox = anchoredRect(candidate.anchor, point, text->width() * scale, text->height() * scale);
    const std::array<CollisionBox, 1> box{paddedBox(rotatedBounds(textBox, anchorPoint, angle), padding)};
    // free() is a test ahead of the claim: a blocked anchor moves on to the next, and placeLabel()
    // is reached only when the text has room.
    if (!index.free(box, textMode, edges)) continue;
    // A copy for each try, since fitting replaces the icon; the next anchor and the icon-only case
    // below need the unfitted one.
    std::optional<DrawableIcon> taken = icon;
    if (fitMode && taken) {
      taken = fitIcon(*taken, *fitMode, layer, context, textBox.translated(taken->position - anchorPoint),
                      taken->angle, taken->position);
      if (taken) {
        const std::array<CollisionBox, 1> iconBox{paddedBox(taken->collisionBox())};
        // A fitted icon moves with the text, so another anchor may free it. An unfitted one has
        // the same box at each anchor and is left to placeLabel().
        if (!index.free(iconBox, iconMode, edges)) continue;
      }
    }
    std::array<CollisionBox, 1> iconBoxes{};
    std::optional<std::span<const CollisionBox>> iconList;
    if (taken) {
      iconBoxes[0] = paddedBox(taken->collisionBox());
      iconList = std::span<const CollisionBox>(iconBoxes);
    }
    const auto outcome = placeLabel(rules_, layer, context, index, std::span<const CollisionBox>(box), iconList, edges);
    // The text box has just tested free, so a refusal here ends the tries instead of moving to the
    // next anchor.
    if (!outcome) break;
    rememberDrops(index, memory, *outcome, true, taken.has_value());
    // Stored on success alone; the next call for this label tries it first.
    memory.anchor = candidate.anchor;
    if (!outcome->iconPlaced) taken.reset();
    DrawableSymbol drawable;
    drawable.symbol = placed;
    drawable.icon = std::move(taken);
    drawable.text = justifiedText(text, justifyFor(layer.textJustify.eval(context), candidate.anchor));
    drawable.textBox = textBox;
    drawable.position = anchorPoint;
    drawable.angle = angle;
    drawable.textScale = scale;
    return drawable;
  }

  // An icon fitted to a text has nothing to enclose without it, so it is not shown alone.
  if (icon && !fitMode) {
    const std::array<CollisionBox, 1> iconBox{paddedBox(icon->collisionBox())};
    const auto outcome = placeLabel(rules_, layer, context, index, std::span<const CollisionBox>(),
                                    std::span<const CollisionBox>(iconBox), edges, false);
    if (outcome) {
      // The text is reported as offered although its list was empty, because the label does have
      // one that found no place.
      rememberDrops(index, memory, *outcome, true, true);
      DrawableSymbol drawable;
      drawable.symbol = placed;
      drawable.icon = std::move(icon);
      drawable.position = placed.position;
      return drawable;
    }
  }
  return std::nullopt;
}

}  // namespace tilevane::labels
