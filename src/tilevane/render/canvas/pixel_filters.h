#pragma once
// Pixel work QPainter does not offer: a Gaussian blur of premultiplied
// images and colour matrices over straight colours.
#include <QImage>

#include "tilevane/render/canvas/paint.h"

namespace tilevane {

// Blurs all four channels of a premultiplied image in place with a normal
// (Gaussian) kernel of `sigma` pixels; pixels outside count as transparent.
// Small sigmas use the exact separable kernel, large ones three box passes,
// so the cost never grows with sigma beyond the image size.
void gaussianBlur(QImage& image, double sigma);

// The matrix that applies `b` first, then `a`.
ColorMatrix multiplyColorMatrix(const ColorMatrix& a, const ColorMatrix& b);

// A colour through the matrix (channels clamped to 0..1).
Color applyColorMatrix(const ColorMatrix& m, const Color& c);

// A premultiplied copy of `image` with every pixel un-premultiplied, passed
// through the matrix in the 0..255 scale and premultiplied again.
QImage applyColorMatrix(const ColorMatrix& m, const QImage& image);

// The modulate blend: dst ← dst ⊙ (1 − coverage + colourScale · colour) per
// premultiplied channel, with `colour` (and `coverage`, whose alpha is the
// coverage; without it the coverage is 1 everywhere) placed at `at` in `dst`
// and only the pixels inside `clip` changed. All images premultiplied.
void modulatePixels(QImage& dst, const QRect& clip, QPoint at, const QImage& colour, double colourScale,
                    const QImage* coverage);

// Every premultiplied channel of `image` times the colour's premultiplied
// channel: white at alpha a scales the pixels by a, a clear pixel stays
// clear.
void multiplyPixels(QImage& image, const Color& color);

}  // namespace tilevane
