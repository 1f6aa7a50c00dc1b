/*
 * Turns one line run into path or image geometry: dashes added to a path, a parallel copy of the
 * run, or image stamps along a finished path. dashRun and offsetRun map tile coordinates
 * themselves; offsetRun's result is already in display units, so it must be walked afterwards with
 * an identity transform. The start distance is what the run had covered before a clip cut, and
 * both the dash phase and the stamp phase are taken from it modulo their period.
 */
#include "tilevane/render/rasterizer/line_geometry.h"

#include <cmath>

#include "tilevane/core/modulo.h"

namespace tilevane {

namespace {

// Dashes of at least 0.01 units along a line that tile data can stretch
// far beyond the tile: past this many steps a run stays undashed rather than
// hanging the drawing thread.
constexpr std::size_t kMaxDashSteps = std::size_t{1} << 20;
}  // namespace

// Walks the run segment by segment with the pattern state (index, on, remaining) carried over
// corners, so a dash that spans a vertex stays one contour and gets a join there.
void dashRun(QPainterPath& path, std::span<const float> run, const TileTransform& t, std::span<const double> dashes,
             bool closed, double startDistance) {
  const std::size_t n = run.size() / 2;
  if (n < 2 || dashes.size() < 2) return;
  const std::size_t count = dashes.size();
  std::size_t index = 0;
  bool on = true;
  double remaining = dashes[0];
  if (startDistance > 0) {
    double period = 0;
    for (double d : dashes) period += d;
    // With an odd count, dash and gap swap roles on each pass, so the pattern repeats only after
    // two: 3, 1, 2 has period 12.
    if (count % 2 == 1) period *= 2;
    // With dashes 4, 2 and a start of 11, pos is 5; the walk takes off the 4 and ends in the gap
    // with 1 unit remaining.
    double pos = positiveModulo(startDistance, period);
    // The phase walk is bounded by one period's entries; a position that
    // rounding left at the period's end wraps at most once more.
    for (std::size_t guard = 0; pos >= dashes[index] && guard < 2 * count + 2; ++guard) {
      pos -= dashes[index];
      index = (index + 1) % count;
      on = !on;
    }
    remaining = dashes[index] - pos;
  }
  bool contourOpen = false;
  std::size_t steps = 0;
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments && steps < kMaxDashSteps; ++s) {
    const std::size_t e = (s + 1) % n;
    const double ax = t.mapX(run[2 * s]), ay = t.mapY(run[2 * s + 1]);
    const double bx = t.mapX(run[2 * e]), by = t.mapY(run[2 * e + 1]);
    const double length = std::hypot(bx - ax, by - ay);
    double along = 0;
    // A segment of zero length never enters this loop, which also keeps the divisions by length
    // below defined.
    while (along < length && ++steps < kMaxDashSteps) {
      const double step = std::min(remaining, length - along);
      if (on) {
        if (!contourOpen) {
          path.moveTo(ax + (bx - ax) * along / length, ay + (by - ay) * along / length);
          contourOpen = true;
        }
        path.lineTo(ax + (bx - ax) * (along + step) / length, ay + (by - ay) * (along + step) / length);
      }
      remaining -= step;
      // The segment ended inside the current entry: the next segment goes on with what remains of
      // it.
      if (remaining > 0) {
        along += step;
        continue;
      }
      index = (index + 1) % count;
      on = !on;
      remaining = dashes[index];
      if (!on) contourOpen = false;
      along += step;
    }
  }
}

// Shifts each segment along its normal, then joins neighbours at each vertex with either one
// mitred point or two separate ones.
std::vector<float> offsetRun(std::span<const float> run, const TileTransform& t, bool closed, double d) {
  std::vector<QPointF> points;
  points.reserve(run.size() / 2);
  for (std::size_t i = 0; i + 1 < run.size(); i += 2) {
    const QPointF p(t.mapX(run[i]), t.mapY(run[i + 1]));
    // Repeated points would give a segment of length 0 and a normal of NaN.
    if (!points.empty() && points.back().x() == p.x() && points.back().y() == p.y()) continue;
    points.push_back(p);
  }
  if (closed && points.size() > 1 && points.front() == points.back()) points.pop_back();
  std::vector<float> out;
  const std::size_t n = points.size();
  if (n < 2) return out;
  const std::size_t segments = closed ? n : n - 1;
  std::vector<QPointF> normals(segments);
  std::vector<double> lengths(segments);
  for (std::size_t s = 0; s < segments; ++s) {
    const QPointF a = points[s], b = points[(s + 1) % n];
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    lengths[s] = length;
    // For direction (1, 0) this is (0, 1), which is the right-hand side as y points down.
    normals[s] = QPointF(-dy / length, dx / length);
  }
  out.reserve(n * 4);
  auto push = [&out](QPointF p) {
    out.push_back(static_cast<float>(p.x()));
    out.push_back(static_cast<float>(p.y()));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF p = points[i];
    if (!closed && (i == 0 || i == n - 1)) {
      push(p + normals[i == 0 ? 0 : segments - 1] * d);
      continue;
    }
    const std::size_t in = i == 0 ? segments - 1 : i - 1;
    const std::size_t outSeg = i % segments;
    const QPointF a = normals[in], b = normals[outSeg];
    // Positive when the offset lies on the inner side of the turn. w is 4 cos² of half the turning
    // angle: 4 for straight on, 2 for a right angle, 0 for a full reversal.
    const double c = (a.x() * b.y() - a.y() * b.x()) * d;
    const QPointF sum = a + b;
    const double w = sum.x() * sum.x() + sum.y() * sum.y();
    bool miter;
    if (c > 0) {
      // On the inner side the mitre shortens both segments by |d| times the tangent of half the
      // turn, and must fit in the shorter one: a right angle with d = 3 needs 3 units on each.
      miter = w > 0 && std::abs(d) * std::sqrt(std::max(0.0, 4 - w)) / std::sqrt(w) <= std::min(lengths[in], lengths[outSeg]);
    } else {
      // On the outer side turns up to 120 degrees are mitred, so the corner lies at most 2|d| from
      // the vertex.
      miter = w >= 1;
    }
    if (miter) {
      push(p + sum * (2 * d / w));
    } else {
      push(p + a * d);
      push(p + b * d);
    }
  }
  return out;
}

bool stampLinePattern(Canvas& canvas, const QPainterPath& path, const QImage& image, double width, double opacity,
                      double startDistance) {
  const double iw = image.width(), ih = image.height();
  if (!(iw > 0) || !(ih > 0)) return false;
  const double l = iw * (width / ih);
  if (!(l >= 0.5) || !std::isfinite(l)) return false;
  // Distance to the first stamp's centre. With l = 16 the centres lie at 8, 24 and so on from the
  // line's start, so a run starting at 20 has its first at 4.
  const double first = positiveModulo(l / 2 - startDistance, l);
  const double k = width / ih;
  std::vector<RSTransform> transforms;
  // Walks each contour of the path by its own measured segments.
  const int elements = path.elementCount();
  int i = 0;
  while (i < elements) {
    const int begin = i;
    int end = i + 1;
    while (end < elements && !path.elementAt(end).isMoveTo()) ++end;
    double contourStart = 0;  // distance at the current segment's start
    double o = first;
    for (int s = begin; s + 1 < end; ++s) {
      const QPointF a = path.elementAt(s), b = path.elementAt(s + 1);
      const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
      if (length == 0) continue;
      const double tx = (b.x() - a.x()) / length, ty = (b.y() - a.y()) / length;
      // The next centre carries over from segment to segment, so the spacing holds around corners.
      while (o < contourStart + length) {
        const double along = o - contourStart;
        const QPointF p(a.x() + tx * along, a.y() + ty * along);
        const double angle = std::atan2(ty, tx);
        const double scos = std::cos(angle) * k, ssin = std::sin(angle) * k;
        // The translation puts the image's centre, not its corner, on p after scaling and turning.
        transforms.push_back(RSTransform{scos, ssin, p.x() - scos * iw / 2 + ssin * ih / 2,
                                         p.y() - ssin * iw / 2 - scos * ih / 2});
        o += l;
        // A path longer than any tile allows stops here rather than
        // stamping without end.
        if (transforms.size() > 100000) break;
      }
      contourStart += length;
    }
    i = end;
  }
  if (transforms.empty()) return false;
  std::vector<QRectF> sources(transforms.size(), QRectF(0, 0, iw, ih));
  std::vector<Color> colors;
  if (opacity < 1) colors.assign(transforms.size(), Color{1, 1, 1, opacity});
  Paint paint;
  paint.filterQuality = FilterQuality::medium;
  canvas.drawAtlas(image, transforms, sources, colors, BlendMode::modulate, paint);
  return true;
}

}  // namespace tilevane
