/*
 * Gives render phases and symbols outcomes their text names, and releases the pixel data a job
 * holds.
 */
#include "tilevane/jobs/render_job.h"

namespace tilevane {

std::string toString(RenderPhase phase) {
  return phase == RenderPhase::raster ? "RenderPhase.raster" : "RenderPhase.symbols";
}

std::string toString(SymbolsOutcome outcome) {
  switch (outcome) {
    case SymbolsOutcome::parked:
      return "_SymbolsOutcome.parked";
    case SymbolsOutcome::outOfTick:
      return "_SymbolsOutcome.outOfTick";
    case SymbolsOutcome::done:
      return "_SymbolsOutcome.done";
  }
  return "";
}

void RenderJob::dispose() {
  underImage = QImage();
  overImage = QImage();
  // The drawn flags are reset together with the images, so that they never claim drawing in an
  // image already released.
  underDrawn = false;
  overDrawn = false;
  rasters.clear();
  descendantRasters.clear();
  neighbourRasters.clear();
}

}  // namespace tilevane
