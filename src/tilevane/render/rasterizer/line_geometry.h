#pragma once
// Per-run line work: the dash walk (dashes continue across clip cuts from
// the run's start distance), offset curves (line-offset) and pattern stamps
// along a path (line-pattern).
#include <span>
#include <vector>

#include <QImage>
#include <QPainterPath>

#include "tilevane/render/canvas/canvas.h"
#include "tilevane/render/rasterizer/tile_transform.h"

namespace tilevane {

// Adds the dashes of `dashes` (display units, alternately dash and gap, at
// least two entries) along the mapped run to `path`, each dash its own
// contour, starting the pattern at `startDistance` (display units) when it
// is above 0.
void dashRun(QPainterPath& path, std::span<const float> run, const TileTransform& transform,
             std::span<const double> dashes, bool closed, double startDistance);

// The run moved `offset` display units to the right of its direction, in
// display units; mitred corners where the miter stays short, two points
// otherwise; empty when fewer than two distinct points remain.
std::vector<float> offsetRun(std::span<const float> run, const TileTransform& transform, bool closed, double offset);

// Stamps `image` along every contour of `path`, scaled to `width` high and
// turned to the line, copies touching end to end from `startDistance`;
// false when nothing was drawn.
bool stampLinePattern(Canvas& canvas, const QPainterPath& path, const QImage& image, double width, double opacity,
                      double startDistance);

}  // namespace tilevane
