/*
 * Reduces the style layers of one source to entries with a filter id, then answers per zoom which
 * ids apply to each source layer. Entries are fixed at construction; idsAt writes its memo even
 * though it is const, so threads sharing a plan need a lock.
 */
#include "tilevane/pipeline/tile_filter_plan.h"

#include <algorithm>

#include "tilevane/pipeline/zoom_window.h"

namespace tilevane {

TileFilterPlan::TileFilterPlan(const std::vector<const ThemeLayer*>& layers, std::int64_t sourceMinZoom,
                               std::int64_t sourceMaxZoom)
    : minZoom_(sourceMinZoom), maxZoom_(sourceMaxZoom) {
  for (const ThemeLayer* layer : layers) {
    if (!layer || !layer->sourceLayer || !layer->filterId) continue;
    entries_.push_back({*layer->filterId, layer->minzoom, layer->maxzoom, *layer->sourceLayer});
  }
}

const std::optional<TileFilterPlan::Ids>& TileFilterPlan::idsAt(std::int64_t z) const {
  if (auto it = memo_.find(z); it != memo_.end()) return it->second;
  const auto window = pipeline_detail::ZoomWindow::of(z, minZoom_, maxZoom_);
  Ids ids;
  for (const Entry& e : entries_) {
    if (!window.meets(e.minzoom, e.maxzoom)) continue;
    auto& list = ids[e.sourceLayer];
    // Layers with ids 7, 3, 7 give 7, 3.
    if (std::find(list.begin(), list.end(), e.filterId) == list.end()) list.push_back(e.filterId);
  }
  std::optional<Ids> answer;
  if (!ids.empty()) answer = std::move(ids);
  // Map nodes stay put and none is erased, so the reference lasts as long as the plan.
  return memo_.emplace(z, std::move(answer)).first->second;
}

}  // namespace tilevane
