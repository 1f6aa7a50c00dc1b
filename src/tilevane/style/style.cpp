/*
 * Finds a style's raster source by scanning its list for the id, and shuts down everything the
 * style owns in one pass.
 */
#include "tilevane/style/style.h"

namespace tilevane {

// The pointer leads into rasterSources and ends when that vector changes.
const RasterTileSource* Style::rasterSource(const std::string& sourceId) const {
  for (const auto& [id, source] : rasterSources) {
    if (id == sourceId) return &source;
  }
  return nullptr;
}

void Style::dispose() {
  providers.dispose();
  for (const auto& [id, source] : rasterSources) {
    if (source.provider) source.provider->dispose();
  }
  sprites.reset();
  if (glyphs) glyphs->dispose();
}

}  // namespace tilevane
