/*
 * Turns a theme that has been read into ordered JSON, working from the whole down to single
 * values. themeJson walks the layers in theme order and hands each to layerJson, which writes the
 * fields common to all layers and then those of fill and heatmap layers. Small helpers turn layer
 * types, key sets and optional texts into JSON. Absent optionals come out as null, which keeps
 * them apart from empty lists and texts, and the ordered JSON type keeps keys in insertion order,
 * so snapshots compare steadily.
 */
#pragma once
// A read theme as JSON: its id and, per layer, the selection fields and the
// flags the reader recorded. The style.theme op answers with it, and the
// real-style tests keep it as their snapshot.
#include <nlohmann/json.hpp>

#include "tilevane/style/filter_ids.h"
#include "tilevane/style/theme.h"

namespace orvanta::probe {

namespace theme_json_detail {

using Json = nlohmann::ordered_json;
using namespace tilevane;

inline const char* typeName(ThemeLayerType type) {
  switch (type) {
    case ThemeLayerType::background: return "background";
    case ThemeLayerType::fill: return "fill";
    case ThemeLayerType::line: return "line";
    case ThemeLayerType::circle: return "circle";
    case ThemeLayerType::symbol: return "symbol";
    case ThemeLayerType::raster: return "raster";
    case ThemeLayerType::hillshade: return "hillshade";
    case ThemeLayerType::heatmap: return "heatmap";
  }
  return "";
}

// Null means no set was recorded, while [] means a recorded set without keys. std::set iterates in
// sorted order, so keys b and a always come out as ["a","b"].
inline Json keySet(const std::optional<std::set<std::string>>& keys) {
  if (!keys) return nullptr;
  Json out = Json::array();
  for (const auto& k : *keys) out.push_back(k);
  return out;
}

inline Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

inline Json layerJson(const ThemeLayer& layer) {
  Json out = {{"id", layer.id},
              {"type", typeName(layer.type())},
              {"source", optionalText(layer.source)},
              {"sourceLayer", optionalText(layer.sourceLayer)},
              {"minzoom", layer.minzoom},
              {"maxzoom", layer.maxzoom},
              {"propertyKeys", keySet(layer.propertyKeys)},
              {"filterReadsZoom", layer.filterReadsZoom},
              {"readsFeatureState", layer.readsFeatureState},
              {"readsGeometry", layer.readsGeometry}};
  // The interned id itself depends on what the process read before; its text
  // does not.
  const std::string* filterText = layer.filterId ? FilterIds::shared().source(*layer.filterId) : nullptr;
  // Null covers both a layer without a filter and an id for which the shared table gives no text.
  out["filterId"] = filterText ? Json(*filterText) : Json();
  // The cast yields null for other layer types, so these keys are left out there instead of being
  // written as null.
  if (const auto* fill = layer.as<FillThemeLayer>()) {
    out["extrusion"] = fill->extrusion;
    out["heightReadsZoom"] = fill->heightReadsZoom;
    out["baseReadsZoom"] = fill->baseReadsZoom;
    out["colorReadsZoom"] = fill->colorReadsZoom;
    out["extrusionKeys"] = keySet(fill->extrusionKeys);
  }
  if (const auto* heatmap = layer.as<HeatmapThemeLayer>()) {
    out["radiusReadsZoom"] = heatmap->radiusReadsZoom;
    out["weightReadsZoom"] = heatmap->weightReadsZoom;
  }
  return out;
}

}  // namespace theme_json_detail

// {"id", "layers": [...], "globalStateKeys", "light"}
inline nlohmann::ordered_json themeJson(const tilevane::Theme& theme) {
  using theme_json_detail::Json;
  Json layers = Json::array();
  for (const auto& layer : theme.layers()) layers.push_back(theme_json_detail::layerJson(*layer));
  // Stays null when the theme has no global states; a theme that has them but with no keys gives
  // [].
  Json stateKeys = nullptr;
  if (theme.globalStates()) {
    stateKeys = Json::array();
    for (const auto& [key, _] : theme.globalStates()->themes) stateKeys.push_back(key);
  }
  return Json{{"id", theme.id()},
              {"layers", std::move(layers)},
              {"globalStateKeys", std::move(stateKeys)},
              {"light", theme.light().has_value()}};
}

}  // namespace orvanta::probe
