/*
 * Walks the theme's symbol layers in order and turns their features into label candidates in
 * display-tile pixels. For each feature it evaluates text and icon once into a prototype, finds
 * anchors by placement and geometry type, and copies the prototype for each anchor that lies in
 * the window. The walk can stop between features: SymbolLayoutSteps holds the layer, the feature
 * and the symbols so far, and the next call goes on from there.
 */
#include "tilevane/label/symbol_layouter.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "tilevane/core/timeline.h"
#include "tilevane/render/tile/matched_features.h"
#include "tilevane/style/label_case.h"

namespace tilevane::labels {

namespace {

// The candidate window: anchors must lie in [-0.5, 256.5) on both axes.
constexpr double kWindowMin = -0.5;
// The window reaches half a pixel past the tile on both sides, so an anchor close to an edge falls
// into two tiles: x = 256.2 here is 0.2 in the tile to the right.
constexpr double kWindowMax = 256.5;
// Measured in display pixels, after the transform, so the same line may be too short at one zoom
// and long enough at the next.
constexpr double kMinLineLength = 1;
// A spacing below one pixel would put millions of anchors on a long line.
constexpr double kMinSpacing = 1;
// Anchors are kept by the candidate step; the stretch walked is widened a
// little so that rounding never loses one on the window's edge.
constexpr double kWindowSlack = 1;

// Source tile units to display-tile pixels. One scale serves both axes, so angles and the middle
// of a line survive the transform.
struct SourceTransform {
  double scale, tx, ty;
  QPointF apply(double u, double v) const { return {u * scale + tx, v * scale + ty}; }
};

// Each of these is a single UTF-16 unit and none is a surrogate, so trimming unit by unit cannot
// split a character pair.
bool isWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::u16string trimmed(const std::u16string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isWhiteSpace(text[begin])) ++begin;
  while (end > begin && isWhiteSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Everything one feature's candidates share.
struct FeatureCandidate {
  // Both pointers are borrowed: the prototype lives for one feature's turn of the loop in
  // layoutLayer.
  const SymbolInstance* prototype;
  std::vector<SymbolInstance>* out;

  void add(QPointF anchor, double angle, bool alongLine, const std::shared_ptr<const SymbolPath>& path,
           double pathDistance, int anchorIndex) const {
    // NaN fails both comparisons and is dropped with the rest.
    if (!(anchor.x() >= kWindowMin && anchor.x() < kWindowMax && anchor.y() >= kWindowMin &&
          anchor.y() < kWindowMax)) {
      return;
    }
    // Copied only after the window test, so dropped anchors cost nothing. The prototype lies
    // outside `out`, so growth of the vector cannot move it during the copy.
    SymbolInstance& s = out->emplace_back(*prototype);
    s.anchor = anchor;
    s.angle = angle;
    s.alongLine = alongLine;
    s.path = path;
    s.pathDistance = pathDistance;
    s.anchorIndex = anchorIndex;
  }
};

// Point at half the length of a line, found by measuring the whole and then walking again up to
// the half. For (0,0), (6,0), (6,2) the half is 4, which gives (4,0). A part with one point or no
// length yields its first point; the part must not be empty.
QPointF midpoint(std::span<const float> part) {
  const std::size_t n = part.size() / 2;
  double total = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    total += std::hypot(double(part[2 * i + 2]) - part[2 * i], double(part[2 * i + 3]) - part[2 * i + 1]);
  }
  const double half = total / 2;
  double before = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double x0 = part[2 * i], y0 = part[2 * i + 1], x1 = part[2 * i + 2], y1 = part[2 * i + 3];
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Without the length test, repeated points at the start of a part of zero length would divide
    // by zero.
    if (before + length >= half && length > 0) {
      const double t = (half - before) / length;
      return {x0 + t * (x1 - x0), y0 + t * (y1 - y0)};
    }
    before += length;
  }
  return {part[0], part[1]};
}

// Area-weighted centre by the shoelace sums. `area` is twice the signed area, hence the divisor 3
// rather than 6, and its sign cancels, so ring direction does not matter. A square of side 2 at
// the origin sums to area 8 and sx 24, giving x = 1. The ring must not be empty.
QPointF centroid(std::span<const float> ring) {
  const std::size_t n = ring.size() / 2;
  double area = 0, sx = 0, sy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Wraps to the first point, so an open ring is closed here; a ring that already repeats its
    // first point only adds a zero term.
    const std::size_t j = (i + 1) % n;
    const double xi = ring[2 * i], yi = ring[2 * i + 1], xj = ring[2 * j], yj = ring[2 * j + 1];
    const double c = xi * yj - xj * yi;
    area += c;
    sx += (xi + xj) * c;
    sy += (yi + yj) * c;
  }
  // A ring collapsed to a line or point has no usable area and falls back to its first point.
  if (std::abs(area) >= 1e-7) return {sx / (3 * area), sy / (3 * area)};
  return {ring[0], ring[1]};
}

// The parameters [t0, t1] of the segment's stretch inside the window (with
// its edges), or none when it misses the window.
std::optional<std::pair<double, double>> windowStretch(double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  // One entry per window edge: left, right, top, bottom. A negative p means the segment enters
  // through that edge and can raise t0; a positive p means it leaves and can lower t1. From x =
  // -100 to 400 at y = 10 the result is t0 = 0.199 and t1 = 0.713.
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - kWindowMin, kWindowMax - x0, y0 - kWindowMin, kWindowMax - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment never crosses it, so it is either wholly outside or not
    // limited by it, and there is nothing to divide by.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
  }
  // Leaving before entering means the segment passes a corner of the window without touching it.
  if (!(t0 <= t1)) return std::nullopt;
  return std::pair{t0, t1};
}

// Anchors along one line part at half + k × spacing; a single anchor at half
// when `spacing` is infinite, not a number, not positive or longer than the
// part.
void placeAlongLine(std::span<const float> part, const SourceTransform& transform, double spacing,
                    const FeatureCandidate& candidate, int anchorIndex) {
  const std::size_t n = part.size() / 2;
  if (n < 2) return;
  std::vector<float> points(2 * n);
  std::vector<float> distances(n);
  double total = 0;
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (std::size_t i = 0; i < n; ++i) {
    // Lengths are measured between the rounded float points, so the distances fit the path that is
    // stored. The running total stays in double to keep rounding from piling up.
    const QPointF p = transform.apply(part[2 * i], part[2 * i + 1]);
    points[2 * i] = static_cast<float>(p.x());
    points[2 * i + 1] = static_cast<float>(p.y());
    if (i > 0) {
      total += std::hypot(double(points[2 * i]) - points[2 * i - 2], double(points[2 * i + 1]) - points[2 * i - 1]);
    }
    distances[i] = static_cast<float>(total);
    minX = std::min(minX, points[2 * i]);
    maxX = std::max(maxX, points[2 * i]);
    minY = std::min(minY, points[2 * i + 1]);
    maxY = std::max(maxY, points[2 * i + 1]);
  }
  // A non-finite length fails this test too.
  if (!(total >= kMinLineLength)) return;
  // The bounding box rules out far lines before a path is allocated.
  if (maxX < kWindowMin || minX >= kWindowMax || maxY < kWindowMin || minY >= kWindowMax) return;
  // Empties `points` and `distances`; from here on read them through the path.
  auto path = std::make_shared<const SymbolPath>(std::move(points), std::move(distances));
  // Anchors are read back from the stored 32-bit path.
  const double half = path->length() / 2;
  // The negated test also catches NaN. If the middle lies outside the window, add() drops it and
  // this part gives the tile no candidate.
  if (!(spacing > 0) || std::isinf(spacing) || spacing > path->length()) {
    candidate.add(path->pointAt(half), path->angleAt(half), true, path, half, anchorIndex);
    return;
  }
  spacing = std::max(spacing, kMinSpacing);
  const auto& pts = path->points();
  const auto& dist = path->distances();
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const double d0 = dist[j], d1 = dist[j + 1];
    // Repeated points make segments of no length, which would divide by zero below.
    if (!(d1 > d0)) continue;
    const double x0 = pts[2 * j], y0 = pts[2 * j + 1], x1 = pts[2 * j + 2], y1 = pts[2 * j + 3];
    if ((x0 < kWindowMin && x1 < kWindowMin) || (x0 >= kWindowMax && x1 >= kWindowMax) ||
        (y0 < kWindowMin && y1 < kWindowMin) || (y0 >= kWindowMax && y1 >= kWindowMax)) {
      continue;
    }
    // Only the stretch of the segment inside the window can hold anchors the
    // candidate step keeps; walking the rest of a long segment would try an
    // anchor every `spacing` pixels along it.
    const auto inside = windowStretch(x0, y0, x1, y1);
    if (!inside) continue;
    // Window parameters become distances along the path, widened by the slack but kept within the
    // segment's own range. As d must stay below `to`, an anchor exactly on a vertex belongs to the
    // segment that starts there and is not added twice.
    const double from = std::max(d0, d0 + inside->first * (d1 - d0) - kWindowSlack);
    const double to = std::min(d1, d0 + inside->second * (d1 - d0) + kWindowSlack);
    // First anchor at or after `from`. For a part 300 long inside the window with spacing 100,
    // half is 150 and k starts at -1, giving anchors at 50, 150 and 250.
    double k = std::ceil((from - half) / spacing);
    double d = half + k * spacing;
    if (d >= to) continue;
    const double angle = std::atan2(y1 - y0, x1 - x0);
    while (d < to) {
      const double t = std::clamp((d - d0) / (d1 - d0), 0.0, 1.0);
      candidate.add({x0 + t * (x1 - x0), y0 + t * (y1 - y0)}, angle, true, path, d, anchorIndex);
      k += 1;
      // Recomputed from k instead of adding the spacing, so rounding does not build up and
      // positions do not depend on where the walk began.
      d = half + k * spacing;
    }
  }
}

// Clears the lowest bit of the size, so a stray last float is left out and callers see whole x, y
// pairs.
std::span<const float> partOf(const GeometryParts& parts, std::size_t i) {
  const auto& p = parts[i];
  return std::span<const float>(p.data(), p.size() & ~std::size_t{1});
}

// Lays out the layer's features from `next` on, appending to `out`. When
// `stop` says so (asked before each feature once one has been laid out in
// this step, see SymbolLayouter::layoutSome) it leaves `next` at the first
// feature not laid out and returns false.
bool layoutLayer(const DisplayTileData& tileData, SymbolThemeLayer& layer, const std::shared_ptr<SymbolThemeLayer>& owner,
                 int layerIndex, double zoom, std::vector<SymbolInstance>& out, std::size_t& next,
                 const std::function<bool()>& stop, bool& progressed) {
  // The source and source layer names are dereferenced unchecked; layoutSome skips layers without
  // them.
  auto prepared = tileData.sources.find(*layer.source);
  if (prepared == tileData.sources.end() || !prepared->second) return true;
  const PreparedTile& tile = *prepared->second;
  const PreparedSourceLayer* sourceLayer = tile.layer(*layer.sourceLayer);
  if (!sourceLayer) return true;
  // Prepared tiles serve their own key or a shallower one.
  if (tile.key.z() > tileData.key.z() || tile.key.z() < 0) return true;

  const TileFraction fraction = tileData.key.fractionOf(tile.key);
  const double extent = sourceLayer->extent();
  // Maps the part of the source tile under the display tile to 0..256. With extent 4096, size 0.25
  // and left 0.5, the scale is 0.25 and tx is -512, so u = 2048 lands on 0 and u = 3072 on 256.
  const SourceTransform transform{256 / (extent * fraction.size), -fraction.left * 256 / fraction.size,
                                  -fraction.top * 256 / fraction.size};
  // The window taken back to source units, so that a feature's bounds can be tested without
  // transforming its points.
  const double minU = (kWindowMin - transform.tx) / transform.scale;
  const double maxU = (kWindowMax - transform.tx) / transform.scale;
  const double minV = (kWindowMin - transform.ty) / transform.scale;
  const double maxV = (kWindowMax - transform.ty) / transform.scale;

  // When there is a matched list, the filter is not run again below. Indexes then count within
  // that list, and so do the resume position and featureIndex.
  const FeatureListPtr matched = MatchedFeatures::of(layer, *sourceLayer, tile.key);
  const bool filtered = matched != nullptr;
  const std::size_t count = filtered ? matched->features.size() : sourceLayer->features().size();
  for (std::size_t index = next; index < count; ++index) {
    if (progressed && stop && stop()) {
      next = index;
      return false;
    }
    // Set before the bounds and filter tests, so skipped features count as progress too. The flag
    // is shared by all layers of one call, so a `stop` that is always true still lets each call
    // move on.
    progressed = true;
    const PreparedFeature& feature = filtered ? *matched->features[index] : sourceLayer->features()[index];
    if (feature.maxX < minU || feature.minX > maxU || feature.maxY < minV || feature.minY > maxV) continue;

    SymbolInstance prototype;
    prototype.geometryType = geometryTypeName(feature.type);
    // Needed before the context is built, since the filter and the other expressions may read the
    // geometry.
    if (layer.readsGeometry) prototype.geometry = featureGeometry(tile.key, *sourceLayer, feature);
    const EvalContext context =
        prototype.geometry
            ? EvalContext(FeatureEvalContext(zoom, feature.properties, prototype.geometryType, feature.id,
                                             prototype.geometry, std::nullopt))
            : EvalContext(zoom, feature.properties, prototype.geometryType, feature.id);
    if (!filtered && !layer.matches(context)) continue;

    std::u16string text = trimmed(layer.textField.eval(context));
    if (!text.empty()) {
      const std::u16string& transformName = layer.textTransform.eval(context);
      if (transformName == u"uppercase") {
        text = upperCaseLabel(text);
      } else if (transformName == u"lowercase") {
        text = lowerCaseText(text);
      }
    }
    std::optional<std::u16string> icon;
    if (layer.iconImage) {
      std::u16string name = layer.iconImage->eval(context);
      if (!name.empty()) icon = std::move(name);
    }
    // An icon alone is enough for a candidate; a text of white space only has been trimmed to
    // empty by now.
    if (text.empty() && !icon) continue;

    const std::u16string placement = layer.placement.eval(context);
    prototype.layer = owner;
    prototype.layerIndex = layerIndex;
    prototype.text = std::move(text);
    prototype.icon = std::move(icon);
    prototype.sortKey = layer.sortKey.eval(context);
    prototype.properties = feature.properties;
    prototype.featureId = feature.id;
    prototype.sourceKey = tile.key;
    prototype.featureIndex = static_cast<int>(index);
    const FeatureCandidate candidate{&prototype, &out};

    static const GeometryParts kNoParts;
    const GeometryParts& parts = feature.parts ? *feature.parts : kNoParts;
    int anchorIndex = 0;
    if (placement == u"line" || placement == u"line-center") {
      // Points have no line to follow, so they give nothing here; polygon rings are walked like
      // lines.
      if (feature.type == PreparedGeomType::point) continue;
      // Infinite spacing makes placeAlongLine put a single anchor at the middle of each part.
      const double spacing =
          placement == u"line" ? layer.spacing.eval(context) : std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < parts.size(); ++i) {
        // Counts parts, not anchors: all anchors of one part share the number, and a part that
        // yields none still uses one up.
        placeAlongLine(partOf(parts, i), transform, spacing, candidate, anchorIndex++);
      }
    } else if (feature.type == PreparedGeomType::point) {
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = partOf(parts, i);
        for (std::size_t k = 0; k + 1 < part.size(); k += 2) {
          // The number advances even when add() drops the point, so it does not depend on which
          // points fall inside the window.
          candidate.add(transform.apply(part[k], part[k + 1]), 0, false, nullptr, 0, anchorIndex++);
        }
      }
    } else if (feature.type == PreparedGeomType::line) {
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto part = partOf(parts, i);
        if (!part.empty()) {
          const QPointF m = midpoint(part);
          candidate.add(transform.apply(m.x(), m.y()), 0, false, nullptr, 0, anchorIndex);
        }
        ++anchorIndex;
      }
    } else if (!parts.empty() && !partOf(parts, 0).empty()) {
      // Only the first ring decides, so a polygon gets at most one candidate however many parts it
      // has.
      const QPointF c = centroid(partOf(parts, 0));
      candidate.add(transform.apply(c.x(), c.y()), 0, false, nullptr, 0, 0);
    }
  }
  return true;
}

}  // namespace

// For tile labels the zoom itself must lie in the layer's range. Otherwise the range need only
// overlap the zoom level's span up to zoom + 1: a layer from 12.5 is covered at zoom 12 only in
// the second case.
bool SymbolLayouter::covers(const ThemeLayer& layer, bool tileLabels, double zoom) {
  if (tileLabels) return layer.minzoom <= zoom && zoom < layer.maxzoom;
  return layer.minzoom < zoom + 1 && zoom < layer.maxzoom;
}

// Checks type and zoom range only, so true does not promise that any candidate will come out.
bool SymbolLayouter::anySymbolLayerCovers(const Theme& theme, bool tileLabels, double zoom) {
  for (const auto& layer : theme.layers()) {
    if (layer->type() == ThemeLayerType::symbol && covers(*layer, tileLabels, zoom)) return true;
  }
  return false;
}

std::vector<SymbolInstance> SymbolLayouter::layout(const DisplayTileData& tileData, bool tileLabels,
                                                   const Theme& theme, double zoom) {
  SymbolLayoutSteps steps;
  // With an empty `stop` the walk cannot break off, so the result needs no check.
  layoutSome(tileData, tileLabels, theme, zoom, steps, {});
  return std::move(steps.symbols);
}

// Returns false when stopped early; call again with the same tile data, theme, zoom and `steps` to
// go on. The symbols are complete only after true.
bool SymbolLayouter::layoutSome(const DisplayTileData& tileData, bool tileLabels, const Theme& theme, double zoom,
                                SymbolLayoutSteps& steps, const std::function<bool()>& stop) {
  const TimelineSection section("VT label layout");
  const auto& layers = theme.layers();
  bool progressed = false;
  // The feature index restarts with each new layer. An early return skips this step, so `steps`
  // still points at the feature to resume with.
  for (; steps.layer < layers.size(); ++steps.layer, steps.feature = 0) {
    auto* symbol = layers[steps.layer]->as<SymbolThemeLayer>();
    if (!symbol || !covers(*symbol, tileLabels, zoom) || !symbol->source || !symbol->sourceLayer) continue;
    // This shared pointer shares ownership with the theme's own entry while pointing at the symbol
    // layer, so candidates keep the layer alive.
    if (!layoutLayer(tileData, *symbol, std::shared_ptr<SymbolThemeLayer>(layers[steps.layer], symbol),
                     static_cast<int>(steps.layer), zoom, steps.symbols, steps.feature, stop, progressed)) {
      return false;
    }
  }
  return true;
}

}  // namespace tilevane::labels
