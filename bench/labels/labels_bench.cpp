// Label work per frame and per tile: symbol layout of a real street tile,
// label identities, the collision grid, a placement pass over the Iran map,
// glyph range decoding and glyph shaping (the painter's frames are in
// label_painter_bench.cpp). The decode rate of the JavaScript reference (pbf) on the same body
// is printed by tools/oracles/labels_bench.mjs for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tilevane/label/collision_index.h"
#include "tilevane/label/label_identity_index.h"
#include "tilevane/label/placement_pass.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/text/glyph_pbf.h"
#include "tilevane/text/glyph_range.h"
#include "tilevane/text/glyph_shaper.h"

namespace {

using namespace tilevane;
using namespace tilevane::labels;

// A file that can't be opened gives an empty vector rather than an error, and callers test for
// that to skip their work. The braces stand for the end-of-stream iterator.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

const std::string kOracles = std::string(ORVANTA_SOURCE_DIR) + "/tools/oracles/node_modules/";

// San Francisco at zoom 15 under bright-v9, one display tile of the same key.
struct RealTile {
  std::shared_ptr<const Theme> theme;
  DisplayTileData data;
  bool ok = false;

  // When either file is missing the constructor returns early, so ok stays false and theme stays
  // null; callers must test ok before they touch either. The key is set before the layers are
  // prepared because prepareEveryLayer takes it, and the source is stored under the name that the
  // style's layers refer to.
  RealTile() {
    const auto style = fileBytes(kOracles + "@mapbox/mapbox-gl-styles/styles/bright-v9.json");
    const auto tile = fileBytes(kOracles + "@mapbox/mvt-fixtures/real-world/sanfrancisco/15-5238-12666.mvt");
    if (style.empty() || tile.empty()) return;
    theme = ThemeReader().read(nlohmann::ordered_json::parse(style.begin(), style.end()));
    data.key = TileKey(15, 5238, 12666);
    data.sources["mapbox"] = prepareEveryLayer(decodeMvt(tile), data.key);
    ok = true;
  }
};

// Built on the first call and then shared, so parsing and decoding happen once and only if a
// benchmark that needs the tile runs. Both callers fetch it before their timed loop, which keeps
// that cost out of the figures.
RealTile& realTile() {
  static RealTile tile;
  return tile;
}

void BM_LayoutRealTile(benchmark::State& state) {
  RealTile& tile = realTile();
  if (!tile.ok) {
    state.SkipWithError("run scripts/setup: the oracle packages hold the tile and the style");
    return;
  }
  std::size_t candidates = 0;
  for (auto _ : state) {
    auto symbols = SymbolLayouter::layout(tile.data, false, *tile.theme, 14);
    candidates = symbols.size();
    benchmark::DoNotOptimize(symbols);
  }
  state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_LayoutRealTile)->Unit(benchmark::kMicrosecond);

// Layout runs once, outside the loop, so only the assignment is timed. The index and the last ids
// outlive each iteration: the first pass starts from none(), and later ones are given the ids of
// the pass before.
void BM_AssignRealTile(benchmark::State& state) {
  RealTile& tile = realTile();
  if (!tile.ok) {
    state.SkipWithError("run scripts/setup: the oracle packages hold the tile and the style");
    return;
  }
  const auto symbols = SymbolLayouter::layout(tile.data, false, *tile.theme, 14);
  LabelIdentityIndex index;
  // The first iteration dereferences this value, so it can't start as a null pointer.
  LabelIds ids = LabelIdentityIndex::none();
  for (auto _ : state) {
    // A relayout of the same tile: every candidate finds its own id again.
    ids = index.assign(tile.data.key, symbols, *ids);
    benchmark::DoNotOptimize(ids);
  }
  state.counters["candidates"] = static_cast<double>(symbols.size());
}
BENCHMARK(BM_AssignRealTile)->Unit(benchmark::kMicrosecond);

void BM_CollisionGrid(benchmark::State& state) {
  // The fixed seed gives the same boxes on each run, so placed can be compared between runs of one
  // build. The four draws per box come from one generator, so changing their order changes the
  // data.
  std::mt19937 random(7);
  // The ranges reach past the 1024 × 760 grid on purpose of coverage: a box with left -100 and
  // width 60 ends at -40, wholly outside, while one with left -30 straddles the edge.
  std::uniform_real_distribution<double> x(-100, 1124), y(-100, 860), w(10, 120), h(8, 24);
  std::vector<CollisionBox> boxes(5000);
  for (auto& b : boxes) {
    b.left = x(random);
    b.top = y(random);
    b.right = b.left + w(random);
    b.bottom = b.top + h(random);
  }
  std::size_t placed = 0;
  for (auto _ : state) {
    // A fresh index and a zeroed count make each iteration the same full pass; with a kept index
    // the second pass would meet the boxes of the first. Building the index is part of the time.
    CollisionIndex index(1024, 760);
    placed = 0;
    for (const auto& b : boxes) {
      // Placement is greedy: a box is inserted only if it is free of those before it, so earlier
      // boxes win and a rejected one leaves nothing in the index.
      if (index.free({&b, 1}, Overlap::never, nullptr)) {
        index.insert({&b, 1}, Overlap::never);
        ++placed;
      }
    }
    benchmark::DoNotOptimize(placed);
  }
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_CollisionGrid)->Unit(benchmark::kMicrosecond);

// A range body like a real one: 190 glyphs of about 14 x 18 pixels.
std::vector<std::uint8_t> syntheticRange() {
  // Protobuf varint: seven bits a byte, lowest first, with the high bit set while more follow.
  // Glyph 96 is 14 × 18, so its bitmap length is 20 × 24 = 480, written as 0xE0 0x03.
  auto varint = [](std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<std::uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
  };
  // Writes a length-delimited field. The key already holds field number and wire type, so 10, 18
  // and 26 are fields 1, 2 and 3 with type 2. The length precedes the payload, so messages are
  // built from the inside out: glyph, stack, body.
  auto field = [&](std::vector<std::uint8_t>& out, std::uint64_t key, const std::vector<std::uint8_t>& payload) {
    varint(out, key);
    varint(out, payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
  };
  std::vector<std::uint8_t> stack;
  field(stack, 10, {'O', 'p', 'e', 'n'});
  for (std::uint32_t id = 32; id < 222; ++id) {
    const std::uint32_t w = 8 + id % 10, h = 12 + id % 9;
    std::vector<std::uint8_t> glyph;
    varint(glyph, 8);
    varint(glyph, id);
    // The bitmap carries a border of three pixels on each side, hence w + 6 by h + 6, and its
    // length has to agree with the width and height written below. The parentheses matter: they
    // mean count and value, and ids below 222 fit in the byte.
    field(glyph, 18, std::vector<std::uint8_t>((w + 6) * (h + 6), static_cast<std::uint8_t>(id)));
    // Fields 3 to 7 as plain varints: width, height, left, top and advance. Left and top are
    // zigzag coded in the glyph format, so 2 means 1 and 37 means -19.
    for (auto [key, value] : {std::pair{24u, w}, {32u, h}, {40u, 2u}, {48u, 37u}, {56u, w + 2}}) {
      varint(glyph, key);
      varint(glyph, value);
    }
    field(stack, 26, glyph);
  }
  std::vector<std::uint8_t> body;
  field(body, 10, stack);
  return body;
}

// The Iran map as the fixture map server serves it: the catalogue's cities
// under its city layer, in a 1024 × 760 view of zoom 5 around 32.4° N,
// 53.7° E; every display tile's candidates laid out, given ids and put on
// screen as the layer does for a frame.
struct IranFrame {
  std::shared_ptr<const Theme> theme;
  std::vector<SymbolList> tiles;
  LabelIdentityIndex identities;
  std::vector<PlacedSymbol> frame;

  // Without the catalogue the constructor leaves frame empty, which BM_PlacementPass takes as the
  // sign to skip.
  IranFrame() {
    const auto catalogue = fileBytes(std::string(ORVANTA_SOURCE_DIR) + "/assets/data/locations.json");
    if (catalogue.empty()) return;
    theme = ThemeReader().read(nlohmann::ordered_json::parse(R"({"version": 8,
        "sources": {"iran": {"type": "vector"}},
        "layers": [{"id": "cities", "type": "symbol", "source": "iran", "source-layer": "place",
          "layout": {"text-field": ["get", "name"], "text-font": ["Open Sans Regular"], "text-size": 13,
                     "symbol-sort-key": ["get", "rank"]}}]})"));
    const double zoom = 5, width = 1024, height = 760;
    // The world is 256 × 2^5 = 8192 pixels wide at this zoom. The centre falls at about x 5318, y
    // 3316, which is in tile column 20, row 12.
    const double world = 256 * std::exp2(zoom);
    const auto worldX = [&](double lon) { return (lon + 180) / 360 * world; };
    // Web Mercator, with y growing southwards. A latitude of exactly ±90° would make the logarithm
    // infinite, so the input has to stay short of the poles.
    const auto worldY = [&](double lat) {
      const double s = std::sin(lat * M_PI / 180);
      return (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * world;
    };
    const double centreX = worldX(53.7), centreY = worldY(32.4);
    const auto cities = nlohmann::json::parse(catalogue.begin(), catalogue.end()).at("cities");
    // An ordered map, so tiles are visited by column and then row, and the frame is put together
    // in the same order on each run.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<PreparedFeature>> features;
    int rank = 0;
    for (const auto& city : cities) {
      const double x = worldX(city.at("lon").get<double>()), y = worldY(city.at("lat").get<double>());
      const TileKey key(5, static_cast<std::int64_t>(x / 256), static_cast<std::int64_t>(y / 256));
      const std::string name = city.at("c") == "IR" ? city.at("names").at("fa") : city.at("names").at("en");
      // Tile units are 4096 to 256 pixels, hence the factor 16, which must agree with the extent
      // given to PreparedSourceLayer below. A city 198 pixels from the tile's left edge gets x
      // 3168.
      const auto fx = static_cast<float>((x - key.x() * 256.0) * 16), fy = static_cast<float>((y - key.y() * 256.0) * 16);
      PreparedFeature f;
      f.type = PreparedGeomType::point;
      f.parts = std::make_shared<const GeometryParts>(GeometryParts{{fx, fy}});
      // The rank is the city's position in the catalogue and feeds symbol-sort-key, where lower
      // values come first.
      f.properties = valueFromJson(Json{{"name", name}, {"rank", rank++}});
      f.minX = f.maxX = fx;
      f.minY = f.maxY = fy;
      features[{key.x(), key.y()}].push_back(std::move(f));
    }
    for (auto& [column, list] : features) {
      const TileKey key(5, column.first, column.second);
      // The tile's top left corner on screen, with the map centre in the middle of the view. Tile
      // 20, 12 lands at about 5120 - 5318 + 512 = 314 across and 3072 - 3316 + 380 = 136 down.
      const double left = key.x() * 256.0 - centreX + width / 2, top = key.y() * 256.0 - centreY + height / 2;
      // Drops tiles wholly outside the view; one that merely touches an edge is kept.
      if (left > width || top > height || left + 256 < 0 || top + 256 < 0) continue;
      auto tile = std::make_shared<PreparedTile>();
      tile->key = key;
      tile->layers["place"] = std::make_shared<PreparedSourceLayer>("place", 4096, std::move(list));
      DisplayTileData data;
      data.key = key;
      data.sources["iran"] = tile;
      auto symbols = std::make_shared<const std::vector<SymbolInstance>>(
          SymbolLayouter::layout(data, false, *theme, zoom));
      TileLabelInput input;
      input.ids = identities.assign(key, *symbols, {});
      // Read before appendPlacedSymbols extends the frame, so it is the number of symbols that
      // earlier tiles contributed.
      input.order = static_cast<int>(frame.size());
      input.symbols = symbols;
      input.transform = std::make_shared<const TileTransform>(QPointF(left, top), 1, 0);
      appendPlacedSymbols(input, frame);
      tiles.push_back(std::move(symbols));
    }
  }
};

IranFrame& iranFrame() {
  static IranFrame frame;
  return frame;
}

// Text measured once per label, as the map's outline does: 0.6 em a
// character, 1.2 em high at 16 px per em.
QSizeF averageMeasure(const SymbolInstance& symbol) { return {9.6 * static_cast<double>(symbol.text.size()), 19.2}; }

void BM_PlacementPass(benchmark::State& state) {
  IranFrame& iran = iranFrame();
  if (iran.frame.empty()) {
    state.SkipWithError("assets/data/locations.json missing");
    return;
  }
  // The pass outlives the iterations, so anything it keeps from one run is there for the next, as
  // with successive frames of a still map.
  PlacementPass pass;
  std::size_t placed = 0;
  for (auto _ : state) {
    // Size and zoom have to match those IranFrame used to position the tiles.
    const auto boxes = pass.run(iran.frame, QSizeF(1024, 760), 5, averageMeasure);
    placed = boxes.size();
    benchmark::DoNotOptimize(placed);
  }
  state.counters["candidates"] = static_cast<double>(iran.frame.size());
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_PlacementPass)->Unit(benchmark::kMicrosecond);

void BM_GlyphDecode(benchmark::State& state) {
  const auto body = syntheticRange();
  for (auto _ : state) {
    auto glyphs = decodeGlyphPbf(body);
    benchmark::DoNotOptimize(glyphs);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["ranges_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GlyphDecode)->Unit(benchmark::kMicrosecond);

// Times decoding and building together, so the share of build is the difference from
// BM_GlyphDecode, which decodes an equal body.
void BM_GlyphPack(benchmark::State& state) {
  auto body = std::make_shared<const GlyphRange::Bytes>(syntheticRange());
  for (auto _ : state) {
    auto range = GlyphRange::build(body, decodeGlyphPbf(*body), 0);
    benchmark::DoNotOptimize(range);
  }
}
BENCHMARK(BM_GlyphPack)->Unit(benchmark::kMicrosecond);

// Adapts a single range to the lookup that shapeGlyphs expects. It holds a reference, so the range
// must outlive it.
class RangeLookup final : public GlyphLookup {
 public:
  explicit RangeLookup(const GlyphRange& range) : range_(range) {}
  const SdfGlyph* glyph(char16_t c) override { return range_.glyph(c); }

 private:
  const GlyphRange& range_;
};

void BM_ShapeGlyphs(benchmark::State& state) {
  auto body = std::make_shared<const GlyphRange::Bytes>(syntheticRange());
  const auto range = GlyphRange::build(body, decodeGlyphPbf(*body), 0);
  RangeLookup lookup(*range);
  std::vector<std::u16string> labels;
  // Letters and the joining space all lie within ids 32 to 221 of the synthetic range, so each
  // character has a glyph there. The modulus 8 below must follow the number of words.
  const std::u16string words[] = {u"Main", u"Street", u"North", u"Avenue", u"Park", u"Saint", u"Mission", u"Bay"};
  std::mt19937 random(3);
  for (int i = 0; i < 1000; ++i) {
    std::u16string text;
    const int n = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < n; ++k) text += (k ? u" " : u"") + words[random() % 8];
    labels.push_back(std::move(text));
  }
  // One iteration shapes all 1000 labels, so the reported time is per thousand; the counter
  // multiplies by the label count to give a rate per label.
  for (auto _ : state) {
    for (const auto& text : labels) {
      auto shaped = shapeGlyphs(text, lookup, 10, 0.5, 0, 1.2);
      benchmark::DoNotOptimize(shaped);
    }
  }
  state.counters["labels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * labels.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShapeGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
