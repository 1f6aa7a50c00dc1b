// Decoding arbitrary bytes as a vector tile (gzip-wrapped ones inflated
// first, as tile preparation does) never crashes, hangs or exhausts memory.
#include <cstddef>
#include <cstdint>

#include "tilevane/core/gunzip.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/mvt/mvt_tile.h"

using namespace tilevane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
      // A small cap keeps the fuzzer's memory use low; the logic is the same.
      const auto inflated = gunzip(data, size, std::size_t{4} << 20);
      decodeMvt(inflated);
    } else {
      decodeMvt({data, size});
    }
  } catch (const MvtFormatError&) {
  } catch (const GunzipError&) {
  }
  return 0;
}
