#pragma once
// Internal: which style layers a tile of zoom z serves. A tile stands for the
// display zooms [lo, hi): lo = z and hi = z + 1, except that a tile at the
// source's minimum zoom also serves every lower display zoom (lo = −∞) and
// one at its maximum zoom every higher one (hi = +∞). A layer applies when
// its zoom range [minzoom, maxzoom) meets that window.
#include <cstdint>
#include <limits>

namespace tilevane::pipeline_detail {

struct ZoomWindow {
  double lo;
  double hi;

  static ZoomWindow of(std::int64_t z, std::int64_t sourceMinZoom, std::int64_t sourceMaxZoom) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    return {sourceMinZoom < z ? static_cast<double>(z) : -kInfinity,
            z < sourceMaxZoom ? static_cast<double>(z + 1) : kInfinity};
  }

  bool meets(double layerMinZoom, double layerMaxZoom) const { return layerMinZoom < hi && layerMaxZoom > lo; }
};

}  // namespace tilevane::pipeline_detail
