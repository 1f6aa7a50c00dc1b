#pragma once
// Decoded vector tile: layers, features, packed tags and geometry parts.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace tilevane {

enum class MvtGeomType : std::uint8_t { unknown = 0, point = 1, lineString = 2, polygon = 3 };

// A property value: empty, text, 64-bit float, signed 64-bit integer or bool.
using MvtValue = std::variant<std::monostate, std::string, double, std::int64_t, bool>;

// A malformed message; the whole tile fails with it.
class MvtFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MvtLayer;

struct MvtFeature {
  std::int64_t id = 0;
  MvtGeomType type = MvtGeomType::unknown;
  // Pairs of key index and value index into the layer's tables.
  std::vector<std::uint32_t> tags;
  // One part per ring or line (all points of a point feature in one part);
  // x, y pairs in tile units, y downwards, rings without a closing repeat.
  std::vector<std::vector<float>> geometry;
  // Signed area per ring for polygons (clockwise on screen is positive).
  std::vector<double> ringAreas;
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  // Properties of this feature, limited to `keys` when given. Tag pairs with
  // out-of-range indices are skipped; a later pair for the same key wins.
  std::unordered_map<std::string, MvtValue> decodeProperties(
      const MvtLayer& layer, const std::unordered_set<std::string>* keys = nullptr) const;

  bool operator==(const MvtFeature&) const = default;
};

struct MvtLayer {
  std::string name;
  std::int64_t extent = 4096;
  // Read for diagnostics only; every version is accepted.
  std::int64_t version = 1;
  std::vector<std::string> keys;
  std::vector<MvtValue> values;
  std::vector<MvtFeature> features;

  bool operator==(const MvtLayer&) const = default;
};

struct MvtTile {
  std::vector<MvtLayer> layers;
  bool operator==(const MvtTile&) const = default;
};

}  // namespace tilevane
