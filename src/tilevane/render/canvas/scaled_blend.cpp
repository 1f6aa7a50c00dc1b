#include "tilevane/render/canvas/scaled_blend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Four pixels in one 256-bit register where the processor has it. (Not on
// Windows: its GCC does not align 32-byte values on the stack.)
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define TILEVANE_SCALED_BLEND_AVX2 1
#include <immintrin.h>
#endif

namespace tilevane {

namespace {

// The engine's 16.16 fixed point.
constexpr int kFixedOne = 1 << 16;
constexpr int kFixedHalf = 1 << 15;
// The engine fetches a row in pieces of this many pixels and starts its
// fixed-point position afresh at each (with a step that is not a power of
// two, the position drifts across a piece).
constexpr int kPieceLength = 2048;

// x·a/255 on the four channels, rounded as the engine rounds.
std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = (x & 0xff00ffu) * a;
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// The two pixels of a column `top`·(256 − d) + `bottom`·d, each channel
// truncated to 8 bits.
std::uint32_t mixColumn(std::uint32_t top, std::uint32_t bottom, std::uint32_t d) {
  const std::uint32_t id = 256 - d;
  const std::uint32_t rb = ((((top & 0xff00ffu) * id + (bottom & 0xff00ffu) * d) >> 8) & 0xff00ffu);
  const std::uint32_t ag = (((((top >> 8) & 0xff00ffu) * id + ((bottom >> 8) & 0xff00ffu) * d) >> 8) & 0xff00ffu);
  return rb | (ag << 8);
}

// Two mixed columns `left`·(256 − d) + `right`·d, truncated the same way.
std::uint32_t mixRow(std::uint32_t left, std::uint32_t right, std::uint32_t d) {
  const std::uint32_t id = 256 - d;
  const std::uint32_t rb = ((left & 0xff00ffu) * id + (right & 0xff00ffu) * d) & 0xff00ff00u;
  const std::uint32_t ag = (((left >> 8) & 0xff00ffu) * id + ((right >> 8) & 0xff00ffu) * d) & 0xff00ff00u;
  return (rb >> 8) | ag;
}

std::uint32_t sourceOver(std::uint32_t source, std::uint32_t destination, std::uint32_t alpha) {
  const std::uint32_t s = alpha == 255 ? source : byteMul(source, alpha);
  return s + byteMul(destination, 255 - (s >> 24));
}

// A premultiplied RGBA8888 pixel (bytes R, G, B, A) as ARGB32.
std::uint32_t rgbaToArgb(std::uint32_t x) {
  const std::uint32_t rb = x & 0x00ff00ffu;
  return (x & 0xff00ff00u) | (rb << 16) | (rb >> 16);
}

bool inIntRange(double v) { return v > -2147483648.0 && v < 2147483647.0; }

// Where a destination column samples: `index` is the left source column
// (relative to the first one fetched), `weight` the right one's share.
struct Columns {
  std::vector<int> index;
  std::vector<std::uint16_t> weight;
  // Per column the left weight four times, then the right one four times.
  std::vector<std::uint16_t> lanes;
  int first = 0;  // the lowest source column (before clamping)
  int last = 0;   // the highest right-hand source column (before clamping)
};

#if defined(__SSE2__)
// Four destination pixels at a time: both columns of each pixel are loaded
// as one 64-bit pair, weighted per channel in 16-bit lanes (no sum exceeds
// 255·256), then put source over the destination.
int blendRowSse2(std::uint32_t* out, int count, const std::uint32_t* mixed, const Columns& columns,
                 std::uint32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  const __m128i full = _mm_set1_epi16(0xff);
  const __m128i constAlpha = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const int* index = columns.index.data();
  const auto* lanes = reinterpret_cast<const __m128i*>(columns.lanes.data());
  const auto pair = [&](int i) {
    const __m128i a = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + index[i])), zero);
    const __m128i b = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + index[i + 1])), zero);
    const __m128i wa = _mm_mullo_epi16(a, _mm_loadu_si128(lanes + i));
    const __m128i wb = _mm_mullo_epi16(b, _mm_loadu_si128(lanes + i + 1));
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(wa, wb), _mm_unpackhi_epi64(wa, wb)), 8);
  };
  const auto byteMulLanes = [&](__m128i x, __m128i a) {
    __m128i t = _mm_mullo_epi16(x, a);
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    return _mm_srli_epi16(_mm_add_epi16(t, half), 8);
  };
  const auto alphaLanes = [](__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i s01 = pair(i), s23 = pair(i + 2);
    if (alpha != 255) {
      s01 = byteMulLanes(s01, constAlpha);
      s23 = byteMulLanes(s23, constAlpha);
    }
    const __m128i s = _mm_packus_epi16(s01, s23);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;  // nothing over these
    __m128i* at = reinterpret_cast<__m128i*>(out + i);
    // Opaque (an opaque tile at full opacity): the destination would be
    // multiplied by zero, so it is not read.
    if (alpha == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaBytes), alphaBytes)) == 0xffff) {
      _mm_storeu_si128(at, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    const __m128i d01 = byteMulLanes(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphaLanes(s01), full));
    const __m128i d23 = byteMulLanes(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphaLanes(s23), full));
    _mm_storeu_si128(at, _mm_add_epi8(s, _mm_packus_epi16(d01, d23)));
  }
  return i;
}
#endif

#if defined(TILEVANE_SCALED_BLEND_AVX2)
// Groups of four destination columns whose eight samples lie within four
// neighbouring source columns (any enlargement by two or more), or within
// eight (any scale down to a half): one load of those columns and a byte
// shuffle or a lane permutation give every pixel's left and right sample,
// with no load per pixel.
struct Quads {
  bool wide = false;                     // eight columns a group
  std::vector<int> base;                 // the group's first source column
  // Narrow: 16 bytes left, 16 bytes right; wide: 4 columns left, 4 right.
  std::vector<std::uint32_t> pick;
  std::vector<std::uint16_t> weights;    // 16 lanes left, 16 lanes right
};

std::optional<Quads> quadsOf(const Columns& columns) {
  const std::size_t count = columns.index.size() / 4;
  Quads quads;
  for (std::size_t q = 0; q < count; ++q) {
    const int span = columns.index[q * 4 + 3] + 1 - columns.index[q * 4];
    if (span > 7) return std::nullopt;
    quads.wide = quads.wide || span > 3;
  }
  quads.base.resize(count);
  quads.pick.resize(count * 8);
  quads.weights.resize(count * 32);
  for (std::size_t q = 0; q < count; ++q) {
    const int base = columns.index[q * 4];
    quads.base[q] = base;
    auto* bytes = reinterpret_cast<std::uint8_t*>(quads.pick.data() + q * 8);
    for (std::size_t j = 0; j < 4; ++j) {
      const auto at = static_cast<std::uint32_t>(columns.index[q * 4 + j] - base);
      const std::uint16_t w = columns.weight[q * 4 + j];
      if (quads.wide) {
        quads.pick[q * 8 + j] = at;
        quads.pick[q * 8 + 4 + j] = at + 1;
      }
      for (std::size_t c = 0; c < 4; ++c) {
        if (!quads.wide) {
          bytes[j * 4 + c] = static_cast<std::uint8_t>(at * 4 + c);
          bytes[16 + j * 4 + c] = static_cast<std::uint8_t>(at * 4 + 4 + c);
        }
        quads.weights[q * 32 + j * 4 + c] = static_cast<std::uint16_t>(256 - w);
        quads.weights[q * 32 + 16 + j * 4 + c] = w;
      }
    }
  }
  return quads;
}

__attribute__((target("avx2"))) inline __m256i byteMulAvx2(__m256i x, __m256i a) {
  __m256i t = _mm256_mullo_epi16(x, a);
  t = _mm256_add_epi16(t, _mm256_srli_epi16(t, 8));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_set1_epi16(0x80)), 8);
}

// The same arithmetic as blendRowSse2 on four pixels at a time.
template <bool wide>
__attribute__((target("avx2"))) void blendRowAvx2(std::uint32_t* out, std::size_t count,
                                                  const std::uint32_t* mixed, const Quads& quads,
                                                  std::uint32_t alpha) {
  const __m256i full = _mm256_set1_epi16(0xff);
  const __m256i constAlpha = _mm256_set1_epi16(static_cast<short>(alpha));
  const auto* pick = reinterpret_cast<const __m128i*>(quads.pick.data());
  const auto* weights = reinterpret_cast<const __m256i*>(quads.weights.data());
  for (std::size_t q = 0; q < count; ++q) {
    __m256i left, right;
    if constexpr (wide) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mixed + quads.base[q]));
      if (_mm256_testz_si256(v, v)) continue;
      const __m256i picked =
          _mm256_permutevar8x32_epi32(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pick + 2 * q)));
      left = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(picked));
      right = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(picked, 1));
    } else {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + quads.base[q]));
      if (_mm_testz_si128(v, v)) continue;  // a transparent stretch (most of a sparse heatmap)
      left = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(v, _mm_loadu_si128(pick + 2 * q)));
      right = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(v, _mm_loadu_si128(pick + 2 * q + 1)));
    }
    __m256i s = _mm256_add_epi16(_mm256_mullo_epi16(left, _mm256_loadu_si256(weights + 2 * q)),
                                 _mm256_mullo_epi16(right, _mm256_loadu_si256(weights + 2 * q + 1)));
    s = _mm256_srli_epi16(s, 8);
    if (alpha != 255) s = byteMulAvx2(s, constAlpha);
    if (_mm256_testz_si256(s, s)) continue;  // nothing over these
    const __m256i inverse =
        _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff), full);
    auto* at = reinterpret_cast<__m128i*>(out + q * 4);
    if (alpha == 255 && _mm256_testz_si256(inverse, inverse)) {  // opaque: the destination is not read
      _mm_storeu_si128(at, _mm256_castsi256_si128(
                               _mm256_permute4x64_epi64(_mm256_packus_epi16(s, s), _MM_SHUFFLE(3, 1, 2, 0))));
      continue;
    }
    const __m256i d = byteMulAvx2(_mm256_cvtepu8_epi16(_mm_loadu_si128(at)), inverse);
    // Per 128-bit lane: [s of two pixels, d of two pixels]; put the s
    // halves together and the d halves together.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(s, d), _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_si128(at, _mm_add_epi8(_mm256_castsi256_si128(packed), _mm256_extracti128_si256(packed, 1)));
  }
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Eight columns at a time; returns how many were mixed.
__attribute__((target("avx2"))) int mixColumnsAvx2(const std::uint32_t* upper, const std::uint32_t* lower,
                                                   std::uint32_t* out, int count, std::uint32_t d, bool rgba,
                                                   bool& any) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lowerWeight = _mm256_set1_epi16(static_cast<short>(d));
  const __m256i upperWeight = _mm256_set1_epi16(static_cast<short>(256 - d));
  // Bytes R, G, B, A to B, G, R, A in every pixel.
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                                        10, 9, 8, 11, 14, 13, 12, 15);
  __m256i seen = zero;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper + i));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower + i));
    const __m256i low = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(u, zero), upperWeight),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(l, zero), lowerWeight)),
        8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(u, zero), upperWeight),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(l, zero), lowerWeight)),
        8);
    __m256i mixed = _mm256_packus_epi16(low, high);
    if (rgba) mixed = _mm256_shuffle_epi8(mixed, swap);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixed);
    seen = _mm256_or_si256(seen, mixed);
  }
  any = any || !_mm256_testz_si256(seen, seen);
  return i;
}
#endif

// The path a test has asked this thread's blends to take.
thread_local ScaledBlendPath forcedPath = ScaledBlendPath::automatic;

bool available(ScaledBlendPath path) {
  switch (path) {
    case ScaledBlendPath::avx2:
#if defined(TILEVANE_SCALED_BLEND_AVX2)
      return hasAvx2();
#else
      return false;
#endif
    case ScaledBlendPath::sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case ScaledBlendPath::plain:
      return true;
    case ScaledBlendPath::automatic:
      break;
  }
  return false;
}

// The path taken: the one asked for, or the next slower one available.
ScaledBlendPath pathTaken() {
  constexpr ScaledBlendPath fastestFirst[] = {ScaledBlendPath::avx2, ScaledBlendPath::sse2, ScaledBlendPath::plain};
  bool reached = forcedPath == ScaledBlendPath::automatic;
  for (const ScaledBlendPath path : fastestFirst) {
    reached = reached || path == forcedPath;
    if (reached && available(path)) return path;
  }
  return ScaledBlendPath::plain;
}

// `count` columns of two rows mixed: `upper`·(256 − d) + `lower`·d. Returns
// whether any mixed pixel is not transparent.
bool mixColumns(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out, int count,
                std::uint32_t d, bool rgba, [[maybe_unused]] bool avx2) {
  bool any = false;
  int i = 0;
#if defined(TILEVANE_SCALED_BLEND_AVX2)
  if (avx2) i = mixColumnsAvx2(upper, lower, out, count, d, rgba, any);
#endif
  for (; i < count; ++i) {
    std::uint32_t u = upper[i], l = lower[i];
    if (rgba) {
      u = rgbaToArgb(u);
      l = rgbaToArgb(l);
    }
    out[i] = (u | l) == 0 ? 0 : mixColumn(u, l, d);
    any = any || out[i] != 0;
  }
  return any;
}

}  // namespace

std::vector<ScaledBlendPath> availableScaledBlendPaths() {
  std::vector<ScaledBlendPath> paths;
  for (const ScaledBlendPath path : {ScaledBlendPath::avx2, ScaledBlendPath::sse2, ScaledBlendPath::plain}) {
    if (available(path)) paths.push_back(path);
  }
  return paths;
}

ScopedScaledBlendPath::ScopedScaledBlendPath(ScaledBlendPath path) : previous_(forcedPath) { forcedPath = path; }

ScopedScaledBlendPath::~ScopedScaledBlendPath() { forcedPath = previous_; }

bool blendScaled(QImage& destination, const QRect& clip, const QTransform& transform, const QRectF& target,
                 const QImage& image, const QRectF& source, double opacity) {
  const bool rgba = image.format() == QImage::Format_RGBA8888_Premultiplied;
  if (destination.format() != QImage::Format_ARGB32_Premultiplied ||
      (!rgba && image.format() != QImage::Format_ARGB32_Premultiplied) || !(opacity > 0) || opacity > 1) {
    return false;
  }
  if (transform.type() > QTransform::TxScale || !(transform.m11() > 0) || !(transform.m22() > 0)) return false;
  if (!(source.width() > 0 && source.height() > 0 && source.left() >= 0 && source.top() >= 0 &&
        source.right() <= image.width() && source.bottom() <= image.height())) {
    return false;
  }
  const QRect from(static_cast<int>(source.left()), static_cast<int>(source.top()),
                   static_cast<int>(source.width()), static_cast<int>(source.height()));
  // (A one-pixel source is a plain fill for the engine.)
  if (QRectF(from) != source || from.width() * from.height() < 2 || !image.rect().contains(from)) return false;
  if (!(target.width() > 0) || !(target.height() > 0) || !std::isfinite(target.left()) ||
      !std::isfinite(target.top()) || !std::isfinite(target.width()) || !std::isfinite(target.height())) {
    return false;
  }
  const bool stretched = target.width() != source.width() || target.height() != source.height();
  if (!stretched && transform.type() <= QTransform::TxTranslate) return false;  // a plain copy

  // The device rectangle filled, as the engine rounds an aliased one. Its
  // edges come out of sums whose order differs between the engine's paths,
  // so an edge on a half pixel (where that order decides) is left to it.
  const QRectF device = transform.mapRect(target);
  const double edges[] = {device.left(), device.top(), device.right(), device.bottom()};
  for (const double edge : edges) {
    if (!inIntRange(edge) || std::abs(edge - std::floor(edge) - 0.5) < 1e-6) return false;
  }
  const int x1 = qRound(device.left()), y1 = qRound(device.top());
  const int x2 = qRound(device.right()), y2 = qRound(device.bottom());
  const QRect filled = QRect(x1, y1, x2 - x1, y2 - y1).intersected(clip).intersected(destination.rect());
  // The device-to-image matrix with the engine's nudge of 1/65536 pixel.
  QTransform toImage = transform;
  toImage.translate(target.x(), target.y());
  if (stretched) toImage.scale(target.width() / source.width(), target.height() / source.height());
  toImage.translate(-source.x(), -source.y());
  QTransform nudge;
  nudge.translate(1.0 / 65536, 1.0 / 65536);
  const QTransform inverse = (nudge * toImage).inverted();
  const double m11 = inverse.m11(), m12 = inverse.m12(), m21 = inverse.m21(), m22 = inverse.m22();
  const double dx = inverse.dx(), dy = inverse.dy();
  const double f1 = m11 * m11 + m21 * m21, f2 = m12 * m12 + m22 * m22;
  if (!(f1 < 1e4 && f2 < 1e4 && f1 > 1.0 / 65536 && f2 > 1.0 / 65536 && std::abs(dx) < 1e4 &&
        std::abs(dy) < 1e4)) {
    return false;
  }
  // The engine mixes rows first and then columns for any step up to two
  // source pixels (a shrink to no less than half); one to one across it
  // leaves to other paths, and steeper shrinks use coarser weights.
  const int step = static_cast<int>(m11 * kFixedOne);
  if (step <= 0 || step == kFixedOne || step > 2 * kFixedOne) return false;
  if (filled.isEmpty()) return true;
  // Every fixed-point position stays an int.
  const double corners[] = {(m11 * (filled.left() + 0.5) + dx) * kFixedOne,
                            (m11 * (filled.right() + 1.5) + dx) * kFixedOne,
                            (m22 * (filled.top() + 0.5) + dy) * kFixedOne,
                            (m22 * (filled.bottom() + 1.5) + dy) * kFixedOne};
  for (const double c : corners) {
    if (!(std::abs(c) < 1 << 30)) return false;
  }
  // The engine keeps the opacity as a truncated 256th and scales a fully
  // covered span by it.
  const int alpha = (255 * static_cast<int>(opacity * 256)) >> 8;
  if (alpha <= 0) return true;

  // The source column and weight of every destination column, the same on
  // every row.
  const int width = filled.width();
  Columns columns;
  columns.index.resize(static_cast<std::size_t>(width));
  columns.weight.resize(static_cast<std::size_t>(width));
  {
    const double cy = filled.top() + 0.5;
    int fx = 0;
    for (int i = 0; i < width; ++i) {
      if (i % kPieceLength == 0) {
        const double cx = filled.left() + i + 0.5;
        fx = static_cast<int>((m21 * cy + m11 * cx + dx) * kFixedOne) - kFixedHalf;
      }
      columns.index[static_cast<std::size_t>(i)] = fx >> 16;
      columns.weight[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((fx & 0xffff) >> 8);
      fx += step;
    }
    columns.first = *std::min_element(columns.index.begin(), columns.index.end());
    columns.last = *std::max_element(columns.index.begin(), columns.index.end()) + 1;
    for (int& index : columns.index) index -= columns.first;
    columns.lanes.resize(static_cast<std::size_t>(width) * 8);
    for (std::size_t i = 0; i < columns.weight.size(); ++i) {
      std::fill_n(columns.lanes.begin() + static_cast<std::ptrdiff_t>(i * 8), 4,
                  static_cast<std::uint16_t>(256 - columns.weight[i]));
      std::fill_n(columns.lanes.begin() + static_cast<std::ptrdiff_t>(i * 8 + 4), 4, columns.weight[i]);
    }
  }
  const ScaledBlendPath path = pathTaken();
  const bool avx2 = path == ScaledBlendPath::avx2;
  [[maybe_unused]] const bool sse2 = avx2 || path == ScaledBlendPath::sse2;
#if defined(TILEVANE_SCALED_BLEND_AVX2)
  const std::optional<Quads> quads = avx2 ? quadsOf(columns) : std::nullopt;
#endif
  const int left = from.left(), right = from.right(), top = from.top(), bottom = from.bottom();
  // One row of columns mixed vertically, edges repeated past the source.
  // (Seven more at the end for the eight-column loads.)
  std::vector<std::uint32_t> mixed(static_cast<std::size_t>(columns.last - columns.first + 9));
  const auto alphaU = static_cast<std::uint32_t>(alpha);
  const double cx = filled.left() + 0.5;
  for (int y = filled.top(); y <= filled.bottom(); ++y) {
    const double cy = y + 0.5;
    const int fy = static_cast<int>((m22 * cy + m12 * cx + dy) * kFixedOne) - kFixedHalf;
    int row = fy >> 16, next = row + 1;
    if (row < top) {
      row = next = top;
    } else if (row >= bottom) {
      row = next = bottom;
    }
    const auto d = static_cast<std::uint32_t>((fy & 0xffff) >> 8);
    const auto* upper = reinterpret_cast<const std::uint32_t*>(image.constScanLine(row));
    const auto* lower = reinterpret_cast<const std::uint32_t*>(image.constScanLine(next));
    // The columns inside the source in one run, those past its edges
    // repeating the edge's.
    const int inFirst = std::clamp(columns.first, left, right), inLast = std::clamp(columns.last, left, right);
    std::uint32_t* run = mixed.data() + (inFirst - columns.first);
    if (!mixColumns(upper + inFirst, lower + inFirst, run, inLast - inFirst + 1, d, rgba, avx2)) continue;
    std::fill(mixed.begin(), mixed.begin() + (inFirst - columns.first), run[0]);
    std::fill(mixed.begin() + (inLast - columns.first + 1), mixed.begin() + (columns.last - columns.first + 1),
              run[inLast - inFirst]);
    auto* out = reinterpret_cast<std::uint32_t*>(destination.scanLine(y)) + filled.left();
    int i = 0;
#if defined(TILEVANE_SCALED_BLEND_AVX2)
    if (quads) {
      if (quads->wide) {
        blendRowAvx2<true>(out, quads->base.size(), mixed.data(), *quads, alphaU);
      } else {
        blendRowAvx2<false>(out, quads->base.size(), mixed.data(), *quads, alphaU);
      }
      i = static_cast<int>(quads->base.size() * 4);
    }
#endif
#if defined(__SSE2__)
    if (i == 0 && sse2) i = blendRowSse2(out, width, mixed.data(), columns, alphaU);
#endif
    for (; i < width; ++i) {
      const int k = columns.index[static_cast<std::size_t>(i)];
      const std::uint32_t s = mixRow(mixed[static_cast<std::size_t>(k)], mixed[static_cast<std::size_t>(k + 1)],
                                     columns.weight[static_cast<std::size_t>(i)]);
      if (s != 0) out[i] = sourceOver(s, out[i], alphaU);
    }
  }
  return true;
}

}  // namespace tilevane
