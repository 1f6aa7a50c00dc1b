/*
 * Paints and lays out nothing; the one working part filters a theme down to its extruded fills
 * without a pattern.
 */
#include "tilevane/layer/standin_overlay_painters.h"

namespace tilevane::standin {

void HeatmapPainter::paint(Canvas&, std::uint64_t, const Theme&, const Offers&, const OverlayFrame&) {}

ExtrusionLayers ExtrusionLayouter::layersOf(const Theme& theme) {
  ExtrusionLayers layers;
  for (const auto& layer : theme.layers()) {
    const auto* fill = layer->as<FillThemeLayer>();
    if (fill && fill->extrusion && !fill->pattern) {
      // The aliasing constructor points at fill but shares ownership with layer, so the entry
      // keeps the layer alive.
      layers.push_back(std::shared_ptr<const FillThemeLayer>(layer, fill));
    }
  }
  return layers;
}

ExtrusionList ExtrusionLayouter::layout(const DisplayTileData&, const ExtrusionLayers&, double) { return {}; }

}  // namespace tilevane::standin
