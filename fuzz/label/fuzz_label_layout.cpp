// Laying out labels of an arbitrary vector tile (decoded and prepared as the
// map layer does) and giving them identities never crashes or hangs, and
// every candidate's anchor lies in the tile's window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "tilevane/label/label_identity_index.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/theme_reader.h"

using namespace tilevane;

namespace {

// The theme is parsed on the first call and kept for the life of the process, so later inputs pay
// only for the layout. Its three symbol layers cover point, line and line-center placement, with
// text and spacing taken from feature properties the fuzzer controls.
const Theme& fuzzTheme() {
  static const auto theme = ThemeReader().read(nlohmann::ordered_json::parse(R"({
    "version": 8, "sources": {"s": {"type": "vector"}},
    "layers": [
      {"id": "points", "type": "symbol", "source": "s", "source-layer": "a",
       "layout": {"text-field": "{name}", "icon-image": "{class}", "text-transform": "uppercase"}},
      {"id": "lines", "type": "symbol", "source": "s", "source-layer": "a",
       "layout": {"text-field": ["get", "name"], "symbol-placement": "line", "symbol-spacing": ["get", "spacing"]}},
      {"id": "centres", "type": "symbol", "source": "s", "source-layer": "b", "filter": ["has", "name"],
       "layout": {"text-field": "{name}", "symbol-placement": "line-center"}}
    ]})"));
  return *theme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const MvtTile tile = decodeMvt({data, size});
    DisplayTileData display;
    display.key = TileKey(4, 3, 5);
    // An odd first byte prepares the tile as its parent: 4/3/5 halves to 3/1/2, so the child shows
    // part of it. That byte still belongs to the decoded tile, and the size test guards the read
    // on empty input.
    display.sources["s"] = prepareEveryLayer(tile, size > 0 && data[0] % 2 ? TileKey(3, 1, 2) : display.key);
    const auto symbols = labels::SymbolLayouter::layout(display, false, fuzzTheme(), 4);
    for (const auto& s : symbols) {
      // The negated range test also catches NaN, which fails every comparison.
      if (!(s.anchor.x() >= -0.5 && s.anchor.x() < 256.5 && s.anchor.y() >= -0.5 && s.anchor.y() < 256.5)) std::abort();
      (void)s.curveSafe();
      (void)s.glyphShapeable();
    }
    // A fresh index per input starts empty, so releasing the ids just assigned must bring its
    // count back to zero.
    labels::LabelIdentityIndex index;
    const auto ids = index.assign(display.key, symbols, {});
    if (ids->size() != symbols.size() || !index.invariantsHold()) std::abort();
    index.release(display.key, *ids);
    if (index.idCount() != 0) std::abort();
  } catch (const MvtFormatError&) {
  }
  return 0;
}
