#pragma once
// A smooth (bilinear) scaled image (enlarged, or shrunk to no less than
// half across) drawn over premultiplied pixels row by row on the calling
// thread. It gives the pixels QPainter's raster engine gives for the same
// draw (SmoothPixmapTransform, no antialiasing, source over, a scale-only
// transform), down to its fixed-point steps and 8-bit truncations, but
// never hands rows to Qt's thread pool: on a busy machine waiting for the
// pool costs the painting thread several times the work.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

namespace tilevane {

// Draws `source` of `image` into `target` (local coordinates under
// `transform`) of `destination`, within `clip` (device pixels), at `opacity`.
// Returns false, having drawn nothing, for a draw it does not cover: a
// destination that is not premultiplied ARGB32 or an image that is neither
// that nor premultiplied RGBA8888, a transform that turns, mirrors or is not
// affine, a source that is not whole pixels inside the image, a horizontal
// scale of one or under a half (the engine weighs steeper shrinks more
// coarsely), an opacity outside [0, 1], or coordinates past the engine's
// fixed-point range.
bool blendScaled(QImage& destination, const QRect& clip, const QTransform& transform, const QRectF& target,
                 const QImage& image, const QRectF& source, double opacity);

}  // namespace tilevane
