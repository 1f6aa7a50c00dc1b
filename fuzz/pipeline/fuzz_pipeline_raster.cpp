// Decoding arbitrary bytes as a raster or elevation tile image (gzip-wrapped
// ones inflated first) never crashes or allocates past the size limit: the
// answer is an image of at most 2048 pixels a side or a null image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tilevane/pipeline/raster_decoding.h"

using namespace tilevane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool elevation = data[0] & 1;
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  const QImage image = decodeRasterImage(bytes, elevation);
  if (!image.isNull() && (image.width() > kMaxRasterTileSide || image.height() > kMaxRasterTileSide)) std::abort();
  return 0;
}
