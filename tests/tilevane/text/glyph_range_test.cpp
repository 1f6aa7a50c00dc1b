/*
 * Builds GlyphRange objects from encoded bodies and checks how bitmaps are packed into one image
 * and which glyphs are kept. Bitmaps stand on shelves from left to right with one spare column and
 * row between them, so a glyph of w x h takes a cell of (w + 7) x (h + 7). Glyphs without a usable
 * bitmap can still be looked up for their metrics, whereas those outside the range or beyond the
 * image limit cannot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "glyph_pbf_writer.h"
#include "tilevane/text/glyph_range.h"

namespace tilevane {
namespace {

using glyph_testing::GlyphFields;
using glyph_testing::glyphBody;

// The decoded glyphs view bitmaps inside the body, so build receives the shared body along with
// them.
GlyphRangePtr packed(const std::vector<GlyphFields>& glyphs, std::uint32_t start = 0) {
  auto body = std::make_shared<const GlyphRange::Bytes>(glyphBody({glyphs}));
  return GlyphRange::build(body, decodeGlyphPbf(*body), start);
}

TEST(GlyphRange, ThirtyEqualGlyphsPackNineToAShelfOnFourShelves) {
  std::vector<GlyphFields> glyphs;
  for (int i = 0; i < 30; ++i) glyphs.push_back({.id = std::uint64_t(65 + i), .width = 20, .height = 30, .advance = 22});
  // A cell is 27 x 37. Nine take 243 columns and a tenth bitmap would end at 269, past 256. The
  // fourth shelf starts at row 111 and its bitmaps are 36 rows high, so the image ends at 147
  // without a spare row below.
  const auto range = packed(glyphs);
  EXPECT_EQ(range->image().width(), 256);
  EXPECT_EQ(range->image().height(), 147);
  const int shelves[] = {0, 37, 74, 111};
  for (int i = 0; i < 30; ++i) {
    const SdfGlyph* g = range->glyph(char32_t(65 + i));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->atlasX, (i % 9) * 27) << i;
    EXPECT_EQ(g->atlasY, shelves[i / 9]) << i;
  }
}

TEST(GlyphRange, BitmapBytesGoToAllFourChannelsWithClearGapsBetween) {
  const auto range = packed({{.id = 65, .width = 2, .height = 2, .advance = 3, .fill = 10},
                             {.id = 66, .width = 2, .height = 1, .advance = 3, .fill = 100}});
  const QImage& image = range->image();
  // The two bitmaps need only 8 + 1 + 8 = 17 columns, yet the image is 64 wide.
  EXPECT_EQ(image.width(), 64);
  const SdfGlyph* a = range->glyph(U'A');
  const SdfGlyph* b = range->glyph(U'B');
  // Tallest first: A at the origin, B one column after A's 8 columns.
  EXPECT_EQ(a->atlasX, 0);
  EXPECT_EQ(b->atlasX, 9);
  EXPECT_EQ(image.height(), 8);
  const QRgb pixel = image.pixel(1, 2);  // byte 2 * 8 + 1 of A
  EXPECT_EQ(qAlpha(pixel), 10 + 17);
  EXPECT_EQ(qRed(pixel), 10 + 17);
  EXPECT_EQ(qAlpha(image.pixel(8, 0)), 0);  // the spare column
  EXPECT_EQ(qAlpha(image.pixel(9, 0)), 100);
}

TEST(GlyphRange, GlyphsWithoutUsableBitmapsKeepTheirMetricsButAreNotPacked) {
  const auto empty = packed({});
  EXPECT_EQ(empty->image().size(), QSize(1, 1));
  EXPECT_EQ(qAlpha(empty->image().pixel(0, 0)), 0);

  // The "A" brings 10 bytes where 10 x 10 are needed, so it is treated like the space.
  const auto spaces = packed({{.id = 32, .advance = 6, .withBitmap = false},
                              {.id = 65, .width = 4, .height = 4, .advance = 5, .bitmapBytes = 10}});
  EXPECT_EQ(spaces->image().size(), QSize(1, 1));
  ASSERT_NE(spaces->glyph(U' '), nullptr);
  EXPECT_EQ(spaces->glyph(U' ')->advance, 6);
  ASSERT_NE(spaces->glyph(U'A'), nullptr);
  EXPECT_FALSE(spaces->glyph(U'A')->hasBitmap());
}

TEST(GlyphRange, OnlyTheRequestedRangeIsKept) {
  // With start 0x100 the range covers 0x100 to 0x1FF, which makes 0x1FF the last code point that
  // can be kept.
  const auto range = packed({{.id = 0x41, .width = 3, .height = 3, .advance = 4},
                             {.id = 0x141, .width = 200, .height = 200, .advance = 4},
                             {.id = 0x1FF, .width = 3, .height = 3, .advance = 4}},
                            0x100);
  EXPECT_EQ(range->start(), 0x100u);
  EXPECT_EQ(range->glyph(U'\u0041'), nullptr);
  EXPECT_NE(range->glyph(U'\u0141'), nullptr);
  EXPECT_NE(range->glyph(U'\u01FF'), nullptr);
  EXPECT_EQ(range->glyph(U'\u0200'), nullptr);
  EXPECT_EQ(range->glyphs().size(), 2u);
}

TEST(GlyphRange, RangeImagesNeverExceed2048PixelsOnEitherSide) {
  // 256 glyphs of 255 x 255: 7 a shelf at 2048 wide, 37 shelves would be
  // needed; only the first 7 shelves fit below 2048 rows.
  std::vector<GlyphFields> glyphs;
  for (int i = 0; i < 256; ++i) glyphs.push_back({.id = std::uint64_t(i), .width = 255, .height = 255, .advance = 200});
  // Cells are 262 pixels wide and high. An eighth glyph on a shelf, like an eighth shelf, would
  // end at 7 * 262 + 261 = 2095, past 2048.
  const auto range = packed(glyphs);
  EXPECT_EQ(range->image().width(), 2048);
  EXPECT_LE(range->image().height(), 2048);
  EXPECT_EQ(range->glyphs().size(), 49u);
  // Glyph 48 is the last of the 7 x 7 that fit and stands on shelf 48 / 7 = 6.
  EXPECT_EQ(range->glyph(char32_t(48))->atlasY, 6 * 262);
  EXPECT_EQ(range->glyph(char32_t(49)), nullptr);  // left to the paragraph path
}

TEST(GlyphRange, NextPowerOfTwo) {
  // 173.1 is about the square root of 30 * 27 * 37, the cell area of the thirty equal glyphs
  // above. An exact power stays as it is, and values below 1 as well as NaN give 1.
  EXPECT_EQ(GlyphRange::nextPowerOfTwo(173.1), 256);
  EXPECT_EQ(GlyphRange::nextPowerOfTwo(256), 256);
  EXPECT_EQ(GlyphRange::nextPowerOfTwo(1), 1);
  EXPECT_EQ(GlyphRange::nextPowerOfTwo(-3), 1);
  EXPECT_EQ(GlyphRange::nextPowerOfTwo(std::nan("")), 1);
}

}  // namespace
}  // namespace tilevane
