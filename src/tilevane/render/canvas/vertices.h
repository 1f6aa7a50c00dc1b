#pragma once
// Indexed triangle lists with one colour per vertex, and their scan
// conversion: QPainter has no Gouraud-shaded triangles, so the raster canvas
// fills them itself.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <QImage>
#include <QRect>
#include <QTransform>

namespace tilevane {

// A triangle list: x, y pairs, one straight ARGB colour per vertex (as
// QRgb), and three indices per triangle. Immutable once built; batches are
// shared between the painter and the pictures that draw them.
struct Vertices {
  std::vector<float> positions;
  std::vector<std::uint32_t> colors;
  std::vector<std::uint16_t> indices;

  std::size_t vertexCount() const { return positions.size() / 2; }
};

using VerticesPtr = std::shared_ptr<const Vertices>;

// Fills the triangles into `target` (Format_ARGB32_Premultiplied) within
// `clip` (pixels of the target): each triangle covers the pixels whose
// centres lie inside it (on a shared edge, exactly one of the two triangles
// takes the pixel), its colour interpolated linearly from the vertices'
// (premultiplied), composed source-over. `toPixels` maps positions to target
// pixels. Triangles with an index past the vertices, a vertex that is not
// finite or no area are passed over.
void fillGouraudTriangles(QImage& target, const QRect& clip, const QTransform& toPixels, const Vertices& vertices);

}  // namespace tilevane
