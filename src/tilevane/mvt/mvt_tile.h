#pragma once
// Decoded vector tile: layers, features, packed tags and geometry parts.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

// Leaves the elements a resize adds uninitialised: the decoder makes room for
// a feature's numbers and writes them itself, and zeroing them first took a
// large share of the decoding.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Where one part of a feature lies in its layer's coordinate array, and (for
// polygons) the ring's signed area, clockwise on screen being positive.
struct MvtPart {
  std::uint32_t begin = 0;  // first float of the part in MvtLayer::coords
  std::uint32_t end = 0;    // one past its last float
  double area = 0;
  bool operator==(const MvtPart&) const = default;
};

// A feature's tags and geometry live in arrays shared by its layer (one
// allocation per layer rather than several per feature); the feature holds
// ranges into them. Read them through the layer: tags(f), part(f, k).
struct MvtFeature {
  std::int64_t id = 0;
  MvtGeomType type = MvtGeomType::unknown;
  // Range in MvtLayer::tagData: pairs of key index and value index.
  std::uint32_t tagsBegin = 0;
  std::uint32_t tagsEnd = 0;
  // Range in MvtLayer::parts: one part per ring or line (all points of a
  // point feature in one part); x, y pairs in tile units, y downwards, rings
  // without a closing repeat.
  std::uint32_t partsBegin = 0;
  std::uint32_t partsEnd = 0;
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  std::size_t partCount() const { return partsEnd - partsBegin; }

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
  // Storage of the features' tags and geometry (see MvtFeature).
  std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>> tagData;
  std::vector<MvtPart> parts;
  std::vector<float, UninitializedAllocator<float>> coords;

  std::span<const std::uint32_t> tags(const MvtFeature& f) const {
    return {tagData.data() + f.tagsBegin, tagData.data() + f.tagsEnd};
  }
  // The k-th part of `f` as x, y pairs.
  std::span<const float> part(const MvtFeature& f, std::size_t k) const {
    const MvtPart& p = parts[f.partsBegin + k];
    return {coords.data() + p.begin, coords.data() + p.end};
  }
  // Signed area of the k-th ring of a polygon feature (0 for other types).
  double ringArea(const MvtFeature& f, std::size_t k) const { return parts[f.partsBegin + k].area; }

  bool operator==(const MvtLayer&) const = default;
};

struct MvtTile {
  std::vector<MvtLayer> layers;
  bool operator==(const MvtTile&) const = default;
};

}  // namespace tilevane
