#pragma once
// What a display tile holds beside its images: the label candidates laid out
// by the label subsystem, the stable ids given to them, and the heatmap points
// and extrusion faces laid out by the drawing subsystem. The tile pipeline only
// holds and passes these on, so they stay incomplete types here; each
// subsystem defines its own and reports their sizes where a cost is needed.
#include <cstdint>
#include <memory>
#include <vector>

namespace tilevane {

namespace labels {
struct SymbolInstance;
struct SymbolLayoutSteps;
}
using SymbolInstances = std::vector<labels::SymbolInstance>;
// nullptr: no candidates.
using SymbolsPtr = std::shared_ptr<const SymbolInstances>;

// Stable label ids parallel to a tile's symbols.
using LabelIds = std::vector<std::int32_t>;
using LabelIdsPtr = std::shared_ptr<const LabelIds>;
// The one shared empty list of a tile without labels.
inline const LabelIdsPtr& emptyLabelIds() {
  static const LabelIdsPtr empty = std::make_shared<const LabelIds>();
  return empty;
}

// Not const: the painters keep per-frame caches in them (the extrusion
// shading tables, the heatmap's weights and radii per zoom).
class HeatmapPoints;
class ExtrusionLayout;
using HeatmapList = std::vector<std::shared_ptr<HeatmapPoints>>;
using ExtrusionList = std::vector<std::shared_ptr<ExtrusionLayout>>;

}  // namespace tilevane
