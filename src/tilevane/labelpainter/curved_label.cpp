/*
 * Turns a label anchored on a line into something drawable, with each text cluster set along the
 * path at its own angle. run maps the text's width onto path distances, picks the reading
 * direction, places the clusters and then tests their boxes against the collision index. Lines
 * that bend too sharply lose the text and may keep the icon; text that cannot follow the path is
 * drawn straight in permissive frames and rejected otherwise. Nearly straight text becomes a
 * single rotated label. The reading direction goes through the placement's memory, which the
 * caller passes in.
 */
#include "tilevane/labelpainter/curved_label.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "tilevane/labelpainter/glyph_run.h"
#include "tilevane/labelpainter/label_numbers.h"

namespace tilevane::labels {

namespace {

constexpr double kPi = std::numbers::pi;
// Kept upright, a cluster may point at most this far from rightwards.
constexpr double kMaxUprightAngle = 2 * kPi / 3;
// Clusters all within this of the first's direction make a straight label.
constexpr double kStraightDeviation = 0.02;
// An incumbent label bends this much more before it loses its text, so
// labels do not flicker at the limit.
constexpr double kIncumbentTurn = 1.25;
// Curved boxes are this many text sizes high, whatever the line height.
constexpr double kCurvedBoxHeight = 1.2;

QRectF centredRect(QPointF centre, double width, double height) {
  return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

// Holds the working state for one label. It keeps references, so the label and placement must
// outlive it, and run must set centre_ before fallback draws around it.
class CurvedPreparation {
 public:
  CurvedPreparation(const CurvedLabel& label, CurvedPlacement& placement) : label_(label), placement_(placement) {}

  std::optional<DrawableSymbol> run();

 private:
  // Evaluated on first use and then kept, because run asks again for every cluster.
  bool keepUpright() {
    if (!keepUpright_) keepUpright_ = label_.layer.textKeepUpright.eval(label_.context);
    return *keepUpright_;
  }
  double textWidth() const { return label_.text.shape->width() * label_.textScale; }
  double textHeight() const { return label_.text.shape->height() * label_.textScale; }

  DrawableSymbol base() const {
    DrawableSymbol d;
    d.symbol = label_.placed;
    d.opacity = 1;
    d.zOrderKey = 0;
    return d;
  }
  DrawableSymbol straight(std::optional<DrawableIcon> icon, QRectF textBox, double angle) const {
    DrawableSymbol d = base();
    d.icon = std::move(icon);
    d.text = label_.text.shape;
    d.textBox = textBox;
    d.position = textBox.center();
    d.angle = angle;
    d.textScale = label_.textScale;
    return d;
  }
  DrawableSymbol iconOnly() const {
    DrawableSymbol d = base();
    if (label_.icon) d.icon = *label_.icon;
    d.position = label_.placed.position;
    d.textScale = 1;
    return d;
  }

  template <typename Build>
  std::optional<DrawableSymbol> placeWith(const std::vector<CollisionBox>& textBoxes, Build build);
  std::optional<DrawableSymbol> fallback();
  std::optional<DrawableSymbol> textRejected();

  const CurvedLabel& label_;
  CurvedPlacement& placement_;
  std::optional<bool> keepUpright_;
  QPointF centre_;
};

// Tests text and icon together. No outcome means nothing is drawn, an outcome without text leaves
// the icon alone, and build runs only when the text was placed. It is called before this returns,
// so callers may capture their locals by reference.
template <typename Build>
std::optional<DrawableSymbol> CurvedPreparation::placeWith(const std::vector<CollisionBox>& textBoxes, Build build) {
  std::optional<std::span<const CollisionBox>> iconBoxes;
  // Declared outside the if because the span made there points to it and is read by placeLabel
  // later.
  CollisionBox iconBox;
  if (label_.icon) {
    iconBox = paddedBox(label_.icon->collisionBox());
    iconBoxes = std::span<const CollisionBox>(&iconBox, 1);
  }
  const std::optional<PlacementOutcome> outcome =
      placeLabel(placement_.rules, label_.layer, label_.context, placement_.index,
                 std::span<const CollisionBox>(textBoxes), iconBoxes, label_.tileBounds);
  if (!outcome) return std::nullopt;
  // Recorded before the branch below, so that a dropped text is remembered as well as a placed
  // one.
  if (placement_.rememberDrops) placement_.rememberDrops(placement_.memory, *outcome, true, label_.icon != nullptr);
  if (!outcome->textPlaced) return iconOnly();
  std::optional<DrawableIcon> icon;
  if (outcome->iconPlaced && label_.icon) icon = *label_.icon;
  return build(std::move(icon));
}

std::optional<DrawableSymbol> CurvedPreparation::fallback() {
  if (!placement_.index.isPermissive()) return textRejected();
  // Frames without a placement pass keep the text, straight at its anchor,
  // without testing or remembering anything.
  const double angle = keepUpright() ? uprightAngle(placement_.memory, label_.placed.angle) : label_.placed.angle;
  std::optional<DrawableIcon> icon;
  if (label_.icon) icon = *label_.icon;
  return straight(std::move(icon), centredRect(centre_, textWidth(), textHeight()), angle);
}

// Gives up the text but still puts the icon through placement; a label without an icon disappears.
std::optional<DrawableSymbol> CurvedPreparation::textRejected() {
  if (!label_.icon) return std::nullopt;
  const CollisionBox iconBox = paddedBox(label_.icon->collisionBox());
  const std::optional<PlacementOutcome> outcome =
      placeLabel(placement_.rules, label_.layer, label_.context, placement_.index, std::span<const CollisionBox>(),
                 std::span<const CollisionBox>(&iconBox, 1), label_.tileBounds, false);
  if (!outcome) return std::nullopt;
  if (placement_.rememberDrops) placement_.rememberDrops(placement_.memory, *outcome, true, true);
  return iconOnly();
}

std::optional<DrawableSymbol> CurvedPreparation::run() {
  const TextShape& text = *label_.text.shape;
  const std::vector<TextCluster>& clusters = text.clusters();
  if (clusters.empty()) return std::nullopt;
  const PlacedSymbol& placed = label_.placed;
  centre_ = placed.position + label_.translation;
  const SymbolInstance* instance = placed.instance;
  // The negated test also turns away a NaN scale; the scale is a divisor from here on.
  if (!instance || !instance->path || !placed.transform || !(placed.transform->scale() > 0)) return fallback();
  const SymbolPath& path = *instance->path;
  const TileTransform& transform = *placed.transform;

  // Screen widths are divided by the scale to become path distances. Text 100 wide at scale 2 has
  // a half of 25, so an anchor at 40 covers 15 to 65.
  const double half = textWidth() / 2 / transform.scale();
  const double start = instance->pathDistance - half, end = instance->pathDistance + half;
  // Text may not hang over either end of the path. The negated comparisons reject NaN too.
  if (!(start >= 0) || !(end <= path.length())) return fallback();

  const QPointF from = transform.apply(path.pointAt(start)), to = transform.apply(path.pointAt(end));
  const double chord = std::hypot(to.x() - from.x(), to.y() - from.y());
  // The direction is judged from the horizontal share of the line between both text ends. If these
  // coincide, as on a closed loop, there is no direction and the remembered one is kept, or
  // forwards without one.
  const bool backwards = chord > 0 ? readsBackwards(placement_.memory, (to.x() - from.x()) / chord)
                                   : placement_.memory.readsBackwards.value_or(false);
  const bool flip = keepUpright() && backwards;

  // The second offset entry counts in text sizes and moves the text across the line: 0.5 at size
  // 16 gives 8.
  const std::vector<double>& offset = label_.layer.textOffset.eval(label_.context);
  const double lineOffset = offset.size() >= 2 ? finiteOr(offset[1], 0) * label_.textSize : 0;

  // Permissive frames have no bend limit, so sharp turns never remove text there. Otherwise a
  // limit of 45 degrees becomes 56.25 for an incumbent.
  double maxTurn = std::numeric_limits<double>::infinity();
  if (!placement_.index.isPermissive()) {
    maxTurn = finiteOr(label_.layer.textMaxAngle.eval(label_.context), 45) * kPi / 180;
    if (placed.incumbent) maxTurn *= kIncumbentTurn;
  }

  // Each record points into the shape's cluster list, so the shape must stay alive while the
  // records are in use.
  std::vector<ClusterPlacement> records;
  records.reserve(clusters.size());
  double deviation = 0;
  for (const TextCluster& cluster : clusters) {
    // Flipped text is laid from the far end. With the range 15 to 65, a cluster 10 along sits at
    // 25, or at 55 when flipped, and its angle gains half a turn to match.
    const double d = cluster.centerX * label_.textScale / transform.scale();
    const double at = flip ? end - d : start + d;
    const double angle = normalizeAngle(path.angleAt(at) + transform.rotation() + (flip ? kPi : 0));
    // The difference is normalised as well: neighbours at 3.1 and -3.1 are about 0.08 apart, not
    // 6.2.
    if (!records.empty() && std::abs(normalizeAngle(angle - records.back().angle)) > maxTurn) return textRejected();
    if (keepUpright() && std::abs(angle) > kMaxUprightAngle) return fallback();
    // Measured against the first cluster, not the previous one, so that a gentle bend adds up
    // along the text.
    if (!records.empty()) deviation = std::max(deviation, std::abs(normalizeAngle(angle - records.front().angle)));
    QPointF point = transform.apply(path.pointAt(at)) + label_.translation;
    // This shifts along the text's own downward direction: at angle 0 a positive offset moves the
    // cluster straight down.
    if (lineOffset != 0) point += QPointF(-std::sin(angle) * lineOffset, std::cos(angle) * lineOffset);
    records.push_back({angle, &cluster, point, cluster.width * label_.textScale});
  }

  const double padding = finiteOr(label_.layer.textPadding.eval(label_.context), 2);
  // A line offset forces the per-cluster form even on a straight line, because the single box
  // below is centred without that offset.
  if (deviation >= kStraightDeviation || lineOffset != 0) {
    std::vector<CollisionBox> boxes;
    boxes.reserve(records.size());
    const double height = kCurvedBoxHeight * label_.textSize;
    for (const ClusterPlacement& r : records) {
      boxes.push_back(paddedBox(rotatedBounds(centredRect(r.position, r.width, height), r.position, r.angle), padding));
    }
    return placeWith(boxes, [&](std::optional<DrawableIcon> icon) {
      DrawableSymbol d = base();
      d.icon = std::move(icon);
      // Glyph indices in the curved glyphs refer to the shape's run, so the shape goes along only
      // when it has one.
      if (text.glyphRun()) d.text = label_.text.shape;
      d.position = placed.position;
      d.textScale = label_.textScale;
      d.curvedGlyphs = curvedGlyphs(records, label_.text, placement_.pieces);
      return d;
    });
  }
  // Nearly straight: one box, flipped whenever it reads backwards.
  const double angle = orientAngle(backwards, placed.angle);
  // The drawn box stays unrotated because its angle travels with it; only the collision box takes
  // the rotated bounds.
  const QRectF box = centredRect(centre_, textWidth(), textHeight());
  return placeWith({paddedBox(rotatedBounds(box, centre_, angle), padding)},
                   [&](std::optional<DrawableIcon> icon) { return straight(std::move(icon), box, angle); });
}

}  // namespace

// Brings an angle into the range above -pi up to and including pi: 3pi/2 becomes -pi/2. remainder
// can return -pi itself, which is moved to pi so that a half turn has one form.
double normalizeAngle(double angle) {
  double r = std::remainder(angle, 2 * kPi);
  if (r <= -kPi) r += 2 * kPi;
  return r;
}

double orientAngle(bool flip, double angle) {
  const double a = normalizeAngle(angle);
  return flip ? normalizeAngle(a + kPi) : a;
}

// The cosine is the horizontal share of the direction, the same measure run takes from its chord.
double uprightAngle(SittingPlacement& memory, double angle) {
  return orientAngle(readsBackwards(memory, std::cos(angle)), angle);
}

std::optional<DrawableSymbol> prepareCurved(const CurvedLabel& label, CurvedPlacement& placement) {
  if (!label.text.shape) return std::nullopt;
  return CurvedPreparation(label, placement).run();
}

// Cluster glyphs come from the shape's run by index when there is one, and otherwise from the
// piece cache if a paragraph is given. With neither, the entry still carries position and angle,
// so the result has one entry per placement.
std::vector<CurvedGlyph> curvedGlyphs(const std::vector<ClusterPlacement>& placements, const CurvedText& text,
                                      GlyphTextCache* pieces) {
  const GlyphRun* run = text.shape ? text.shape->glyphRun() : nullptr;
  std::vector<CurvedGlyph> out;
  out.reserve(placements.size());
  for (const ClusterPlacement& p : placements) {
    CurvedGlyph g;
    g.position = p.position;
    g.angle = p.angle;
    if (run && p.cluster->glyphIndex) {
      const auto index = static_cast<std::size_t>(*p.cluster->glyphIndex);
      g.glyphIndex = p.cluster->glyphIndex;
      // An index beyond the run's glyph list is passed on, but its size stays at the default.
      if (index < run->glyphs().glyphs.size()) {
        const SdfGlyph& glyph = *run->glyphs().glyphs[index];
        g.size = QSizeF(glyph.bitmapWidth() * 2 * kGlyphToLayout, glyph.bitmapHeight() * 2 * kGlyphToLayout);
      }
    } else if (text.paragraph && pieces) {
      g.glyph = pieces->piece(*p.cluster, *text.paragraph, text.styleKey);
      g.size = g.glyph->size();
    }
    out.push_back(std::move(g));
  }
  return out;
}

// Labels without a path or transform count as fitting. Otherwise the wider of text and icon must
// lie within the path: 100 wide at scale 2 needs 25 on each side, so an anchor at distance 20
// fails.
bool fitsLine(const PlacedSymbol& placed, const TextShape* text, const DrawableIcon* icon, double textScale) {
  if (!placed.instance || !placed.instance->path || !placed.transform) return true;
  const double length = std::max(text ? text->width() * textScale : 0, icon ? icon->rect.width() : 0);
  const double half = length / 2 / placed.transform->scale();
  const double d = placed.instance->pathDistance;
  return d - half >= 0 && d + half <= placed.instance->path->length();
}

}  // namespace tilevane::labels
