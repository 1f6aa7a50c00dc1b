// Sprite indexes, raw pixels and sheet re-packing.
#include <gtest/gtest.h>

#include <cmath>

#include <QBuffer>
#include <nlohmann/json.hpp>

#include "tilevane/style/sprite_packer.h"

namespace tilevane {
namespace {

using Json = nlohmann::ordered_json;

// A sheet whose every pixel encodes its own position, premultiplied-safe
// (opaque), so a moved pixel shows where it came from.
QImage positionSheet(int width, int height) {
  QByteArray bytes(width * height * 4, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      char* p = bytes.data() + (y * width + x) * 4;
      // Red holds the column and green the row. A byte wraps at 256, so a sheet must not be larger
      // than that on a side for its pixels to stay distinct; the widest one here has 30 columns.
      p[0] = static_cast<char>(x);
      p[1] = static_cast<char>(y);
      p[2] = 7;
      p[3] = static_cast<char>(255);
    }
  }
  return decodeRgbaPixels(bytes, width, height);
}

QRgb pixelAt(const QImage& image, int x, int y) { return image.pixel(x, y); }
// The colour positionSheet gave to the pixel at (x, y), for comparison with where that pixel ended
// up.
QRgb sheetPixel(int x, int y) { return qRgba(x, y, 7, 255); }

Sprite at(double x, double y, double w, double h) {
  Sprite s;
  s.x = x;
  s.y = y;
  s.width = w;
  s.height = h;
  return s;
}

// The repeated "a" counts once and keeps its first place, because the ordered JSON object holds
// one entry per key. Entries with a missing width, a text for x or no object at all are left out
// without failing the others.
TEST(SpriteIndex, ParsesEntriesAndPassesOverBrokenOnes) {
  const auto index = Json::parse(R"({
    "a": {"x": 1, "y": 2, "width": 3, "height": 4, "pixelRatio": 2, "sdf": true,
          "stretchX": [[1, 2], [3, 5]], "stretchY": [[4, 4]], "content": [1, 2, 3, 4]},
    "b": {"x": 0, "y": 0, "width": 1, "height": 1, "sdf": "true",
          "stretchX": [[2, 1]], "stretchY": [], "content": [3, 0, 1, 4]},
    "noWidth": {"x": 0, "y": 0, "height": 1},
    "textX": {"x": "1", "y": 0, "width": 1, "height": 1},
    "notObject": 5,
    "a": {"x": 9, "y": 9, "width": 1, "height": 1}
  })");
  const auto sprites = SpriteAtlas::parseIndex(index);
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].first, "a");
  EXPECT_EQ(sprites[1].first, "b");
  const Sprite& b = sprites[1].second;
  // Bad optional fields do not cost a sprite its place, they only fall away: the text "true" is no
  // boolean, [2, 1] runs backwards, an empty stretch list says nothing, and the content box has
  // its left edge 3 beyond its right edge 1.
  EXPECT_FALSE(b.sdf);
  EXPECT_EQ(b.pixelRatio, 1);
  EXPECT_FALSE(b.stretchX || b.stretchY || b.content);
}

TEST(SpriteIndex, ReadsRangesContentAndRatio) {
  const auto sprites = SpriteAtlas::parseIndex(Json::parse(R"({
    "a": {"x": 1, "y": 2, "width": 3, "height": 4, "pixelRatio": 2, "sdf": true,
          "stretchX": [[1, 2], [3, 5]], "stretchY": [[4, 4]], "content": [1, 2, 3, 4]}})"));
  ASSERT_EQ(sprites.size(), 1u);
  const Sprite& a = sprites[0].second;
  EXPECT_TRUE(a.sdf);
  EXPECT_EQ(a.pixelRatio, 2);
  EXPECT_EQ(a.stretchX, (SpriteRanges{{1, 2}, {3, 5}}));
  // A range of zero length is kept, unlike one that runs backwards.
  EXPECT_EQ(a.stretchY, (SpriteRanges{{4, 4}}));
  EXPECT_EQ(a.content, (SpriteContent{1, 2, 3, 4}));
  EXPECT_EQ(a.sourceRect(), QRectF(1, 2, 3, 4));
  // The lookup by name needs no pixels, so a null image will do.
  SpriteAtlas atlas(QImage(), sprites, 2, "u");
  ASSERT_NE(atlas["a"], nullptr);
  EXPECT_EQ(atlas["missing"], nullptr);
}

TEST(SpritePacking, OneIconGetsABorderOfTwoPixels) {
  // The icon moves in by 2 pixels and the sheet grows by 2 on each side: 2 + 10 + 2 = 14. Its last
  // pixel, 9, therefore lands on 11, and columns 12 and 13 are border.
  SpriteAtlas atlas(positionSheet(10, 10), {{"icon", at(0, 0, 10, 10)}}, 1, "sheet.png");
  const SpriteAtlas packed = padSpriteSheet(atlas);
  EXPECT_EQ(packed.image().size(), QSize(14, 14));
  EXPECT_EQ(packed["icon"]->x, 2);
  EXPECT_EQ(packed["icon"]->y, 2);
  EXPECT_EQ(packed.url(), "sheet.png");
  EXPECT_EQ(pixelAt(packed.image(), 2, 2), sheetPixel(0, 0));
  EXPECT_EQ(pixelAt(packed.image(), 11, 11), sheetPixel(9, 9));
  // Samples the outermost row and the border columns that touch the icon on its left and right.
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(qAlpha(pixelAt(packed.image(), i, 0)), 0);
    EXPECT_EQ(qAlpha(pixelAt(packed.image(), 1, i)), 0);
    EXPECT_EQ(qAlpha(pixelAt(packed.image(), 12, i)), 0);
  }
  // A wider sheet keeps its width.
  SpriteAtlas wide(positionSheet(30, 10), {{"icon", at(0, 0, 10, 10)}}, 1, "");
  // Only the height follows the icons here, 10 + 4 = 14, since the 30 columns already have room
  // for the 14 that the cell needs.
  EXPECT_EQ(padSpriteSheet(wide).image().size(), QSize(30, 14));
}

TEST(SpritePacking, FractionsSharedCellsAndDroppedIcons) {
  // Three of the six icons have nothing to copy: "empty" has no width, "outside" starts at 25 on a
  // sheet 20 wide, and "nan" has no position. "big" and "same" name one rectangle and must share
  // one cell.
  SpriteAtlas atlas(positionSheet(20, 8),
                    {{"frac", at(10.5, 0, 3, 2)},
                     {"big", at(0, 0, 4, 8)},
                     {"same", at(0, 0, 4, 8)},
                     {"empty", at(1, 1, 0, 3)},
                     {"outside", at(25, 0, 2, 2)},
                     {"nan", at(NAN, 0, 2, 2)}},
                    2, "");
  const SpriteAtlas packed = padSpriteSheet(atlas);
  EXPECT_EQ(packed.pixelRatio(), 2);
  ASSERT_EQ(packed.sprites().size(), 3u);
  EXPECT_EQ(packed["empty"], nullptr);
  EXPECT_EQ(packed["outside"], nullptr);
  // Tallest first: "big" (and "same", which shares its cell) at (2, 2).
  EXPECT_EQ(packed["big"]->x, 2);
  EXPECT_EQ(packed["same"]->x, 2);
  EXPECT_EQ(packed["same"]->y, 2);
  // The fractional icon occupies the cell 10..14 and keeps its 0.5.
  EXPECT_EQ(packed["frac"]->x, 8 + 2 + 0.5);
  EXPECT_EQ(packed["frac"]->y, 2);
  EXPECT_EQ(pixelAt(packed.image(), 10, 2), sheetPixel(10, 0));
  // A cell takes its icon plus 4 pixels each way. "big" needs 4 + 4 = 8 columns, so "frac" begins
  // at 8 + 2 = 10; the tallest icon gives the height 8 + 4 = 12, and the width of 20 is kept.
  EXPECT_EQ(packed.image().size(), QSize(20, 12));
  // Without re-packing, the zero-width entry is still there.
  EXPECT_NE(atlas["empty"], nullptr);
}

TEST(SpritePacking, PartsOutsideTheSheetStayTransparent) {
  SpriteAtlas atlas(positionSheet(4, 4), {{"edge", at(2, 2, 4, 4)}}, 1, "");
  const SpriteAtlas packed = padSpriteSheet(atlas);
  // The icon covers 2..6 on a sheet that ends at 4, so only its first 2 × 2 pixels have a source.
  // They land on 2 and 3; from 4 on the cell stays transparent.
  EXPECT_EQ(pixelAt(packed.image(), 2, 2), sheetPixel(2, 2));
  EXPECT_EQ(pixelAt(packed.image(), 3, 3), sheetPixel(3, 3));
  EXPECT_EQ(qAlpha(pixelAt(packed.image(), 4, 2)), 0);
  EXPECT_EQ(qAlpha(pixelAt(packed.image(), 2, 4)), 0);
}

TEST(SpritePacking, SheetsThatWouldGrowPastTheLimitStayAsLoaded) {
  SpriteMap many;
  // Each icon has a height of its own, so no two can share a cell. Put one below another they
  // would need 1 + 2 + … + 300 = 45150 rows before any border.
  for (int i = 0; i < 300; ++i) many.emplace_back("i" + std::to_string(i), at(0, 0, 4000, i + 1));
  SpriteAtlas tall(positionSheet(2, 2), many, 1, "");
  const SpriteAtlas same = padSpriteSheet(tall);
  EXPECT_EQ(same.sprites().size(), 300u);
  EXPECT_EQ(same.image().size(), QSize(2, 2));
  // The rectangle overlaps the sheet, so it is not dropped as lying outside, yet its width fits no
  // integer type. The size has to be refused while it is still a floating-point number.
  SpriteAtlas huge(positionSheet(2, 2), {{"h", at(-1e300, 0, 2e300, 1)}}, 1, "");
  EXPECT_EQ(padSpriteSheet(huge).image().size(), QSize(2, 2));
  SpriteAtlas none(positionSheet(2, 2), {}, 1, "");
  EXPECT_EQ(padSpriteSheet(none).image().size(), QSize(2, 2));
}

TEST(SpritePixels, RawPixelsArePremultipliedAndRoundTripExactly) {
  // The colour bytes do not exceed their alpha, as premultiplied pixels require. They must come
  // back unchanged: a second multiplication by 0x80 would halve the first pixel.
  const QByteArray bytes("\x40\x20\x10\x80\x01\x02\x03\x04", 8);
  const QImage image = decodeRgbaPixels(bytes, 2, 1);
  EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.constBits()), 8), bytes);
  // Three pixels need 12 bytes and only 8 are given. An empty size is refused as well, instead of
  // yielding a null image.
  EXPECT_THROW(decodeRgbaPixels(bytes, 3, 1), SpriteSheetError);
  EXPECT_THROW(decodeRgbaPixels(bytes, 0, 0), SpriteSheetError);
}

TEST(SpritePixels, SheetDecodingRefusesBrokenAndOversizedImages) {
  EXPECT_THROW(decodeSpriteSheet(QByteArray("not a png")), SpriteSheetError);
  QImage small(3, 2, QImage::Format_ARGB32);
  small.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "PNG");
  EXPECT_EQ(decodeSpriteSheet(png).size(), QSize(3, 2));
  // A PNG header claiming 20000 × 20000 pixels: refused before decoding.
  QByteArray header = png;
  // In a PNG the four letters IHDR are followed by the width and the height, 4 bytes each with the
  // highest first. So the sizes sit at +4 and +8, and 0x4E20 is 20000.
  const int ihdr = header.indexOf("IHDR");
  ASSERT_GT(ihdr, 0);
  const unsigned char side[4] = {0x00, 0x00, 0x4E, 0x20};
  header.replace(ihdr + 4, 4, reinterpret_cast<const char*>(side), 4);
  header.replace(ihdr + 8, 4, reinterpret_cast<const char*>(side), 4);
  EXPECT_THROW(decodeSpriteSheet(header), SpriteSheetError);
}

}  // namespace
}  // namespace tilevane
