// Decodes every vector tile fixture and compares with the expected table that
// tools/oracles/tiles_make_mvt_fixtures.mjs wrote from the reference reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "tilevane/mvt/mvt_decoder.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::vector<std::uint8_t> readBytes(const fs::path& p) {
  // Stream-buffer iterators copy bytes without skipping whitespace. A file that cannot be opened
  // gives an empty vector, not an error.
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Json valueJson(const tilevane::MvtValue& v) {
  return std::visit(
      [](const auto& x) -> Json {
        // The empty alternative has no JSON counterpart of its own, so it becomes null; the branch
        // is settled at compile time for each alternative.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
          return nullptr;
        } else {
          return x;
        }
      },
      v);
}

Json comparable(const tilevane::MvtTile& tile) {
  Json layers = Json::array();
  for (const auto& layer : tile.layers) {
    // The reference reader omits layers without features.
    if (layer.features.empty()) continue;
    Json values = Json::array();
    for (const auto& v : layer.values) values.push_back(valueJson(v));
    Json features = Json::array();
    for (const auto& f : layer.features) {
      // Starting from an explicit object makes a feature without properties compare as {} and not
      // as null. If a key repeats, the later value replaces the earlier one.
      Json properties = Json::object();
      for (const auto& [k, v] : f.decodeProperties(layer)) properties[k] = valueJson(v);
      Json geometry = Json::array();
      std::vector<double> ringAreas;
      for (std::size_t k = 0; k < f.partCount(); ++k) {
        const auto part = layer.part(f, k);
        Json pts = Json::array();
        // A part is a flat run of x, y pairs: 0, 0, 10, 5 becomes [[0,0],[10,5]].
        for (std::size_t i = 0; i < part.size(); i += 2) pts.push_back({part[i], part[i + 1]});
        geometry.push_back(pts);
        // Areas are pushed in part order, so entry k belongs to ring k of the geometry; points and
        // lines keep an empty array.
        if (f.type == tilevane::MvtGeomType::polygon) ringAreas.push_back(layer.ringArea(f, k));
      }
      features.push_back({{"id", f.id},
                          {"type", static_cast<int>(f.type)},
                          {"properties", properties},
                          {"geometry", geometry},
                          {"ringAreas", ringAreas},
                          {"bbox", {f.minX, f.minY, f.maxX, f.maxY}}});
    }
    layers.push_back({{"name", layer.name},
                      {"version", layer.version},
                      {"extent", layer.extent},
                      {"keys", layer.keys},
                      {"values", values},
                      {"features", features}});
  }
  return Json{{"layers", layers}};
}

}  // namespace

TEST(MvtFixtures, DecodeLikeTheReference) {
  const fs::path dir = fs::path(ORVANTA_FIXTURES_DIR) / "tiles" / "mvt";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".mvt") continue;
    // replace_extension changes the path in place, hence the copy: a.mvt leads to a.expected.json.
    const fs::path expectedPath = fs::path(entry.path()).replace_extension(".expected.json");
    // Decoding comes before the check for an expected table, so a fixture without one still fails
    // the test if decoding throws.
    const auto tile = tilevane::decodeMvt(readBytes(entry.path()));
    if (!fs::exists(expectedPath)) continue;  // large fixtures are checked by the live comparison only
    std::ifstream in(expectedPath);
    const Json expected = Json::parse(in);
    EXPECT_EQ(comparable(tile), expected) << entry.path().filename();
    ++compared;
  }
  // Without this floor the test would pass on a directory that holds no comparable fixtures.
  EXPECT_GE(compared, 3);
}
