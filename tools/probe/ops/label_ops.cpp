// Probe op of symbol layout: the label candidates of one display tile.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/core/gunzip.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/style/utf16.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;


// Runs symbol layout for one display tile and returns its label candidates as JSON. The op reads
// the style into a theme, then loads, unzips and decodes each listed source tile and prepares it
// under its own tile key. The prepared sources and the display key go to the layouter together,
// and each resulting symbol is serialised in the order received.
tilevane::TileKey labelTileKey(const Json& tile) {
  return tilevane::TileKey(requireField(tile, "z").get<std::int64_t>(), requireField(tile, "x").get<std::int64_t>(),
                           requireField(tile, "y").get<std::int64_t>());
}

// layerIndex is used unchecked as a position in theme.layers(), so pass the same theme that the
// layout ran with. A symbol with no icon gets a JSON null.
Json labelJson(const tilevane::labels::SymbolInstance& s, const tilevane::Theme& theme) {
  Json icon = nullptr;
  if (s.icon) icon = tilevane::utf16ToUtf8(*s.icon);
  return Json{{"layer", theme.layers()[static_cast<std::size_t>(s.layerIndex)]->id},
              {"layerIndex", s.layerIndex},
              {"anchor", Json::array({s.anchor.x(), s.anchor.y()})},
              {"angle", s.angle},
              {"alongLine", s.alongLine},
              {"pathDistance", s.pathDistance},
              {"text", tilevane::utf16ToUtf8(s.text)},
              {"icon", std::move(icon)},
              {"sortKey", s.sortKey},
              {"featureIndex", s.featureIndex},
              {"anchorIndex", s.anchorIndex},
              {"sourceKey", Json::array({s.sourceKey.z(), s.sourceKey.x(), s.sourceKey.y()})},
              {"glyphShapeable", s.glyphShapeable()},
              {"curveSafe", s.curveSafe()}};
}

// {"style": document or path, "sources": {id: {z, x, y, path}}, "display":
// [z, x, y], "zoom"} → the display tile's candidates in layout order.
Json labelLayoutOp(const Json& request) {
  const auto display = requireField(request, "display").get<std::vector<std::int64_t>>();
  // The size test comes first, so display[0] is read only when three entries exist.
  if (display.size() != 3 || display[0] < 0 || display[0] > 30) throw ProbeError("display must be [z, x, y], z 0..30");
  Json style = requireField(request, "style");
  if (style.is_string()) {
    const auto bytes = orvanta::probe::readProbeFile(style.get<std::string>());
    style = Json::parse(bytes.begin(), bytes.end());
  }
  const auto theme = tilevane::ThemeReader().read(style);
  // Without a zoom, the display tile's z minus one is used, never below zero: z 14 gives 13, and z
  // 0 gives 0 instead of -1.
  const double zoom = request.contains("zoom") ? request["zoom"].get<double>()
                                               : std::max<double>(0, static_cast<double>(display[0] - 1));
  tilevane::DisplayTileData data;
  data.key = tilevane::TileKey(display[0], display[1], display[2]);
  const Json sources = request.value("sources", Json::object());
  for (const auto& [id, tile] : sources.items()) {
    auto bytes = orvanta::probe::readProbeFile(requireField(tile, "path").get<std::string>());
    // 0x1f 0x8b is the gzip signature; other bytes go to the decoder unchanged. The size test
    // keeps both reads in bounds for very short files.
    if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) bytes = tilevane::gunzip(bytes);
    data.sources[id] = tilevane::prepareEveryLayer(tilevane::decodeMvt(bytes), labelTileKey(tile));
  }
  const auto symbols = tilevane::labels::SymbolLayouter::layout(data, request.value("tileLabels", false), *theme, zoom);
  Json list = Json::array();
  for (const auto& s : symbols) list.push_back(labelJson(s, *theme));
  return list;
}

const orvanta::probe::ProbeRegistrar kLabelLayout("label.layout", &labelLayoutOp);

}  // namespace
