#pragma once
// One loaded glyph range: the glyphs of 256 code points of one font stack and
// the range image into which their bitmaps are packed, each bitmap's signed
// distances in all four channels. Immutable once built, so ranges are shared
// read-only by the shaper, the glyph runs and the atlas.
//
//   auto body = std::make_shared<const GlyphRange::Bytes>(std::move(bytes));
//   auto range = GlyphRange::build(body, decodeGlyphPbf(*body), 256);
//   if (const SdfGlyph* g = range->glyph(U'é')) draw(range->image(), g->atlasX, g->atlasY);
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>

#include "tilevane/text/glyph_pbf.h"

namespace tilevane {

class GlyphRange {
 public:
  using Bytes = std::vector<std::uint8_t>;
  static constexpr int kCodePoints = 256;
  // Range images never exceed this on either side; glyphs that would make the
  // image taller are left out of the range.
  static constexpr int kMaxImageSide = 2048;
  static constexpr int kMinImageWidth = 64;

  // Packs the glyphs of the range [start, start + 255] (`start` with its low
  // 8 bits clear); glyphs of other code points are left out. `glyphs` view
  // into `body`, which the range keeps.
  static std::shared_ptr<const GlyphRange> build(std::shared_ptr<const Bytes> body, std::vector<SdfGlyph> glyphs,
                                                 std::uint32_t start);

  std::uint32_t start() const { return start_; }
  // The glyph of a code point of this range; nullptr for one the range lacks
  // or that lies outside it.
  const SdfGlyph* glyph(char32_t codePoint) const {
    const char32_t offset = codePoint - start_;
    if (codePoint < start_ || offset >= static_cast<char32_t>(kCodePoints)) return nullptr;
    const std::int16_t at = slots_[offset];
    return at < 0 ? nullptr : &glyphs_[static_cast<std::size_t>(at)];
  }
  // The range's glyphs in the order read.
  const std::vector<SdfGlyph>& glyphs() const { return glyphs_; }
  const QImage& image() const { return image_; }

  // Smallest power of two not below `value`; 1 for 1 or less and for NaN.
  static int nextPowerOfTwo(double value);

 private:
  GlyphRange() { slots_.fill(-1); }

  std::shared_ptr<const Bytes> body_;
  std::uint32_t start_ = 0;
  std::vector<SdfGlyph> glyphs_;
  std::array<std::int16_t, kCodePoints> slots_{};
  QImage image_;
};

using GlyphRangePtr = std::shared_ptr<const GlyphRange>;

}  // namespace tilevane
