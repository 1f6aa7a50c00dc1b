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
// converted together, which gives the floats the 64-bit sums give.
void appendDeltas(const std::uint32_t* d, std::size_t count, bool narrow, std::int64_t& x, std::int64_t& y, float* out,
                  Box4& box) {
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
  // Whether no coordinate can leave 32 bits: none of the integers (the
  // commands included) is larger than `bits`, so no delta is larger than
  // (bits >> 1) + 1 either way and no sum of them larger than that times the
  // number of points.
  const bool narrow = (std::uint64_t{bits >> 1} + 1) * (total / 2) < (std::uint64_t{1} << 31);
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
    // The ring's signed area, ½ Σ (x_i − x_{i+1})(y_i + y_{i+1}) over the
    // closed ring, summed in two halves that do not wait on each other.
    double area = 0;
    if (polygon) {
      const float* p = out + partStart;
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
      area = even + odd;
    }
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
  f.minX = std::min(box.lo[0], box.lo[2]);
  f.minY = std::min(box.lo[1], box.lo[3]);
  f.maxX = std::max(box.hi[0], box.hi[2]);
  f.maxY = std::max(box.hi[1], box.hi[3]);

  if (polygon) {
    const auto begin = parts.begin() + static_cast<std::ptrdiff_t>(firstPart);
    const auto first = std::find_if(begin, parts.end(), [](const MvtPart& p) { return p.area != 0; });
    if (first != parts.end() && first->area < 0) {
      for (auto part = begin; part != parts.end(); ++part) {
        float* ring = out + part->begin;
        const std::size_t n = (part->end - part->begin) / 2;
        for (std::size_t a = 0, b = n - 1; a < b; ++a, --b) {
          std::swap(ring[2 * a], ring[2 * b]);
          std::swap(ring[2 * a + 1], ring[2 * b + 1]);
        }
        part->area = -part->area;
      }
    }
  }
  return w - base;
}

}  // namespace tilevane
