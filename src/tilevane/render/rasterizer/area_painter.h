#pragma once
// Pieces of area painting that tests and the line painter use.
#include <optional>

#include <QImage>
#include <QPainterPath>

#include "tilevane/render/canvas/paint.h"
#include "tilevane/render/rasterizer/tile_transform.h"
#include "tilevane/render/tile/geometry_clipper.h"
#include "tilevane/render/tile/prepared_tile.h"

namespace tilevane {

// A repeating pattern anchored to the world pixel grid of the display zoom:
// one period is image size / sprite ratio display units, continuing from tile
// to tile; `origin` (a translate) shifts it with the geometry. White with
// alpha `opacity`, medium filtering.
Paint patternPaint(const QImage& image, const TileKey& displayKey, bool antialias, double spriteRatio, double opacity,
                   QPointF origin = QPointF());

// Adds the feature's rings (clipped when a rectangle is given, degenerate
// ones dropped) as closed contours; true when at least one was added.
bool addPolygon(QPainterPath& path, const PreparedFeature& feature, const TileTransform& transform,
                const ClipRect* clip);
// A non-zero path of the feature's rings, nullopt when none was added.
std::optional<QPainterPath> polygonPath(const PreparedFeature& feature, const TileTransform& transform,
                                        const ClipRect* clip);

}  // namespace tilevane
