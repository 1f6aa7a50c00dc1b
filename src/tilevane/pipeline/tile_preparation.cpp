/*
 * Turns a tile's bytes into a PreparedTile: prepareTileSync inflates and decodes them, then
 * prepareDecodedTile converts the wanted layers feature by feature. Keys and values are converted
 * once per layer into a LayerTable, and the properties built from it feed promoted ids and filter
 * evaluation. Filter results and meshes refer to a feature by its index in the layer's output
 * vector, so features must not be dropped or reordered once added. A running size estimate passes
 * through these steps and ends as the tile's byteSize.
 */
#include "tilevane/pipeline/tile_preparation.h"

#include <variant>

#include "tilevane/core/gunzip.h"
#include "tilevane/mesh/extrusion_mesh_builder.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/style/conversions.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {

// A layer's extent enters 32-bit tile arithmetic downstream.
constexpr std::int64_t kMaxExtent = std::int64_t{1} << 30;
constexpr std::int64_t kPartCost = 16;
constexpr std::int64_t kFeatureCost = 32;
constexpr std::int64_t kPropertyCost = 48;
constexpr std::int64_t kFilterResultCost = 16;
// Room a preparing thread keeps for decoding the next tile; a dense tile takes
// a few megabytes.
constexpr std::size_t kKeptDecodedBytes = std::size_t{16} << 20;

// Sums capacities rather than sizes, because capacity is what a reused tile goes on holding. Only
// the four large arrays count; keys and values do not.
std::size_t decodedBytes(const MvtTile& tile) {
  std::size_t bytes = 0;
  for (const MvtLayer& layer : tile.layers) {
    bytes += layer.features.capacity() * sizeof(MvtFeature) + layer.parts.capacity() * sizeof(MvtPart) +
             layer.coords.capacity() * sizeof(float) + layer.tagData.capacity() * sizeof(std::uint32_t);
  }
  return bytes;
}

PreparedGeomType typeOf(MvtGeomType type) {
  switch (type) {
    case MvtGeomType::point:
      return PreparedGeomType::point;
    case MvtGeomType::lineString:
      return PreparedGeomType::line;
    // Whatever is neither a point nor a line ends up as a polygon.
    default:
      return PreparedGeomType::polygon;
  }
}

// A boolean becomes 1 or 0, and numbers and texts pass unchanged. A missing property or any other
// kind of value gives an empty ExprValue.
ExprValue promotedId(const ExprValue* value) {
  if (!value) return ExprValue();
  if (value->isBool()) return ExprValue::integer(value->asBool() ? 1 : 0);
  if (value->isNumber() || value->isText()) return *value;
  return ExprValue();
}

// The layer's keys and values converted once for all its features; keys that
// are not wanted are marked so their tags are skipped.
struct LayerTable {
  std::vector<std::u16string> keys;
  std::vector<bool> keep;
  std::vector<ExprValue> values;
  // True once at least one key is wanted. While false, values stays empty and must not be indexed.
  bool any = false;

  LayerTable(const MvtLayer& layer, const PrepareInput::KeySet& wanted) {
    keys.reserve(layer.keys.size());
    keep.reserve(layer.keys.size());
    for (const auto& k : layer.keys) {
      // No key set means that every key is wanted; an empty set means that none is.
      const bool wantedKey = !wanted || wanted->count(k) != 0;
      keep.push_back(wantedKey);
      any = any || wantedKey;
      // An unwanted key leaves an empty text in its place, so that tag indices still line up with
      // the vector.
      keys.push_back(wantedKey ? utf8ToUtf16(k) : std::u16string());
    }
    if (!any) return;
    values.reserve(layer.values.size());
    for (const auto& v : layer.values) values.push_back(styleValueOf(v));
  }
};

// Tag pairs with indices out of range are skipped; a later pair for the same
// key wins.
ExprValue propertiesOf(const MvtLayer& layer, const LayerTable& table, const MvtFeature& feature) {
  if (!table.any) return emptyMap();
  MapBuilder builder;
  const auto tags = layer.tags(feature);
  // An unpaired last tag is ignored: with 5 tags the pairs at 0 and 2 are read, then 4 + 1 < 5
  // fails.
  for (std::size_t i = 0; i + 1 < tags.size(); i += 2) {
    const std::uint32_t k = tags[i], v = tags[i + 1];
    // The range test on k must come before keep[k], which has one entry per key.
    if (k >= table.keys.size() || v >= table.values.size() || !table.keep[k]) continue;
    builder.set(table.keys[k], table.values[v]);
  }
  return builder.size() == 0 ? emptyMap() : builder.build();
}

// Runs each listed filter over the features and stores the matching indices in ascending order. A
// nullopt entry means that all features match, an empty list that none does, and no entry that the
// filter was not available. With 3 features, matches 0 and 2 add 4 * 2 + 16 = 24 to the size; a
// full match adds 16.
FilterResults resolveFilters(const std::vector<PreparedFeature>& features, const std::vector<std::int32_t>& ids,
                             const CompiledFilters& filters, std::int64_t& size) {
  FilterResults results;
  if (ids.empty()) return results;
  // One context per feature, shared by every filter: zoom 0, no state, no
  // variables (only filters that read none of those carry an id).
  std::vector<EvalContext> contexts;
  contexts.reserve(features.size());
  for (const auto& f : features) contexts.emplace_back(0.0, f.properties, geometryTypeName(f.type), f.id);
  for (const std::int32_t id : ids) {
    if (results.count(id)) continue;
    const CompiledExpression* filter = filters[id];
    if (!filter) continue;
    std::vector<std::uint32_t> matching;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
      if (filterMatches((*filter)(contexts[i]))) matching.push_back(static_cast<std::uint32_t>(i));
    }
    if (matching.size() == features.size()) {
      results.emplace(id, std::nullopt);
      size += kFilterResultCost;
    } else {
      // The count has to be read before the next line moves the list away.
      size += 4 * static_cast<std::int64_t>(matching.size()) + kFilterResultCost;
      results.emplace(id, std::move(matching));
    }
  }
  return results;
}

}  // namespace

ExprValue styleValueOf(const MvtValue& value) {
  return std::visit(
      [](const auto& v) -> ExprValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return ExprValue();
        } else if constexpr (std::is_same_v<T, std::string>) {
          return ExprValue::textUtf8(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return ExprValue::number(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return ExprValue::integer(v);
        } else {
          // Reached by whatever alternative the tests above do not name, so a type added to
          // MvtValue needs its own branch.
          return ExprValue::boolean(v);
        }
      },
      value);
}

bool filterMatches(const ExprValue& value) { return toBoolean(value); }

std::shared_ptr<const std::vector<std::uint8_t>> maybeGunzip(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  // The size test guards the two byte reads; null, empty and one-byte inputs come back unchanged.
  if (!bytes || bytes->size() < 2 || (*bytes)[0] != 0x1F || (*bytes)[1] != 0x8B) return bytes;
  return std::make_shared<const std::vector<std::uint8_t>>(gunzip(*bytes));
}

PreparedTilePtr prepareTileSync(const PrepareInput& input, const CompiledFilters* filters) {
  static const std::vector<std::uint8_t> kNoBytes;
  const auto bytes = maybeGunzip(input.bytes);
  // Each thread decodes into a tile it keeps for the next one (see
  // decodeMvtInto), unless an unusually large tile made its arrays huge.
  thread_local MvtTile decoded;
  // Null input is decoded as an empty span instead of being dereferenced.
  decodeMvtInto(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(kNoBytes), decoded);
  PreparedTilePtr prepared = prepareDecodedTile(decoded, input, filters);
  // Has to follow the preparation, which still reads the decoded layers. Assigning a new tile
  // gives the large arrays back.
  if (decodedBytes(decoded) > kKeptDecodedBytes) decoded = MvtTile();
  return prepared;
}

PreparedTilePtr prepareEveryLayer(const MvtTile& tile, const TileKey& key) {
  PrepareInput input;
  input.z = key.z();
  input.x = key.x();
  input.y = key.y();
  // nullopt asks for every property of the layer.
  for (const MvtLayer& layer : tile.layers) input.wanted.emplace(layer.name, std::nullopt);
  return prepareDecodedTile(tile, input);
}

// Leaves out layers that are not wanted, have an extent out of range or hold no features. A later
// layer with the same name replaces an earlier one in the result.
PreparedTilePtr prepareDecodedTile(const MvtTile& tile, const PrepareInput& input, const CompiledFilters* filters) {
  auto prepared = std::make_shared<PreparedTile>();
  prepared->key = TileKey(input.z, input.x, input.y);
  std::int64_t size = kPreparedTileBaseSize;
  for (const MvtLayer& layer : tile.layers) {
    const auto wanted = input.wanted.find(layer.name);
    if (wanted == input.wanted.end()) continue;
    // The upper bound also keeps the casts of the extent to 32 bits below lossless.
    if (layer.extent <= 0 || layer.extent > kMaxExtent) continue;
    const LayerTable table(layer, wanted->second);
    const auto promote = input.promoteIds.find(layer.name);
    const std::u16string promoteKey = promote == input.promoteIds.end() ? u"" : utf8ToUtf16(promote->second);
    std::optional<ExtrusionMeshBuilder> mesh;
    if (input.extrusionLayers.count(layer.name)) mesh.emplace(static_cast<std::int32_t>(layer.extent));

    std::vector<PreparedFeature> features;
    features.reserve(layer.features.size());
    std::vector<std::span<const float>> rings;
    std::vector<double> areas;
    for (const MvtFeature& f : layer.features) {
      PreparedFeature out;
      out.type = typeOf(f.type);
      out.properties = propertiesOf(layer, table, f);
      auto parts = std::make_shared<GeometryParts>();
      parts->reserve(f.partCount());
      for (std::size_t k = 0; k < f.partCount(); ++k) {
        const auto part = layer.part(f, k);
        // Copied because part is a view into the decoded tile, which a preparing thread overwrites
        // with its next tile.
        parts->emplace_back(part.begin(), part.end());
        // A part of 10 floats adds 4 * 10 + 16 = 56.
        size += 4 * static_cast<std::int64_t>(part.size()) + kPartCost;
      }
      if (mesh && out.type == PreparedGeomType::polygon) {
        // Both vectors are reused between features and run in parallel: entry k of each describes
        // part k.
        rings.clear();
        areas.clear();
        for (std::size_t k = 0; k < f.partCount(); ++k) {
          rings.push_back(layer.part(f, k));
          areas.push_back(layer.ringArea(f, k));
        }
        // features.size() is the index this feature is about to get, so the call must stay ahead
        // of the push_back at the end of the loop.
        mesh->add(static_cast<std::int32_t>(features.size()), rings, areas);
      }
      // Without a promoted property the tile's own id counts, and 0 means no id. With one, the
      // tile's id is not used even if the property is missing.
      if (promote == input.promoteIds.end()) {
        if (f.id != 0) out.id = ExprValue::integer(f.id);
      } else if (out.properties.isMap()) {
        // Searches only the kept properties, so the promoted key has to be among the layer's
        // wanted keys.
        out.id = promotedId(out.properties.asMap().find(promoteKey));
      }
      out.parts = std::move(parts);
      out.minX = static_cast<float>(f.minX);
      out.minY = static_cast<float>(f.minY);
      out.maxX = static_cast<float>(f.maxX);
      out.maxY = static_cast<float>(f.maxY);
      const auto propertyCount = out.properties.isMap() ? out.properties.asMap().entries.size() : 0;
      // A feature with 3 properties adds 48 * 3 + 32 = 176.
      size += kPropertyCost * static_cast<std::int64_t>(propertyCount) + kFeatureCost;
      features.push_back(std::move(out));
    }
    if (features.empty()) continue;

    FilterResults results;
    if (filters && input.filterIds) {
      if (auto ids = input.filterIds->find(layer.name); ids != input.filterIds->end()) {
        results = resolveFilters(features, ids->second, *filters, size);
      }
    }
    ExtrusionMeshPtr built;
    if (mesh && !mesh->isEmpty()) {
      built = std::make_shared<const ExtrusionMesh>(mesh->build());
      size += built->byteSize();
    }
    // Moves the features away, so the filters must have been resolved by now. A layer without mesh
    // triangles to show passes a null mesh.
    prepared->layers[layer.name] = std::make_shared<PreparedSourceLayer>(
        layer.name, static_cast<std::int32_t>(layer.extent), std::move(features), std::move(results),
        std::move(built));
  }
  prepared->byteSize = size;
  return prepared;
}

}  // namespace tilevane
