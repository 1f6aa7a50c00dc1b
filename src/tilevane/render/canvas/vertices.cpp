#include "tilevane/render/canvas/vertices.h"

#include <algorithm>
#include <array>
#include <cmath>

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

void fillTriangle(QImage& target, const QRect& clip, Corner v0, Corner v1, Corner v2) {
  double area = edge(v0, v1, v2.x, v2.y);
  if (!(std::abs(area) > 0)) return;  // no area, or not a number
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  const double minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
  const double minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
  // The pixels whose centres can lie inside, within the clip (compared in
  // double before any conversion, so far-off vertices cost nothing).
  const double left = std::max<double>(clip.left(), std::ceil(minX - 0.5));
  const double right = std::min<double>(clip.right(), std::floor(maxX - 0.5));
  const double top = std::max<double>(clip.top(), std::ceil(minY - 0.5));
  const double bottom = std::min<double>(clip.bottom(), std::floor(maxY - 0.5));
  if (left > right || top > bottom) return;
  const int x0 = static_cast<int>(left), x1 = static_cast<int>(right);
  const int y0 = static_cast<int>(top), y1 = static_cast<int>(bottom);
  const bool tl12 = topLeft(v1, v2), tl20 = topLeft(v2, v0), tl01 = topLeft(v0, v1);
  const double inverse = 1 / area;
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5;
    auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5;
      const double e12 = edge(v1, v2, px, py);
      const double e20 = edge(v2, v0, px, py);
      const double e01 = edge(v0, v1, px, py);
      if (e12 < 0 || e20 < 0 || e01 < 0) continue;
      if ((e12 == 0 && !tl12) || (e20 == 0 && !tl20) || (e01 == 0 && !tl01)) continue;
      const auto w0 = static_cast<float>(e12 * inverse);
      const auto w1 = static_cast<float>(e20 * inverse);
      const auto w2 = static_cast<float>(e01 * inverse);
      const float a = std::clamp(w0 * v0.a + w1 * v1.a + w2 * v2.a, 0.0f, 255.0f);
      const float r = std::clamp(w0 * v0.r + w1 * v1.r + w2 * v2.r, 0.0f, a);
      const float g = std::clamp(w0 * v0.g + w1 * v1.g + w2 * v2.g, 0.0f, a);
      const float b = std::clamp(w0 * v0.b + w1 * v1.b + w2 * v2.b, 0.0f, a);
      QRgb& d = row[x];
      if (a >= 254.5f) {
        d = qRgba(static_cast<int>(r + 0.5f), static_cast<int>(g + 0.5f), static_cast<int>(b + 0.5f), 255);
      } else {
        const float keep = 1.0f - a / 255.0f;
        d = qRgba(static_cast<int>(r + qRed(d) * keep + 0.5f), static_cast<int>(g + qGreen(d) * keep + 0.5f),
                  static_cast<int>(b + qBlue(d) * keep + 0.5f), static_cast<int>(a + qAlpha(d) * keep + 0.5f));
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
  for (std::size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    toPixels.map(vertices.positions[2 * i], vertices.positions[2 * i + 1], &x, &y);
    const QRgb c = qPremultiply(vertices.colors[i]);
    corners[i] = Corner{x, y, static_cast<float>(qAlpha(c)), static_cast<float>(qRed(c)), static_cast<float>(qGreen(c)),
                        static_cast<float>(qBlue(c))};
  }
  const auto& indices = vertices.indices;
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::size_t i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (i0 >= count || i1 >= count || i2 >= count) continue;
    const Corner &a = corners[i0], &b = corners[i1], &c = corners[i2];
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) continue;
    fillTriangle(target, area, a, b, c);
  }
}

}  // namespace tilevane
