/*
 * Works out which source layers need an extrusion mesh at a zoom, and a text that tells their zoom
 * ranges apart. Entries are fixed at construction; at() keeps its answer per zoom, while
 * signatureOf reads the entries regardless of zoom.
 */
#include "tilevane/pipeline/tile_mesh_plan.h"

#include <algorithm>

#include "tilevane/pipeline/zoom_window.h"
#include "tilevane/style/number_text.h"

namespace tilevane {

TileMeshPlan::TileMeshPlan(const std::vector<const FillThemeLayer*>& layers, std::int64_t sourceMinZoom,
                           std::int64_t sourceMaxZoom)
    : minZoom_(sourceMinZoom), maxZoom_(sourceMaxZoom) {
  for (const FillThemeLayer* layer : layers) {
    if (!layer || !layer->sourceLayer) continue;
    // Entry declares maxzoom before minzoom; both are doubles, so a swap here would still compile.
    entries_.push_back({layer->maxzoom, layer->minzoom, *layer->sourceLayer});
  }
}

const std::set<std::string>& TileMeshPlan::at(std::int64_t z) const {
  if (auto it = memo_.find(z); it != memo_.end()) return it->second;
  const auto window = pipeline_detail::ZoomWindow::of(z, minZoom_, maxZoom_);
  std::set<std::string> names;
  for (const Entry& e : entries_) {
    if (window.meets(e.minzoom, e.maxzoom)) names.insert(e.sourceLayer);
  }
  return memo_.emplace(z, std::move(names)).first->second;
}

std::optional<std::string> TileMeshPlan::signatureOf(const std::string& sourceLayer) const {
  std::vector<std::string> items;
  for (const Entry& e : entries_) {
    if (e.sourceLayer == sourceLayer) {
      items.push_back(formatNumberWithFraction(e.minzoom) + "-" + formatNumberWithFraction(e.maxzoom));
    }
  }
  if (items.empty()) return std::nullopt;
  // Makes the result independent of layer order. As texts, "15.0-24.0" sorts before "5.0-9.0", and
  // equal ranges are repeated.
  std::sort(items.begin(), items.end());
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ",";
    out += item;
  }
  return out;
}

}  // namespace tilevane
