/*
 * Converts a decoded vector tile into the prepared form that the painters read. For each layer,
 * LayerTable converts the keys and values once, and propertiesOf then builds every feature's
 * property map by looking up its tags there. Unusable layers and features are skipped without an
 * error, so the result may hold no layers at all.
 */
#include "tilevane/render/tile/standin_tile_preparation.h"

#include <algorithm>
#include <variant>

#include "tilevane/style/utf16.h"

namespace tilevane {

ExprValue standinStyleValue(const MvtValue& value) {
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
          // This branch takes every alternative not named above, so a kind added to MvtValue needs
          // its own branch before it.
          return ExprValue::boolean(v);
        }
      },
      value);
}

namespace {

std::optional<PreparedGeomType> typeOf(MvtGeomType type) {
  switch (type) {
    case MvtGeomType::point:
      return PreparedGeomType::point;
    case MvtGeomType::lineString:
      return PreparedGeomType::line;
    case MvtGeomType::polygon:
      return PreparedGeomType::polygon;
    case MvtGeomType::unknown:
      break;
  }
  return std::nullopt;
}

ExprValue promotedId(const ExprValue& value) {
  if (value.isBool()) return ExprValue::integer(value.asBool() ? 1 : 0);
  if (value.isNumber() || value.isText()) return value;
  return ExprValue();
}

// Keys and values of one layer, converted once for all its features.
struct LayerTable {
  // Both lists keep the positions of the decoded layer, so a tag index addresses them directly.
  std::vector<std::u16string> keys;
  std::vector<ExprValue> values;
  explicit LayerTable(const MvtLayer& layer) {
    keys.reserve(layer.keys.size());
    for (const auto& k : layer.keys) keys.push_back(utf8ToUtf16(k));
    values.reserve(layer.values.size());
    for (const auto& v : layer.values) values.push_back(standinStyleValue(v));
  }
};

// Tag pairs with indices out of range are skipped; a later pair for the same
// key wins, as the decoder documents.
ExprValue propertiesOf(const MvtLayer& layer, const LayerTable& table, const MvtFeature& feature) {
  MapBuilder builder;
  const auto tags = layer.tags(feature);
  // Tags alternate between key index and value index: 0, 2, 1, 0 gives key 0 value 2 and key 1
  // value 0. An unpaired last tag is ignored.
  for (std::size_t i = 0; i + 1 < tags.size(); i += 2) {
    if (tags[i] >= table.keys.size() || tags[i + 1] >= table.values.size()) continue;
    builder.set(table.keys[tags[i]], table.values[tags[i + 1]]);
  }
  return builder.build();
}

}  // namespace

PreparedTilePtr standinPrepareTile(const MvtTile& tile, const TileKey& key, const std::optional<std::string>& promoteId) {
  auto prepared = std::make_shared<PreparedTile>();
  prepared->key = TileKey::wrapped(key.z(), key.x(), key.y());
  const std::u16string promoteKey = promoteId ? utf8ToUtf16(*promoteId) : std::u16string();
  for (const auto& layer : tile.layers) {
    // The upper bound, 1073741824, keeps the later cast to 32 bits from changing the value.
    if (layer.extent <= 0 || layer.extent > (std::int64_t{1} << 30)) continue;
    const LayerTable table(layer);
    std::vector<PreparedFeature> features;
    features.reserve(layer.features.size());
    for (const auto& f : layer.features) {
      const auto type = typeOf(f.type);
      if (!type || f.partCount() == 0) continue;
      PreparedFeature out;
      out.type = *type;
      out.properties = propertiesOf(layer, table, f);
      // Once a property is promoted, the tile's own id is not a fallback: a feature lacking the
      // property gets no id.
      if (promoteId) {
        const ExprValue* value = out.properties.asMap().find(promoteKey);
        out.id = value ? promotedId(*value) : ExprValue();
      } else if (f.id != 0) {
        out.id = ExprValue::integer(f.id);
      }
      // The coordinates are copied, so the prepared feature does not depend on the decoded tile's
      // storage.
      auto parts = std::make_shared<GeometryParts>();
      parts->reserve(f.partCount());
      for (std::size_t k = 0; k < f.partCount(); ++k) {
        const auto part = layer.part(f, k);
        parts->emplace_back(part.begin(), part.end());
      }
      out.parts = std::move(parts);
      out.minX = static_cast<float>(f.minX);
      out.minY = static_cast<float>(f.minY);
      out.maxX = static_cast<float>(f.maxX);
      out.maxY = static_cast<float>(f.maxY);
      features.push_back(std::move(out));
    }
    // This has to come before the construction below, as PreparedSourceLayer throws on an empty
    // feature list.
    if (features.empty()) continue;
    // A later layer of the same name replaces the earlier one.
    prepared->layers[layer.name] = std::make_shared<PreparedSourceLayer>(
        layer.name, static_cast<std::int32_t>(layer.extent), std::move(features));
  }
  return prepared;
}

}  // namespace tilevane
