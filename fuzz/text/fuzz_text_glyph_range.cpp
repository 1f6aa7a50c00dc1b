// Decoding arbitrary bytes as a glyph range and packing what decodes into a
// range image (as the glyph source does) never crashes, reads outside the
// body or makes an image larger than 2048 x 2048.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tilevane/text/glyph_pbf.h"
#include "tilevane/text/glyph_range.h"

using namespace tilevane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the range, so every range start is exercised.
  const std::uint32_t start = size > 0 ? std::uint32_t{data[0]} << 8 : 0;
  auto body = std::make_shared<const GlyphRange::Bytes>(data, data + size);
  try {
    auto range = GlyphRange::build(body, decodeGlyphPbf(*body), start);
    if (range->image().width() > GlyphRange::kMaxImageSide || range->image().height() > GlyphRange::kMaxImageSide) {
      std::abort();
    }
    for (const auto& g : range->glyphs()) {
      if (range->glyph(g.id) != &g) std::abort();
    }
  } catch (const GlyphPbfError&) {
  }
  return 0;
}
