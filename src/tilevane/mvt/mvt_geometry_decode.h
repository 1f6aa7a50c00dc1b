#pragma once
// The geometry decoding of mvt_geometry.h over any source of the command
// integers, so another protocol-buffer reader can be measured on it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tilevane/mvt/mvt_tile.h"

namespace tilevane::detail {

inline std::int64_t zigzag(std::uint32_t v) {
  return static_cast<std::int64_t>(static_cast<std::int32_t>((v >> 1) ^ (0u - (v & 1u))));
}

inline std::size_t minimumPoints(MvtGeomType type) {
  switch (type) {
    case MvtGeomType::point: return 1;
    case MvtGeomType::lineString: return 2;
    default: return 3;
  }
}

// `in.next()` yields the next of `total` command integers (as their low 32
// bits); see decodeMvtGeometry.
template <class Varints>
bool decodeMvtGeometryFrom(Varints in, std::size_t total, MvtFeature& f, MvtLayer& layer) {
  f.partsBegin = f.partsEnd = static_cast<std::uint32_t>(layer.parts.size());
  if (f.type == MvtGeomType::unknown || total == 0) return false;

  // Every point takes two of the integers, so the stream never yields more
  // floats than it has integers: room for them is made once, written through
  // a pointer and trimmed at the end.
  const std::size_t base = layer.coords.size();
  layer.coords.resize(base + total);
  float* const out = layer.coords.data();
  std::size_t w = base;
  std::size_t partStart = base;
  bool open = false;
  const std::size_t minFloats = minimumPoints(f.type) * 2;
  const bool polygon = f.type == MvtGeomType::polygon;
  const std::size_t firstPart = layer.parts.size();
  // A dropped feature leaves the layer's arrays as they were.
  auto drop = [&] {
    layer.coords.resize(base);
    layer.parts.resize(firstPart);
    return false;
  };

  // The box lives in locals while parts are read and is stored once at the
  // end. A part's box is kept in integers as its points are read: converting
  // to float keeps order, so the float box of the points is the integer box
  // converted.
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
  std::int64_t partMinX = 0, partMinY = 0, partMaxX = 0, partMaxY = 0;
  std::int64_t x = 0, y = 0;
  auto openPart = [&] {
    partStart = w;
    open = true;
    partMinX = partMinY = std::numeric_limits<std::int64_t>::max();
    partMaxX = partMaxY = std::numeric_limits<std::int64_t>::min();
  };
  auto put = [&] {
    out[w++] = static_cast<float>(x);
    out[w++] = static_cast<float>(y);
    partMinX = x < partMinX ? x : partMinX;
    partMaxX = x > partMaxX ? x : partMaxX;
    partMinY = y < partMinY ? y : partMinY;
    partMaxY = y > partMaxY ? y : partMaxY;
  };
  auto closePart = [&] {
    if (!open) return;
    open = false;
    const std::size_t n = w - partStart;
    if (n < minFloats) {
      w = partStart;  // too short: dropped
      return;
    }
    minX = std::min(minX, static_cast<float>(partMinX));
    minY = std::min(minY, static_cast<float>(partMinY));
    maxX = std::max(maxX, static_cast<float>(partMaxX));
    maxY = std::max(maxY, static_cast<float>(partMaxY));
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
    layer.parts.push_back(MvtPart{static_cast<std::uint32_t>(partStart), static_cast<std::uint32_t>(w), area / 2});
  };

  std::size_t i = 0;  // integers read
  while (i < total) {
    const std::uint32_t c = in.next();
    ++i;
    const std::uint32_t command = c & 7;
    const std::size_t count = std::min<std::size_t>(c >> 3, (total - i) / 2);
    if (command == 1) {
      if (f.type == MvtGeomType::point) {
        if (!open) openPart();
        for (std::size_t k = 0; k < count; ++k) {
          x += zigzag(in.next());
          y += zigzag(in.next());
          put();
        }
      } else {
        for (std::size_t k = 0; k < count; ++k) {
          closePart();
          x += zigzag(in.next());
          y += zigzag(in.next());
          openPart();
          put();
        }
      }
      i += 2 * count;
    } else if (command == 2) {
      if (!open) return drop();
      for (std::size_t k = 0; k < count; ++k) {
        x += zigzag(in.next());
        y += zigzag(in.next());
        put();
      }
      i += 2 * count;
    } else if (command != 7) {
      return drop();
    }
  }
  closePart();
  if (layer.parts.size() == firstPart) return drop();
  layer.coords.resize(w);
  f.partsEnd = static_cast<std::uint32_t>(layer.parts.size());
  f.minX = minX;
  f.minY = minY;
  f.maxX = maxX;
  f.maxY = maxY;

  if (polygon) {
    const auto begin = layer.parts.begin() + static_cast<std::ptrdiff_t>(firstPart);
    const auto first = std::find_if(begin, layer.parts.end(), [](const MvtPart& p) { return p.area != 0; });
    if (first != layer.parts.end() && first->area < 0) {
      for (auto part = begin; part != layer.parts.end(); ++part) {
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
  return true;
}

}  // namespace tilevane::detail
