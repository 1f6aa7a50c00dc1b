/*
 * Sorts the faces of a layer's tiles by height once, then picks those near the view and replays
 * the frame's batches. The sort fixes the entry numbers, each a pair of layout and face. Culling
 * lists the accepted entries in that same order, so lower faces stay ahead of taller ones. An
 * order has to come from the sort before it is culled, because the sort sizes the visible list.
 */
#include "tilevane/render/extrusion/extrusion_layer_order.h"

#include <algorithm>
#include <cmath>

#include "tilevane/render/canvas/clamped_int.h"

namespace tilevane {

namespace {

// The height of a face for sorting: its height, or the mean of its height
// and next height.
double sortHeight(const ExtrusionLayout& layout, std::size_t face) {
  const double h = layout.heights[face];
  return layout.nextHeights ? (h + (*layout.nextHeights)[face]) / 2 : h;
}

}  // namespace

// One shared empty table that lives as long as the program, so a fresh order can point at it
// instead of holding null.
const std::vector<std::uint32_t>& ExtrusionLayerOrder::noTable() {
  static const std::vector<std::uint32_t> empty;
  return empty;
}

std::uint16_t ExtrusionLayerOrder::bucketOf(const ExtrusionLayout& layout, std::size_t face) {
  return static_cast<std::uint16_t>(clampedRound(10 * sortHeight(layout, face), 0, 65535));
}

std::unique_ptr<ExtrusionLayerOrder> ExtrusionLayerOrder::sorted(std::shared_ptr<FillThemeLayer> layer,
                                                                 const std::vector<ExtrusionTileRecord>& records) {
  auto order = std::make_unique<ExtrusionLayerOrder>();
  order->layer = std::move(layer);
  std::size_t entries = 0;
  for (const auto& record : records) {
    order->layouts.push_back(record.layout);
    entries += record.layout->faceCount();
  }
  // A counting sort over decimetre buckets: faces are sorted once per order,
  // not per frame; equal buckets keep layout order, then face order.
  thread_local std::vector<std::int32_t> counts;
  // Counts are stored one slot up, hence the extra slot: after the running sum each bucket's slot
  // holds its first position. Faces in buckets 30, 30 and 50 give start 0 for bucket 30 and start
  // 2 for bucket 50.
  counts.assign(65537, 0);
  for (const auto& layout : order->layouts) {
    for (std::size_t f = 0; f < layout->faceCount(); ++f) ++counts[bucketOf(*layout, f) + 1u];
  }
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  order->entryLayout.resize(entries);
  order->entryFace.resize(entries);
  for (std::size_t l = 0; l < order->layouts.size(); ++l) {
    const ExtrusionLayout& layout = *order->layouts[l];
    for (std::size_t f = 0; f < layout.faceCount(); ++f) {
      const auto position = static_cast<std::size_t>(counts[bucketOf(layout, f)]++);
      order->entryLayout[position] = static_cast<std::int32_t>(l);
      order->entryFace[position] = static_cast<std::int32_t>(f);
    }
  }
  const std::size_t n = order->layouts.size();
  order->originX.assign(n, 0);
  order->originY.assign(n, 0);
  order->scale.assign(n, 0);
  order->tables.assign(n, &noTable());
  order->active.assign(n, 0);
  order->masks.assign(n, std::nullopt);
  order->lastActive.assign(n, 0);
  for (std::size_t l = 0; l < n; ++l) order->indexOf.emplace(order->layouts[l].get(), l);
  // Full length up front, since culling writes by index; only the first visibleCount numbers are
  // valid.
  order->visible.resize(entries);
  return order;
}

bool ExtrusionLayerOrder::cull(QPointF origin, double zoom, double hw, double hh) {
  if (cullArea && zoom - cullArea->zoom < 0.5) {
    // Brings the view to the zoom of the last cull. Zooming out makes the factor exceed 1, so the
    // view soon outgrows the area.
    const double e = std::exp2(cullArea->zoom - zoom);
    if ((origin.x() - hw) * e >= cullArea->left && (origin.x() + hw) * e <= cullArea->right &&
        (origin.y() - hh) * e >= cullArea->top && (origin.y() + hh) * e <= cullArea->bottom) {
      return false;
    }
  }
  // The margin lets small pans reuse the result: half extents of 400 and 300 add 200 on every
  // side.
  const double m = 0.5 * std::max(hw, hh);
  cullArea = Area{origin.x() - hw - m, origin.y() - hh - m, origin.x() + hw + m, origin.y() + hh + m, zoom};
  struct Range {
    double minX, minY, maxX, maxY;
  };
  std::vector<Range> ranges(layouts.size());
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    const ExtrusionLayout& layout = *layouts[l];
    // The tile's width in world pixels, then tile units per pixel: at zoom 15 a zoom 14 tile is
    // 512 wide, and an extent of 4096 gives 8 units per pixel.
    const double g = 256 * std::exp2(zoom - static_cast<double>(layout.key.z()));
    const double u = layout.extent / g;
    const double x = static_cast<double>(layout.key.x()) * g, y = static_cast<double>(layout.key.y()) * g;
    ranges[l] = Range{(cullArea->left - x) * u, (cullArea->top - y) * u, (cullArea->right - x) * u,
                      (cullArea->bottom - y) * u};
  }
  visibleCount = 0;
  for (std::size_t e = 0; e < entryLayout.size(); ++e) {
    const auto l = static_cast<std::size_t>(entryLayout[e]);
    const auto f = static_cast<std::size_t>(entryFace[e]);
    const float* b = layouts[l]->bounds.data() + 4 * f;
    const Range& r = ranges[l];
    if (b[2] >= r.minX && b[0] <= r.maxX && b[3] >= r.minY && b[1] <= r.maxY) {
      visible[visibleCount++] = static_cast<std::int32_t>(e);
    }
  }
  return true;
}

void ExtrusionLayerOrder::redraw(Canvas& canvas) const {
  // Returning here avoids opening a layer with nothing to draw.
  if (vertices.empty()) return;
  // One layer for the whole set at once: faces of one layer never show
  // through each other.
  const bool layered = opacity < 1;
  if (layered) {
    Paint paint;
    paint.color = Color{0, 0, 0, opacity};
    canvas.saveLayer(std::nullopt, paint);
  }
  for (const auto& batch : vertices) canvas.drawVertices(batch);
  if (layered) canvas.restore();
}

}  // namespace tilevane
