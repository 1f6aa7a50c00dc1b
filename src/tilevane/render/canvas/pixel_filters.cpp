/*
 * Changes pixels directly in 32-bit premultiplied images, for blurring, colour matrices and
 * multiplying blends. The blur copies the image into float buffers, filters rows and then columns,
 * and rounds back to bytes only at the end. The colour matrix works on straight channels, so it
 * divides by alpha first and multiplies afterwards. The multiplying functions use integer factors
 * in 0..256, where 256 stands for exactly 1, so their inner loops divide by shifting.
 */
#include "tilevane/render/canvas/pixel_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tilevane {

namespace {

// Widest kernel half-width applied directly: 3 · sigma rounded up reaches 48 at sigma 16, above
// which the boxes take over.
constexpr int kMaxExactRadius = 48;

// One row or column of four float channels.
void convolve(const float* in, float* out, int count, int stride, const std::vector<float>& kernel) {
  const int radius = static_cast<int>(kernel.size() / 2);
  for (int i = 0; i < count; ++i) {
    float acc[4] = {0, 0, 0, 0};
    // Weights that fall outside the line are dropped without rescaling the rest, which is what
    // makes the outside count as transparent.
    const int from = std::max(0, i - radius);
    const int to = std::min(count - 1, i + radius);
    for (int j = from; j <= to; ++j) {
      const float w = kernel[static_cast<std::size_t>(j - i + radius)];
      const float* p = in + static_cast<std::ptrdiff_t>(j) * stride;
      acc[0] += p[0] * w;
      acc[1] += p[1] * w;
      acc[2] += p[2] * w;
      acc[3] += p[3] * w;
    }
    float* o = out + static_cast<std::ptrdiff_t>(i) * stride;
    o[0] = acc[0];
    o[1] = acc[1];
    o[2] = acc[2];
    o[3] = acc[3];
  }
}

// A box of width 2r+1 by running sums, transparent outside.
void boxPass(const float* in, float* out, int count, int stride, int r) {
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  double acc[4] = {0, 0, 0, 0};
  // The window for position 0 holds pixels 0 to r; each step then adds the pixel entering at the
  // far end and drops the one left behind, so the cost per pixel does not depend on r. With r = 1
  // and values 3, 6, 9 the sums are 9, 18 and 15, giving 3, 6 and 5.
  for (int j = 0; j <= std::min(r, count - 1); ++j) {
    for (int c = 0; c < 4; ++c) acc[c] += in[static_cast<std::ptrdiff_t>(j) * stride + c];
  }
  for (int i = 0; i < count; ++i) {
    float* o = out + static_cast<std::ptrdiff_t>(i) * stride;
    for (int c = 0; c < 4; ++c) o[c] = static_cast<float>(acc[c]) * scale;
    const int add = i + r + 1;
    const int drop = i - r;
    for (int c = 0; c < 4; ++c) {
      if (add < count) acc[c] += in[static_cast<std::ptrdiff_t>(add) * stride + c];
      if (drop >= 0) acc[c] -= in[static_cast<std::ptrdiff_t>(drop) * stride + c];
    }
  }
}

std::vector<float> gaussianKernel(double sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
  std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const double w = std::exp(-(i * i) / (2 * sigma * sigma));
    kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
    sum += w;
  }
  // Scaled to a sum of 1, so a uniform area away from the border keeps its value although the
  // curve is cut off and sampled at whole pixels.
  for (auto& w : kernel) w = static_cast<float>(w / sum);
  return kernel;
}

// Radii of three boxes whose repeated application approximates the Gaussian.
std::array<int, 3> boxRadii(double sigma) {
  // The ideal width of three equal boxes is rarely an odd whole number, so m boxes take the odd
  // width below it and the others the next odd one. Sigma 20 gives 40.01, hence widths 39 and 41,
  // m = round(1.5) = 2 and radii 19, 19 and 20.
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const double m = std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4));
  std::array<int, 3> radii{};
  for (int i = 0; i < 3; ++i) radii[static_cast<std::size_t>(i)] = ((i < m ? lower : upper) - 1) / 2;
  return radii;
}

}  // namespace

void gaussianBlur(QImage& image, double sigma) {
  // The negated comparison also turns away a NaN sigma.
  if (!(sigma > 0) || image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const int w = image.width(), h = image.height();
  // Two buffers of four floats a pixel: the row pass reads a and writes b, the column pass reads b
  // and writes a, so neither overwrites values it still has to read.
  std::vector<float> a(static_cast<std::size_t>(w) * h * 4), b(a.size());
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    float* out = a.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      out[4 * x] = static_cast<float>(qRed(row[x]));
      out[4 * x + 1] = static_cast<float>(qGreen(row[x]));
      out[4 * x + 2] = static_cast<float>(qBlue(row[x]));
      out[4 * x + 3] = static_cast<float>(qAlpha(row[x]));
    }
  }
  const bool exact = std::ceil(3 * sigma) <= kMaxExactRadius;
  const std::vector<float> kernel = exact ? gaussianKernel(sigma) : std::vector<float>{};
  const auto radii = exact ? std::array<int, 3>{} : boxRadii(sigma);
  auto pass = [&](const float* in, float* out, int count, int stride) {
    if (exact) {
      convolve(in, out, count, stride, kernel);
    } else {
      // Three boxes bounce between the two buffers given and a third.
      std::vector<float> tmp(static_cast<std::size_t>(count) * 4);
      std::vector<float> line(static_cast<std::size_t>(count) * 4);
      for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) line[static_cast<std::size_t>(4 * i + c)] = in[static_cast<std::ptrdiff_t>(i) * stride + c];
      }
      // A radius equal to count already covers the whole line from every position; a larger one
      // would add no pixels and only lower the weight. The passes go from line to tmp, back, and
      // to tmp again, which is why tmp holds the result.
      boxPass(line.data(), tmp.data(), count, 4, std::min(radii[0], count));
      boxPass(tmp.data(), line.data(), count, 4, std::min(radii[1], count));
      boxPass(line.data(), tmp.data(), count, 4, std::min(radii[2], count));
      for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) out[static_cast<std::ptrdiff_t>(i) * stride + c] = tmp[static_cast<std::size_t>(4 * i + c)];
      }
    }
  };
  for (int y = 0; y < h; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * w * 4;
    pass(a.data() + offset, b.data() + offset, w, 4);
  }
  for (int x = 0; x < w; ++x) pass(b.data() + 4 * x, a.data() + 4 * x, h, w * 4);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const float* in = a.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      auto channel = [&](int c) { return std::clamp(static_cast<int>(std::lround(in[4 * x + c])), 0, 255); };
      const int alpha = channel(3);
      // Each channel is rounded on its own, so a colour could end above alpha, which a
      // premultiplied pixel must not exceed.
      row[x] = qRgba(std::min(channel(0), alpha), std::min(channel(1), alpha), std::min(channel(2), alpha), alpha);
    }
  }
}

// Treats both as 5 × 5 matrices with an implied last row of 0, 0, 0, 0, 1. Nothing is clamped in
// between, so the product can differ from applying b and a in turn where b's result leaves 0..255.
ColorMatrix multiplyColorMatrix(const ColorMatrix& a, const ColorMatrix& b) {
  ColorMatrix out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 5; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(i * 5 + k)] * b[static_cast<std::size_t>(k * 5 + j)];
      if (j == 4) sum += a[static_cast<std::size_t>(i * 5 + 4)];
      out[static_cast<std::size_t>(i * 5 + j)] = sum;
    }
  }
  return out;
}

namespace {
// Straight channels in 0..255 through the matrix.
void transform255(const ColorMatrix& m, const double in[4], double out[4]) {
  for (int i = 0; i < 4; ++i) {
    const auto r = static_cast<std::size_t>(i * 5);
    out[i] = std::clamp(m[r] * in[0] + m[r + 1] * in[1] + m[r + 2] * in[2] + m[r + 3] * in[3] + m[r + 4], 0.0, 255.0);
  }
}
}  // namespace

Color applyColorMatrix(const ColorMatrix& m, const Color& c) {
  const double in[4] = {c.r * 255, c.g * 255, c.b * 255, c.a * 255};
  double out[4];
  transform255(m, in, out);
  return Color{out[0] / 255, out[1] / 255, out[2] / 255, out[3] / 255};
}

QImage applyColorMatrix(const ColorMatrix& m, const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The conversion can return an image that shares the caller's pixels when the format already
  // fits; detaching keeps the caller's image unchanged.
  out.detach();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = row[x];
      const int alpha = qAlpha(p);
      double in[4] = {0, 0, 0, static_cast<double>(alpha)};
      // A clear pixel has no colour to recover and goes in as transparent black, which also avoids
      // dividing by zero; a matrix with an alpha offset can still make it visible.
      if (alpha > 0) {
        in[0] = qRed(p) * 255.0 / alpha;
        in[1] = qGreen(p) * 255.0 / alpha;
        in[2] = qBlue(p) * 255.0 / alpha;
      }
      double o[4];
      transform255(m, in, o);
      const double a = o[3] / 255;
      row[x] = qRgba(static_cast<int>(std::lround(o[0] * a)), static_cast<int>(std::lround(o[1] * a)),
                     static_cast<int>(std::lround(o[2] * a)), static_cast<int>(std::lround(o[3])));
    }
  }
  return out;
}

namespace {

// A premultiplied byte times a factor in 0..256 (256 = 1), rounded.
inline std::uint32_t scaleByte(std::uint32_t byte, std::uint32_t factor) { return (byte * factor + 128) >> 8; }

std::uint32_t factorOf(double unit) {
  if (!(unit > 0)) return 0;
  return static_cast<std::uint32_t>(std::lround(std::min(unit, 1.0) * 256));
}

}  // namespace

void modulatePixels(QImage& dst, const QRect& clip, QPoint at, const QImage& colour, double colourScale,
                    const QImage* coverage) {
  // Coverage is read at the same positions as colour but is not part of this intersection, so it
  // must be at least as large as colour.
  const QRect area = clip.intersected(dst.rect()).intersected(QRect(at, colour.size()));
  if (area.isEmpty()) return;
  const std::uint32_t scale = factorOf(colourScale);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(dst.scanLine(y));
    const auto* src = reinterpret_cast<const QRgb*>(colour.constScanLine(y - at.y()));
    const auto* cov = coverage ? reinterpret_cast<const QRgb*>(coverage->constScanLine(y - at.y())) : nullptr;
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb s = src[x - at.x()];
      // 1 − coverage + scale · colour, per channel, in 0..256.
      const std::uint32_t keep = 256 - (cov ? (qAlpha(cov[x - at.x()]) * 257 + 128) >> 8 : 256);
      // Bytes widen to 0..256 by (v · 257 + 128) >> 8, which takes 0 to 0, 128 to 129 and 255 to
      // 256. Full coverage and a colour byte of 128 at scale 256 make the factor 129, and a
      // destination byte of 200 becomes 101. The cap at 256 keeps a colour above its coverage from
      // brightening the destination.
      const auto factor = [&](std::uint32_t channel) {
        return std::min<std::uint32_t>(256, keep + scaleByte((channel * 257 + 128) >> 8, scale));
      };
      const QRgb d = row[x];
      row[x] = qRgba(static_cast<int>(scaleByte(qRed(d), factor(qRed(s)))),
                     static_cast<int>(scaleByte(qGreen(d), factor(qGreen(s)))),
                     static_cast<int>(scaleByte(qBlue(d), factor(qBlue(s)))),
                     static_cast<int>(scaleByte(qAlpha(d), factor(qAlpha(s)))));
    }
  }
}

void multiplyPixels(QImage& image, const Color& color) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  const double a = std::clamp(color.a, 0.0, 1.0);
  // Colour factors include the alpha because the pixels are premultiplied: red 0.5 at alpha 0.5
  // gives factorOf(0.25) = 64.
  const std::uint32_t fr = factorOf(std::clamp(color.r, 0.0, 1.0) * a);
  const std::uint32_t fg = factorOf(std::clamp(color.g, 0.0, 1.0) * a);
  const std::uint32_t fb = factorOf(std::clamp(color.b, 0.0, 1.0) * a);
  const std::uint32_t fa = factorOf(a);
  const int width = image.width(), height = image.height();
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
    // Tinted sheets are mostly clear pixels and runs of one value (glyph
    // masks: clear around, opaque inside): a repeat takes the last result.
    // Clear stays clear, so the run starts there.
    QRgb last = 0, lastOut = 0;
    for (int x = 0; x < width; ++x) {
      const QRgb p = row[x];
      if (p != last) {
        last = p;
        lastOut = qRgba(static_cast<int>(scaleByte(qRed(p), fr)), static_cast<int>(scaleByte(qGreen(p), fg)),
                        static_cast<int>(scaleByte(qBlue(p), fb)), static_cast<int>(scaleByte(qAlpha(p), fa)));
      }
      row[x] = lastOut;
    }
  }
}

}  // namespace tilevane
