#include "tilevane/mvt/mvt_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tilevane {
namespace {

std::int64_t zigzag(std::uint32_t v) {
  return static_cast<std::int64_t>(static_cast<std::int32_t>((v >> 1) ^ (0u - (v & 1u))));
}

std::size_t minimumPoints(MvtGeomType type) {
  switch (type) {
    case MvtGeomType::point: return 1;
    case MvtGeomType::lineString: return 2;
    default: return 3;
  }
}

// Four lanes, as the compiler's vector extensions give them (one register
// on every processor we build for).
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Uint4 = std::uint32_t __attribute__((vector_size(16)));
constexpr float kInf = std::numeric_limits<float>::infinity();

// A box as the smallest and largest x, y, each held twice (x, y, x, y) so
// that two points widen it at once.
struct Box4 {
  Float4 lo = {kInf, kInf, kInf, kInf};
  Float4 hi = {-kInf, -kInf, -kInf, -kInf};
  void add(Float4 points) {
    lo = points < lo ? points : lo;
    hi = points > hi ? points : hi;
  }
};

// Writes the `count` points whose zigzag deltas start at `d` to `out`,
// moving the cursor (x, y) and widening the box. When no sum can leave 32
// bits (`narrow`; coordinates of real tiles stay far inside), two points at
// a time: the deltas of both summed onto the cursor in four 32-bit lanes and
// converted together, which gives the floats the 64-bit sums give. Kept
// inline in both its callers: a call costs more than most lines' points.
[[gnu::always_inline]] inline void appendDeltas(const std::uint32_t* d, std::size_t count, bool narrow,
                                                std::int64_t& x, std::int64_t& y, float* out, Box4& box) {
  std::size_t k = 0;
  if (narrow && count >= 2) {
    Int4 cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(x),
                   static_cast<std::int32_t>(y)};
    for (; k + 2 <= count; k += 2) {
      Uint4 u;
      std::memcpy(&u, d + 2 * k, sizeof u);
      Int4 delta = reinterpret_cast<Int4>((u >> 1) ^ (0u - (u & 1u)));
      delta += __builtin_shufflevector(delta, Int4{}, 4, 5, 0, 1);  // first point's delta onto the second
      const Int4 points = cursor + delta;
      const Float4 floats = __builtin_convertvector(points, Float4);
      std::memcpy(out + 2 * k, &floats, sizeof floats);
      box.add(floats);
      cursor = __builtin_shufflevector(points, points, 2, 3, 2, 3);
    }
    x = cursor[0];
    y = cursor[1];
  }
  for (; k < count; ++k) {
    x += zigzag(d[2 * k]);
    y += zigzag(d[2 * k + 1]);
    out[2 * k] = static_cast<float>(x);
    out[2 * k + 1] = static_cast<float>(y);
    box.add(Float4{out[2 * k], out[2 * k + 1], out[2 * k], out[2 * k + 1]});
  }
}

// Twice the signed area of the ring of `n` floats at `p`,
// Σ (x_i − x_{i+1})(y_i + y_{i+1}) over the closed ring, summed in two halves
// that do not wait on each other.
double twiceRingArea(const float* p, std::size_t n) {
  double even = 0, odd = 0;
  std::size_t i = 0;
  for (; i + 4 < n; i += 4) {
    even += (static_cast<double>(p[i]) - static_cast<double>(p[i + 2])) *
            (static_cast<double>(p[i + 1]) + static_cast<double>(p[i + 3]));
    odd += (static_cast<double>(p[i + 2]) - static_cast<double>(p[i + 4])) *
           (static_cast<double>(p[i + 3]) + static_cast<double>(p[i + 5]));
  }
  for (; i < n; i += 2) {
    const std::size_t j = i + 2 == n ? 0 : i + 2;
    even += (static_cast<double>(p[i]) - static_cast<double>(p[j])) *
            (static_cast<double>(p[i + 1]) + static_cast<double>(p[j + 1]));
  }
  return even + odd;
}

// Turns the ring of `n` floats at `ring` the other way round.
void reverseRing(float* ring, std::size_t n) {
  for (std::size_t a = 0, b = n / 2 - 1; a < b; ++a, --b) {
    std::swap(ring[2 * a], ring[2 * b]);
    std::swap(ring[2 * a + 1], ring[2 * b + 1]);
  }
}

void storeBox(const Box4& box, MvtFeature& f) {
  f.minX = std::min(box.lo[0], box.lo[2]);
  f.minY = std::min(box.lo[1], box.lo[3]);
  f.maxX = std::max(box.hi[0], box.hi[2]);
  f.maxY = std::max(box.hi[1], box.hi[3]);
}

}  // namespace

std::size_t decodeMvtGeometry(const std::uint32_t* in, std::size_t total, std::uint32_t bits, MvtFeature& f,
                              float* coords, std::size_t base, std::vector<MvtPart>& parts) {
  const std::size_t firstPart = parts.size();
  f.partsBegin = f.partsEnd = static_cast<std::uint32_t>(firstPart);
  if (f.type == MvtGeomType::unknown || total == 0) return 0;

  // Every point takes two of the integers, so the stream never yields more
  // floats than there is room for.
  float* const out = coords;
  std::size_t w = base;
  std::size_t partStart = base;
  bool open = false;
  const std::size_t minFloats = minimumPoints(f.type) * 2;
  const bool polygon = f.type == MvtGeomType::polygon;
  std::size_t i = 0;  // integers read
  // Whether no coordinate can leave 32 bits: none of the integers (the
  // commands included) is larger than `bits`, so no delta is larger than
  // (bits >> 1) + 1 either way and no sum of them larger than that times the
  // number of points.
  const bool narrow = (std::uint64_t{bits >> 1} + 1) * (total / 2) < (std::uint64_t{1} << 31);

  // Most lines are MoveTo(1) LineTo(n) and most rings that and a ClosePath:
  // one part, whose points are placed here without the command loop. Any
  // other stream takes the general way below, which reads these the same.
  if (f.type != MvtGeomType::point && total >= 6 && in[0] == kMvtMoveToOne && (in[3] & 7) == 2) {
    const std::size_t n = in[3] >> 3;
    const std::size_t rest = total - 4;
    const std::size_t tail = 2 * n <= rest ? rest - 2 * n : 2;
    if (tail == 0 || (tail == 1 && (in[total - 1] & 7) == 7)) {
      const std::size_t floats = 2 * n + 2;
      if (floats < minFloats) return 0;
      std::int64_t x = zigzag(in[1]), y = zigzag(in[2]);
      out[base] = static_cast<float>(x);
      out[base + 1] = static_cast<float>(y);
      Box4 box;
      box.add(Float4{out[base], out[base + 1], out[base], out[base + 1]});
      appendDeltas(in + 4, n, narrow, x, y, out + base + 2, box);
      double area = 0;
      if (polygon) {
        area = twiceRingArea(out + base, floats) / 2;
        if (area < 0) {
          reverseRing(out + base, floats);
          area = -area;
        }
      }
      parts.push_back(MvtPart{static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(base + floats), area});
      f.partsEnd = f.partsBegin + 1;
      storeBox(box, f);
      return floats;
    }
  }

  // A dropped feature leaves the parts as they were.
  auto drop = [&] {
    parts.resize(firstPart);
    return std::size_t{0};
  };

  // The box lives in locals while parts are read and is stored once at the
  // end; a part's box joins it when the part is kept.
  Box4 box, partBox;
  std::int64_t x = 0, y = 0;
  auto openPart = [&] {
    partStart = w;
    open = true;
    partBox = Box4{};
  };
  // The next `count` points of the part, from their deltas at in[i].
  auto append = [&](std::size_t count) {
    appendDeltas(in + i, count, narrow, x, y, out + w, partBox);
    i += 2 * count;
    w += 2 * count;
  };
  auto closePart = [&] {
    if (!open) return;
    open = false;
    const std::size_t n = w - partStart;
    if (n < minFloats) {
      w = partStart;  // too short: dropped
      return;
    }
    box.add(partBox.lo);
    box.add(partBox.hi);
    const double area = polygon ? twiceRingArea(out + partStart, n) : 0;
    parts.push_back(MvtPart{static_cast<std::uint32_t>(partStart), static_cast<std::uint32_t>(w), area / 2});
  };

  while (i < total) {
    const std::uint32_t c = in[i++];
    const std::uint32_t command = c & 7;
    const std::size_t count = std::min<std::size_t>(c >> 3, (total - i) / 2);
    if (command == 1) {
      if (f.type == MvtGeomType::point) {
        if (!open) openPart();
        append(count);
      } else {
        for (std::size_t k = 0; k < count; ++k) {
          closePart();
          openPart();
          append(1);
        }
      }
    } else if (command == 2) {
      if (!open) return drop();
      append(count);
    } else if (command != 7) {
      return drop();
    }
  }
  closePart();
  if (parts.size() == firstPart) return 0;
  f.partsEnd = static_cast<std::uint32_t>(parts.size());
  storeBox(box, f);

  if (polygon) {
    const auto begin = parts.begin() + static_cast<std::ptrdiff_t>(firstPart);
    const auto first = std::find_if(begin, parts.end(), [](const MvtPart& p) { return p.area != 0; });
    if (first != parts.end() && first->area < 0) {
      for (auto part = begin; part != parts.end(); ++part) {
        reverseRing(out + part->begin, part->end - part->begin);
        part->area = -part->area;
      }
    }
  }
  return w - base;
}

std::size_t placeOnePoint(std::uint32_t x, std::uint32_t y, MvtFeature& f, float* coords, std::size_t base,
                          std::vector<MvtPart>& parts) {
  const auto px = static_cast<float>(zigzag(x));
  const auto py = static_cast<float>(zigzag(y));
  coords[base] = px;
  coords[base + 1] = py;
  f.partsBegin = static_cast<std::uint32_t>(parts.size());
  parts.push_back(MvtPart{static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(base + 2), 0});
  f.partsEnd = f.partsBegin + 1;
  f.minX = f.maxX = px;
  f.minY = f.maxY = py;
  return 2;
}

}  // namespace tilevane
