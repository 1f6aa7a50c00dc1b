#pragma once
// Files under tests/fixtures/render: style JSON and vector tiles prepared as
// the stand-in tile preparation does.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"

namespace tilevane::testing {

inline const std::string kRenderFixtures = std::string(ORVANTA_FIXTURES_DIR) + "/render/";

inline std::vector<std::uint8_t> readRenderFixture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline Json readRenderJson(const std::string& path) {
  const auto bytes = readRenderFixture(path);
  return Json::parse(bytes.begin(), bytes.end());
}

// `file` is relative to the render fixtures.
inline PreparedTilePtr renderFixtureTile(const std::string& file, const TileKey& key) {
  return prepareEveryLayer(decodeMvt(readRenderFixture(kRenderFixtures + file)), key);
}

// The San Francisco block (15/5237–5239/12665–12667, Streets v7), row by
// row from the north-west.
inline std::vector<PreparedTilePtr> sanFranciscoBlock() {
  std::vector<PreparedTilePtr> tiles;
  for (int x = 5237; x <= 5239; ++x) {
    for (int y = 12665; y <= 12667; ++y) {
      tiles.push_back(renderFixtureTile("real/sanfrancisco-15-" + std::to_string(x) + "-" + std::to_string(y) + ".mvt",
                                        TileKey(15, x, y)));
    }
  }
  return tiles;
}

}  // namespace tilevane::testing
