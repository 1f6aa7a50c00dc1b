#include "tilevane/render/canvas/vertices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tilevane {

namespace {

struct Corner {
  double x, y;
  // Premultiplied channels, 0..255.
  float a, r, g, b;
};

// (b − a) × (p − a): positive on the inner side of a clockwise (on screen,
// y down) triangle's edge a → b.
inline double edge(const Corner& a, const Corner& b, double px, double py) {
  return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels whose centre lies exactly on an edge belong to the triangle only
// when the edge is a top edge (horizontal, the inside below) or a left edge
// (going up): two triangles sharing an edge never both take such a pixel.
inline bool topLeft(const Corner& a, const Corner& b) {
  const double dy = b.y - a.y;
  return dy < 0 || (dy == 0 && b.x > a.x);
}

// std::floor and std::ceil for values well inside the 64-bit integers,
// without the library's care for the rest (a few instructions instead of
// dozens, twice per edge and row).
inline double floorNear(double v) {
  const auto t = static_cast<double>(static_cast<std::int64_t>(v));
  return t > v ? t - 1 : t;
}

inline double ceilNear(double v) {
  const auto t = static_cast<double>(static_cast<std::int64_t>(v));
  return t < v ? t + 1 : t;
}

// The edge function of a → b along one row of pixel centres: the row's term
// computed once, the same operations as edge() so the values are identical.
struct RowEdge {
  double rowTerm, dy, ax;

  RowEdge(const Corner& a, const Corner& b, double py) : rowTerm((b.x - a.x) * (py - a.y)), dy(b.y - a.y), ax(a.x) {}

  double at(double px) const { return rowTerm - dy * (px - ax); }

  // Narrows the pixel columns [from, to] (whole numbers) to those whose
  // centres can have a non-negative value, with a column to spare on each
  // side for rounding; `inverseDy` is 1 / dy. A bound that is not a number
  // narrows nothing; one past the other end leaves no column.
  void narrow(double inverseDy, double& from, double& to) const {
    const double crossing = ax + rowTerm * inverseDy - 0.5;  // the column where the value is 0
    if (dy > 0) {
      if (crossing < to - 1) to = floorNear(std::max(crossing, from - 2)) + 1;
    } else if (dy < 0) {
      if (crossing > from + 1) from = ceilNear(std::min(crossing, to + 2)) - 1;
    }
  }
};

// A premultiplied colour (channels 0..255, colour at most alpha) over the
// pixel d.
inline QRgb over(QRgb d, float a, float r, float g, float b) {
  if (a >= 254.5f) return qRgba(static_cast<int>(r + 0.5f), static_cast<int>(g + 0.5f), static_cast<int>(b + 0.5f), 255);
  const float keep = 1.0f - a / 255.0f;
  return qRgba(static_cast<int>(r + qRed(d) * keep + 0.5f), static_cast<int>(g + qGreen(d) * keep + 0.5f),
               static_cast<int>(b + qBlue(d) * keep + 0.5f), static_cast<int>(a + qAlpha(d) * keep + 0.5f));
}

// The target's pixels, detached once for all the triangles of a call.
struct Pixels {
  uchar* bits;
  qsizetype stride;
  QRgb* row(int y) const { return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(y) * stride); }
};

void fillTriangle(const Pixels& target, const QRect& clip, Corner v0, Corner v1, Corner v2) {
  double area = edge(v0, v1, v2.x, v2.y);
  if (!(std::abs(area) > 0)) return;  // no area, or not a number
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  const double minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
  const double minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
  // The pixels whose centres can lie inside, within the clip (compared in
  // double before any conversion, so far-off vertices cost nothing: past a
  // column or row beyond the clip they all leave nothing or everything).
  const auto nearClip = [](double v, int from, int to) { return std::clamp(v, from - 1.0, to + 1.0); };
  const double left = std::max<double>(clip.left(), ceilNear(nearClip(minX - 0.5, clip.left(), clip.right())));
  const double right = std::min<double>(clip.right(), floorNear(nearClip(maxX - 0.5, clip.left(), clip.right())));
  const double top = std::max<double>(clip.top(), ceilNear(nearClip(minY - 0.5, clip.top(), clip.bottom())));
  const double bottom = std::min<double>(clip.bottom(), floorNear(nearClip(maxY - 0.5, clip.top(), clip.bottom())));
  if (left > right || top > bottom) return;
  const int x0 = static_cast<int>(left), x1 = static_cast<int>(right);
  const int y0 = static_cast<int>(top), y1 = static_cast<int>(bottom);
  const bool tl12 = topLeft(v1, v2), tl20 = topLeft(v2, v0), tl01 = topLeft(v0, v1);
  const double inverse = 1 / area;
  // Each edge function is linear along a row: only the pixels near the span
  // where all three are non-negative are tested (in all but the narrowest
  // triangles, which are most of a city's walls and roofs). The test itself
  // stays the exact one, so shared edges are decided as before.
  const bool narrow = x1 - x0 >= 2;
  const double inverse12 = 1 / (v2.y - v1.y), inverse20 = 1 / (v0.y - v2.y), inverse01 = 1 / (v1.y - v0.y);
  // A roof is one colour: its pixels need no weights, and an opaque one is
  // a plain fill of each row's span.
  const bool flat = v0.a == v1.a && v0.a == v2.a && v0.r == v1.r && v0.r == v2.r && v0.g == v1.g &&
                    v0.g == v2.g && v0.b == v1.b && v0.b == v2.b;
  const bool solid = flat && v0.a >= 254.5f;
  const QRgb solidColour = solid ? over(0, v0.a, v0.r, v0.g, v0.b) : 0;
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5;
    const RowEdge r12(v1, v2, py), r20(v2, v0, py), r01(v0, v1, py);
    double from = x0, to = x1;
    if (narrow) {
      r12.narrow(inverse12, from, to);
      r20.narrow(inverse20, from, to);
      r01.narrow(inverse01, from, to);
      if (from > to) continue;
    }
    // Along a row each edge value only rises or only falls (rounding keeps
    // that), so the pixels that pass the exact test form one run: found
    // from both ends, its inside needs no test.
    const auto inside = [&](int x) {
      const double px = x + 0.5;
      const double e12 = r12.at(px), e20 = r20.at(px), e01 = r01.at(px);
      if (e12 < 0 || e20 < 0 || e01 < 0) return false;
      return !((e12 == 0 && !tl12) || (e20 == 0 && !tl20) || (e01 == 0 && !tl01));
    };
    int first = static_cast<int>(from), last = static_cast<int>(to);
    while (first <= last && !inside(first)) ++first;
    while (last > first && !inside(last)) --last;
    if (first > last) continue;
    QRgb* row = target.row(y);
    if (solid) {
      std::fill(row + first, row + last + 1, solidColour);
    } else if (flat) {
      for (int x = first; x <= last; ++x) row[x] = over(row[x], v0.a, v0.r, v0.g, v0.b);
    } else {
      for (int x = first; x <= last; ++x) {
        const double px = x + 0.5;
        const auto w0 = static_cast<float>(r12.at(px) * inverse);
        const auto w1 = static_cast<float>(r20.at(px) * inverse);
        const auto w2 = static_cast<float>(r01.at(px) * inverse);
        const float a = std::clamp(w0 * v0.a + w1 * v1.a + w2 * v2.a, 0.0f, 255.0f);
        const float r = std::clamp(w0 * v0.r + w1 * v1.r + w2 * v2.r, 0.0f, a);
        const float g = std::clamp(w0 * v0.g + w1 * v1.g + w2 * v2.g, 0.0f, a);
        const float b = std::clamp(w0 * v0.b + w1 * v1.b + w2 * v2.b, 0.0f, a);
        row[x] = over(row[x], a, r, g, b);
      }
    }
  }
}

}  // namespace

void fillGouraudTriangles(QImage& target, const QRect& clip, const QTransform& toPixels, const Vertices& vertices) {
  if (target.format() != QImage::Format_ARGB32_Premultiplied) return;
  const QRect area = clip.intersected(target.rect());
  if (area.isEmpty()) return;
  const std::size_t count = std::min(vertices.vertexCount(), vertices.colors.size());
  std::vector<Corner> corners(count);
  // Neighbouring vertices mostly share a colour (a roof's, a wall's two
  // edges): it is converted once per run.
  std::uint32_t lastColour = 0;
  Corner shade{0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    toPixels.map(vertices.positions[2 * i], vertices.positions[2 * i + 1], &x, &y);
    if (i == 0 || vertices.colors[i] != lastColour) {
      lastColour = vertices.colors[i];
      const QRgb c = qPremultiply(lastColour);
      shade = Corner{0, 0, static_cast<float>(qAlpha(c)), static_cast<float>(qRed(c)), static_cast<float>(qGreen(c)),
                     static_cast<float>(qBlue(c))};
    }
    corners[i] = Corner{x, y, shade.a, shade.r, shade.g, shade.b};
  }
  const Pixels pixels{target.bits(), target.bytesPerLine()};
  const auto& indices = vertices.indices;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::size_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= count || i1 >= count || i2 >= count) continue;
    const Corner &a = corners[i0], &b = corners[i1], &c = corners[i2];
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) continue;
    fillTriangle(pixels, area, a, b, c);
  }
}

}  // namespace tilevane
