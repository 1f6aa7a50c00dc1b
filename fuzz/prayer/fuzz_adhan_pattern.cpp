// Pattern files next to the program: any bytes either give no pattern or a
// pattern with positive viewport sides and at least one drawable path of
// finite points, never a crash or another exception.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "features/prayer/domain/windows_adhan_art.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto pattern = orvanta::parseAdhanPattern(text);
  if (!pattern) return 0;
  if (!(pattern->viewportWidth > 0 && pattern->viewportHeight > 0) || pattern->paths.empty()) std::abort();
  for (const auto& item : pattern->paths) {
    if (!item.fillColor && !(item.strokeColor && item.strokeWidth > 0)) std::abort();
    if (item.path.commands.empty()) std::abort();
    for (const auto& command : item.path.commands) {
      for (const auto& p : command.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
      }
    }
  }
  // Path data on its own: an outline, nothing, or the format error.
  try {
    (void)orvanta::parseVectorPathData(text);
  } catch (const orvanta::VectorPathFormatError&) {
  }
  return 0;
}
