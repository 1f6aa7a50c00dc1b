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
  // end. Float comparisons give the same box as double ones (the widening is
  // exact and keeps order), and are written so that a NaN never shrinks or
  // grows it.
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
  auto closePart = [&] {
    if (!open) return;
    open = false;
    const std::size_t n = w - partStart;
    if (n < minFloats) {
      w = partStart;  // too short: dropped
      return;
    }
    const float* p = out + partStart;
    // Locals, not the captured box: stores through `out` could alias it.
    float x0 = minX, y0 = minY, x1 = maxX, y1 = maxY;
    // The ring's signed area, ½ Σ (x_i − x_{i+1})(y_i + y_{i+1}) over the
    // closed ring, is summed in the same pass.
    double area = 0;
    for (std::size_t i = 0; i < n; i += 2) {
      const float px = p[i], py = p[i + 1];
      x0 = px < x0 ? px : x0;
      x1 = px > x1 ? px : x1;
      y0 = py < y0 ? py : y0;
      y1 = py > y1 ? py : y1;
      if (polygon) {
        const std::size_t j = i + 2 == n ? 0 : i + 2;
        area += (static_cast<double>(px) - static_cast<double>(p[j])) *
                (static_cast<double>(py) + static_cast<double>(p[j + 1]));
      }
    }
    minX = x0;
    minY = y0;
    maxX = x1;
    maxY = y1;
    layer.parts.push_back(MvtPart{static_cast<std::uint32_t>(partStart), static_cast<std::uint32_t>(w), area / 2});
  };

  std::int64_t x = 0, y = 0;
  std::size_t i = 0;  // integers read
  while (i < total) {
    const std::uint32_t c = in.next();
    ++i;
    const std::uint32_t command = c & 7;
    const std::size_t count = std::min<std::size_t>(c >> 3, (total - i) / 2);
    if (command == 1) {
      if (f.type == MvtGeomType::point) {
        if (!open) {
          partStart = w;
          open = true;
        }
        for (std::size_t k = 0; k < count; ++k) {
          x += zigzag(in.next());
          y += zigzag(in.next());
          out[w++] = static_cast<float>(x);
          out[w++] = static_cast<float>(y);
        }
      } else {
        for (std::size_t k = 0; k < count; ++k) {
          closePart();
          x += zigzag(in.next());
          y += zigzag(in.next());
          partStart = w;
          open = true;
          out[w++] = static_cast<float>(x);
          out[w++] = static_cast<float>(y);
        }
      }
      i += 2 * count;
    } else if (command == 2) {
      if (!open) return drop();
      for (std::size_t k = 0; k < count; ++k) {
        x += zigzag(in.next());
        y += zigzag(in.next());
        out[w++] = static_cast<float>(x);
        out[w++] = static_cast<float>(y);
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
