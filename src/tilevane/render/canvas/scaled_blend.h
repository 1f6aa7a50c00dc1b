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
#include <vector>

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

// The processor paths the blend can take. Every path gives the same pixels;
// the blend picks the fastest the processor has (`automatic`).
enum class ScaledBlendPath { automatic, avx2, sse2, plain };

// The paths this build can take on this processor, fastest first (plain is
// always there; `automatic` is not listed).
std::vector<ScaledBlendPath> availableScaledBlendPaths();

// For tests only: makes the blends on this thread take `path` while it
// lives, so that a machine with AVX2 still checks the paths of processors
// without it. A path that is not available falls to the next slower one.
class ScopedScaledBlendPath {
 public:
  explicit ScopedScaledBlendPath(ScaledBlendPath path);
  ~ScopedScaledBlendPath();
  ScopedScaledBlendPath(const ScopedScaledBlendPath&) = delete;
  ScopedScaledBlendPath& operator=(const ScopedScaledBlendPath&) = delete;

 private:
  ScaledBlendPath previous_;
};

}  // namespace tilevane
