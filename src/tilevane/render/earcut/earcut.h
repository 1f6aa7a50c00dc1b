#pragma once
// Ear-clipping triangulation of one polygon with holes (the roofs of
// extruded polygons).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tilevane {

// `coords` holds x, y pairs: the outer ring, then each hole. `holeStarts`
// gives the vertex index at which each hole begins, ascending. Triangles are
// appended to `out` as vertex indices (three per triangle); existing entries
// stay. Returns the number of indices appended. Degenerate input yields fewer
// or no triangles; coordinates are expected to be finite.
std::size_t earcut(std::span<const double> coords, std::span<const std::uint32_t> holeStarts,
                   std::vector<std::uint32_t>& out);

}  // namespace tilevane
