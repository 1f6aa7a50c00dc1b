// Triangulating arbitrary polygons (finite coordinates, any hole layout)
// never crashes or hangs, and every index points at an input vertex.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tilevane/render/earcut/earcut.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // First byte: number of holes (up to 8); then one byte per hole start;
  // then the coordinates as 16-bit pairs, as a tile's integer geometry.
  const std::size_t holes = std::min<std::size_t>(data[0] % 9, size - 1);
  std::vector<std::uint32_t> holeStarts;
  for (std::size_t i = 0; i < holes; ++i) holeStarts.push_back(data[1 + i]);
  std::sort(holeStarts.begin(), holeStarts.end());
  std::vector<double> coords;
  for (std::size_t i = 1 + holes; i + 1 < size; i += 2) {
    std::int16_t v;
    std::memcpy(&v, data + i, 2);
    coords.push_back(v);
  }
  if (coords.size() % 2) coords.pop_back();
  std::vector<std::uint32_t> triangles;
  const std::size_t added = tilevane::earcut(coords, holeStarts, triangles);
  if (added != triangles.size() || added % 3 != 0) __builtin_trap();
  for (const auto index : triangles) {
    if (index >= coords.size() / 2) __builtin_trap();
  }
  return 0;
}
