#pragma once
// What the render pump expects a step to cost before it starts it: per kind
// of step, a running estimate of how long such a step runs before it first
// looks at the clock (the whole step when it never looks): once started, it
// runs at least that long. A step that looks soon can be started late in a
// frame; one that does not would carry the frame past its line. Also per
// kind, the usual stretch between two looks: a step stops once its next
// piece would likely end past the line.
//
//   StepCosts costs;
//   costs.record(RenderStep::rasterFinish, 3ms, 3ms);
//   if (elapsed + costs.expected(RenderStep::rasterFinish) > budget) ...  // leave it for the next frame
#include <array>
#include <chrono>
#include <cstddef>

namespace tilevane {

enum class RenderStep : std::size_t {
  // A raster job's drawing: style layers into the tile's images.
  rasterSlices,
  // The same when it starts an image whose buffer is not mapped in yet
  // (mapping a megabyte's pages takes milliseconds on a virtual machine).
  rasterSlicesOnNewBuffer,
  // Handing the drawn images to the tile, the overlays' layouts, the result
  // cache and the symbols job that follows.
  rasterFinish,
  symbolsLayout,
  symbolsPrewarm,
  // The labels handed to the tile, the result cache and the mirror.
  symbolsFinish,
};

class StepCosts {
 public:
  static constexpr std::size_t kKinds = 6;

  // Nothing is expected of a kind not seen yet.
  std::chrono::nanoseconds expected(RenderStep kind) const { return estimates_[index(kind)]; }
  std::chrono::nanoseconds expectedPiece(RenderStep kind) const { return pieces_[index(kind)]; }

  // The first step of a kind is taken as it came; later ones move the
  // estimate a quarter of the way, so that it follows a change of scene
  // within a few frames without one odd step ruling it.
  void record(RenderStep kind, std::chrono::nanoseconds firstStretch, std::chrono::nanoseconds meanStretch) {
    const std::size_t i = index(kind);
    if (!seen_[i]) {
      estimates_[i] = firstStretch;
      pieces_[i] = meanStretch;
      seen_[i] = true;
    } else {
      estimates_[i] += (firstStretch - estimates_[i]) / 4;
      pieces_[i] += (meanStretch - pieces_[i]) / 4;
    }
  }

 private:
  static std::size_t index(RenderStep kind) { return static_cast<std::size_t>(kind); }

  std::array<std::chrono::nanoseconds, kKinds> estimates_{};
  std::array<std::chrono::nanoseconds, kKinds> pieces_{};
  std::array<bool, kKinds> seen_{};
};

}  // namespace tilevane
