/*
 * Checks how label text becomes sprites drawn from a glyph atlas. Text scale and device ratio give
 * a size bucket, distance fields or paragraph pieces are rasterised into atlas cells for that
 * bucket, and prepareAtlasGlyphs turns the labels of a frame into batches of one atlas page each,
 * halos ahead of fills. Labels share cells through the atlas, and a GlyphRun remembers its own
 * until the bucket or the atlas generation changes. A transform is four floats (scaled cosine,
 * scaled sine, x, y), and a rectangle is left, top, right and bottom in page pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tilevane/labelpainter/glyph_run_fixture.h"
#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tilevane/labelpainter/curved_label.h"
#include "tilevane/labelpainter/glyph_run.h"
#include "tilevane/labelpainter/glyph_sprites.h"

namespace tilevane::labels {
namespace {

TEST(GlyphSprites, TextSizesSnapToWholeDevicePixelsWithOneBucketPerQuarterPixel) {
  // The text is 16 · textScale · ratio device pixels high and the bucket is four times that: 16 ·
  // 2.3 · 2 = 73.6 is cut to 73, giving scale 73 / 16 and bucket 292. At text scale 1 the ratio is
  // kept even when the size is not whole, so 1.0078125 means 16.125 pixels and bucket 64.5,
  // rounded to 65.
  const struct {
    double textScale, ratio;
    DeviceScale device;
  } cases[] = {
      {1, 1.5, {1.5, 96}},
      {1.2, 1.5, {1.75, 112}},  // floor(28.8) = 28 device pixels
      {1, 1, {1, 64}},
      {0.75, 1, {0.75, 48}},
      {0.01, 1, {1.0 / 16, 4}},        // never below one device pixel
      {1, 1.0078125, {1.0078125, 65}},  // 64.5 rounds away from zero
      {2.3, 2, {73.0 / 16, 292}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deviceScaleOf(c.textScale, c.ratio), c.device) << c.textScale << " at " << c.ratio;
  }
}

TEST(GlyphSprites, HaloCutoffsShrinkWithTheHaloAndStopAtZero) {
  // The cut-off starts at 0.75, the glyph's own edge, and drops by 0.75 / 32 per unit of halo
  // width: 8 gives 0.75 - 0.1875 = 0.5625. Width 64 would give -0.75 and is held at 0.
  const struct {
    int haloWidth;
    double cutoff;
  } cases[] = {{0, 0.75}, {8, 0.5625}, {16, 0.375}, {32, 0}, {64, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(haloCutoff(c.haloWidth), c.cutoff) << c.haloWidth;
}

TEST(GlyphSprites, CoverageIsWhiteWithAlphaRampingAcrossTheCutoff) {
  // A 4 x 1 SDF strip in a larger range image, at scale 1: alpha is
  // 255 · (0.5 + (1 / 0.125) / 1.68 · (value - cutoff)), clamped.
  QImage range(8, 2, QImage::Format_RGBA8888_Premultiplied);
  range.fill(Qt::transparent);
  const int values[] = {0, 180, 191, 255};
  for (int x = 0; x < 4; ++x) range.setPixelColor(x + 2, 1, QColor(values[x], values[x], values[x], values[x]));
  const QImage mask = sdfCoverage(range, QRect(2, 1, 4, 1), QSize(4, 1), 1, 0.75);
  // The value 180 lies 0.044 below the cut-off and gives alpha 74; 191 is almost on it and gives
  // 126, about half; 0 and 255 run past the ends of the ramp and are clamped.
  const double k = 8 / 1.68;
  for (int x = 0; x < 4; ++x) {
    const double want = std::clamp(255 * (0.5 + k * (values[x] / 255.0 - 0.75)), 0.0, 255.0);
    const QRgb pixel = mask.pixel(x, 0);
    EXPECT_NEAR(qAlpha(pixel), want, 1) << x;
    EXPECT_EQ(qRed(pixel), qAlpha(pixel));  // premultiplied white
    EXPECT_EQ(qBlue(pixel), qAlpha(pixel));
  }
  // Blur widens the ramp; a lower cut-off (a halo) covers more.
  const QImage blurred = sdfCoverage(range, QRect(2, 1, 4, 1), QSize(4, 1), 1, 0.75, 2);
  // The value 180 is below the cut-off, where a gentler ramp raises alpha; for a value above it
  // the comparison would turn round.
  EXPECT_GT(qAlpha(blurred.pixel(1, 0)), qAlpha(mask.pixel(1, 0)));
  EXPECT_EQ(qAlpha(sdfCoverage(range, QRect(2, 1, 4, 1), QSize(4, 1), 1, 0.375).pixel(1, 0)), 255);
  // Scaled up, the strip fills its cell and nothing of its neighbours leaks.
  const QImage large = sdfCoverage(range, QRect(2, 1, 4, 1), QSize(11, 4), 2.5, 0.75);
  // The centre of column 9 maps to 9.5 / 2.5 = 3.8, inside the strip's last pixel; that of column
  // 10 maps to 4.2, past its end.
  EXPECT_EQ(qAlpha(large.pixel(9, 2)), 255);
  EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(large.pixel(9, 3)), 0);   // below the strip's 2.5 rows
  EXPECT_EQ(qAlpha(large.pixel(10, 0)), 0);  // right of its 10 columns
}

GlyphSprite sprite(int page, std::optional<std::uint32_t> argb, QPointF position = {}) {
  return {QPointF(), 0, argb, GlyphAtlasCell{page, QRect(page * 10, 0, 4, 5)}, position};
}

TEST(GlyphSprites, HalosAreBatchedBelowFillsAcrossPages) {
  // Colour 1 marks halos and 2 marks fills. Sprites are gathered by page in order of first use, so
  // fills on pages 2, 0, 2 need two batches. With two pages, halos and fills keep separate
  // batches, because merging them per page would draw page 1's halos over page 0's fills. On one
  // page a single batch holds both, halos first.
  const struct {
    const char* name;
    std::vector<int> halos, fills;
    std::vector<std::pair<int, std::vector<std::uint32_t>>> batches;  // page, colours
  } cases[] = {
      {"one page", {0, 0}, {0, 0}, {{0, {1, 1, 2, 2}}}},
      {"two pages", {0, 1}, {0, 1}, {{0, {1}}, {1, {1}}, {0, {2}}, {1, {2}}}},
      {"fills split", {}, {2, 0, 2}, {{2, {2, 2}}, {0, {2}}}},
      {"nothing", {}, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<GlyphSprite> halos, fills;
    for (int page : c.halos) halos.push_back(sprite(page, 1));
    for (int page : c.fills) fills.push_back(sprite(page, 2));
    const std::vector<SpriteBatch> batches = haloAndFillBatches(halos, fills, 1);
    ASSERT_EQ(batches.size(), c.batches.size()) << c.name;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      EXPECT_EQ(batches[i].page, c.batches[i].first) << c.name << " " << i;
      EXPECT_EQ(batches[i].colors, c.batches[i].second) << c.name << " " << i;
      EXPECT_EQ(batches[i].transforms.size(), 4 * c.batches[i].second.size());
      EXPECT_EQ(batches[i].rects[2] - batches[i].rects[0], 4);  // right edge exclusive
    }
  }
  // A turned sprite at ratio 2: the device-pixel cell at logical size, its
  // anchor on the position.
  GlyphSprite turned = sprite(0, std::nullopt, QPointF(50, 60));
  turned.anchor = QPointF(4, 2);
  // Cosine 0.6 and sine 0.8, halved by the ratio, give 0.3 and 0.4. The anchor (4, 2) then lands
  // at (1.2 - 0.8, 1.6 + 0.6) = (0.4, 2.2), so the offsets are 49.6 and 57.8.
  turned.angle = std::acos(0.6);
  const SpriteBatch batch = haloAndFillBatches({}, {turned}, 2).front();
  EXPECT_FALSE(batch.colors);
  const float* t = batch.transforms.data();
  EXPECT_NEAR(t[0], 0.3, 1e-6);
  EXPECT_NEAR(t[1], 0.4, 1e-6);
  EXPECT_NEAR(t[0] * 4 - t[1] * 2 + t[2], 50, 1e-4);
  EXPECT_NEAR(t[1] * 4 + t[0] * 2 + t[3], 60, 1e-4);
}

// A straight glyph-run label at the centre of its text box.
DrawableSymbol runLabel(const std::shared_ptr<const GlyphRun>& run, double angle = 0, double textScale = 1) {
  DrawableSymbol d;
  d.text = run;
  d.textScale = textScale;
  // The centre lies between device pixels at ratios 1, 1.5 and 2, so it is not on the pixel grid
  // by accident.
  d.position = QPointF(100.3, 50.6);
  d.textBox = QRectF(d.position.x() - run->width() * textScale / 2, d.position.y() - run->height() * textScale / 2,
                     run->width() * textScale, run->height() * textScale);
  d.angle = angle;
  return d;
}

class GlyphSpritesFrame : public ::testing::Test {
 protected:
  std::shared_ptr<const GlyphRun> shape(std::u16string_view text, int haloWidth = 0) {
    TextStyleValues style;
    style.textColor = 0xFF102030;
    if (haloWidth > 0) {
      style.haloColor = 0xFFFFFFFF;
      style.haloWidth = haloWidth;
    }
    return GlyphRun::shape(text, ranges_.source(), style, u"Test Sans", true).run;
  }
  // Has to come before shape(): without the range the run would be null, and runLabel reads its
  // width.
  void SetUp() override { ranges_.request("Test Sans", {0}); }

  testing::GlyphRanges ranges_;
  GlyphAtlas atlas_;
};

TEST_F(GlyphSpritesFrame, GlyphRunsGetOneCellPerGlyphAndAHaloCellWhenHaloed) {
  std::vector<DrawableSymbol> frame = {runLabel(shape(u"AB")), runLabel(shape(u"AB", 8))};
  prepareAtlasGlyphs(atlas_, frame, 1.5, true);
  ASSERT_TRUE(frame[0].spriteBatches && frame[1].spriteBatches);
  ASSERT_EQ(frame[0].spriteBatches->size(), 1u);
  const SpriteBatch& plain = frame[0].spriteBatches->front();
  EXPECT_EQ(plain.colors, (std::vector<std::uint32_t>{0xFF102030, 0xFF102030}));
  EXPECT_FALSE(plain.image.isNull());
  // An 18 x 23 bitmap at 1.5 device pixels per layout pixel (1 per glyph pixel).
  EXPECT_EQ(plain.rects[2] - plain.rects[0], 18);
  EXPECT_EQ(plain.rects[3] - plain.rects[1], 23);
  const SpriteBatch& haloed = frame[1].spriteBatches->front();
  EXPECT_EQ(haloed.colors, (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF102030, 0xFF102030}));
  // The halo label's fills are the plain label's cells: one fill and one
  // halo cell per glyph in all.
  EXPECT_EQ(std::vector<float>(haloed.rects.begin() + 8, haloed.rects.end()), plain.rects);
  EXPECT_NE(std::vector<float>(haloed.rects.begin(), haloed.rects.begin() + 8), plain.rects);
  // The cells hold coverage: white where the glyph is.
  const QImage& page = plain.image;
  // The rectangles exclude their right and bottom edges, while a QRect built from two corners
  // includes them, hence the - 1.
  const QRect cell(QPoint(static_cast<int>(plain.rects[0]), static_cast<int>(plain.rects[1])),
                   QPoint(static_cast<int>(plain.rects[2]) - 1, static_cast<int>(plain.rects[3]) - 1));
  int covered = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    for (int x = cell.left(); x <= cell.right(); ++x) covered += qAlpha(page.pixel(x, y)) > 0 ? 1 : 0;
  }
  EXPECT_GT(covered, 0);
}

TEST_F(GlyphSpritesFrame, StraightTextLandsOnDevicePixelsOnlyWhenUnturned) {
  const auto run = shape(u"ABC");
  for (const double ratio : {1.0, 1.5, 2.0}) {
    std::vector<DrawableSymbol> frame = {runLabel(run, 0, 1.3), runLabel(run, 0.4, 1.3)};
    prepareAtlasGlyphs(atlas_, frame, ratio, true);
    ASSERT_TRUE(frame[0].spriteBatches && frame[1].spriteBatches);
    const std::vector<float>& flat = frame[0].spriteBatches->front().transforms;
    const std::vector<float>& turned = frame[1].spriteBatches->front().transforms;
    ASSERT_EQ(flat.size(), 12u);
    for (std::size_t i = 0; i < 3; ++i) {
      // Offsets are in logical pixels; times the ratio they give the device pixel of the cell's
      // corner. An unturned cell off the grid would be resampled and look soft.
      const double x = flat[4 * i + 2] * ratio, y = flat[4 * i + 3] * ratio;
      EXPECT_NEAR(x, std::round(x), 1e-3) << ratio << " " << i;
      EXPECT_NEAR(y, std::round(y), 1e-3) << ratio << " " << i;
      // Turning about the text's centre keeps each corner's distance to it.
      const QPointF centre = frame[0].position;
      const double flatDistance = std::hypot(x / ratio - centre.x(), y / ratio - centre.y());
      const double turnedDistance = std::hypot(turned[4 * i + 2] - centre.x(), turned[4 * i + 3] - centre.y());
      // Rounding moves the flat corner by at most half a device pixel per axis, about 0.71
      // diagonally, so one device pixel of tolerance covers it.
      EXPECT_NEAR(turnedDistance, flatDistance, 1.0 / ratio) << ratio << " " << i;
    }
    EXPECT_NEAR(turned[0] * ratio, std::cos(0.4), 1e-6);
  }
}

TEST_F(GlyphSpritesFrame, CachedCellsLastAsLongAsTheAtlasGenerationAndBucket) {
  const auto run = shape(u"AB");
  std::vector<DrawableSymbol> frame = {runLabel(run)};
  prepareAtlasGlyphs(atlas_, frame, 1, true);
  const auto first = *run->cellCache().cells;
  const std::int64_t generation = run->cellCache().generation;
  prepareAtlasGlyphs(atlas_, frame, 1, true);
  EXPECT_EQ(run->cellCache().generation, generation);
  EXPECT_EQ(*run->cellCache().cells, first);
  // Another bucket is another set of cells.
  prepareAtlasGlyphs(atlas_, frame, 2, true);
  // The run remembers one bucket at a time: 64 at ratio 1 gives way to 16 · 2 · 4 = 128 at ratio
  // 2.
  EXPECT_EQ(run->cellCache().sizeBucket, 128);
  EXPECT_NE((*run->cellCache().cells)[0], first[0]);
  // After a clear the keys are looked up again and placed anew.
  atlas_.clear();
  prepareAtlasGlyphs(atlas_, frame, 2, true);
  EXPECT_EQ(run->cellCache().generation, atlas_.generation());
  ASSERT_TRUE(frame[0].spriteBatches);
  EXPECT_FALSE(frame[0].spriteBatches->front().image.isNull());
}

TEST_F(GlyphSpritesFrame, InTheBackgroundOnlyCellsAlreadyMadeAreDrawn) {
  std::vector<DrawableSymbol> frame = {runLabel(shape(u"AB"))};
  // The last argument says whether missing cells may be rasterised. With false the label simply
  // gets no batches, and a later call with true supplies them.
  prepareAtlasGlyphs(atlas_, frame, 1, false);
  EXPECT_FALSE(frame[0].spriteBatches);
  prepareAtlasGlyphs(atlas_, frame, 1, true);
  ASSERT_TRUE(frame[0].spriteBatches);
  // Another run of the same glyphs finds them; a new glyph cannot be made.
  std::vector<DrawableSymbol> later = {runLabel(shape(u"BA")), runLabel(shape(u"AC"))};
  prepareAtlasGlyphs(atlas_, later, 1, false);
  EXPECT_TRUE(later[0].spriteBatches);
  // The cell of the A exists, yet the whole label goes without batches rather than showing part of
  // its text.
  EXPECT_FALSE(later[1].spriteBatches);
}

TEST_F(GlyphSpritesFrame, CurvedGlyphRunsPutEachGlyphsLineMiddleOnItsCurvedGlyph) {
  const auto run = shape(u"AiA", 8);
  DrawableSymbol d;
  d.text = run;
  d.curvedGlyphs = std::vector<CurvedGlyph>{};
  for (int i = 0; i < 3; ++i) {
    CurvedGlyph g;
    g.position = QPointF(30 + 10 * i, 40);
    g.angle = 0.1 * i;
    g.glyphIndex = i;
    d.curvedGlyphs->push_back(g);
  }
  std::vector<DrawableSymbol> frame = {d};
  prepareAtlasGlyphs(atlas_, frame, 2, true);
  ASSERT_TRUE(frame[0].spriteBatches);
  const SpriteBatch& batch = frame[0].spriteBatches->front();
  ASSERT_EQ(batch.transforms.size(), 4u * 6);  // halo and fill of three glyphs
  // The "i" (advance 5, left 1, top -4) at S = 2 (4/3 device pixels per glyph
  // pixel): its anchor (2.5 - 1 + 3, -4 + 17 + 3) · 4/3 lands on (40, 40).
  const float* t = &batch.transforms[4 * 4];
  // Sprites 0 to 2 are halos and 3 to 5 fills, so t points at sprite 4, the fill of the "i". Its
  // anchor is (6, 21.33) in cell pixels, and the transform must carry that point to the glyph's
  // position.
  const double ax = 4.5 * 4 / 3, ay = 16.0 * 4 / 3;
  EXPECT_NEAR(t[0] * ax - t[1] * ay + t[2], 40, 1e-4);
  EXPECT_NEAR(t[1] * ax + t[0] * ay + t[3], 40, 1e-4);
  EXPECT_NEAR(std::atan2(t[1], t[0]), 0.1, 1e-6);
}

TEST_F(GlyphSpritesFrame, CurvedGlyphsOnAStraightLineLandWhereStraightTextDoes) {
  const auto run = shape(u"AiBA");
  DrawableSymbol straight = runLabel(run);
  DrawableSymbol curved = straight;
  curved.curvedGlyphs.emplace();
  for (const TextCluster& cluster : run->clusters()) {
    CurvedGlyph g;
    // centerX counts from the text's left edge in layout pixels, which equal logical pixels only
    // because the text scale is 1 here.
    g.position = QPointF(straight.textBox.left() + cluster.centerX, straight.textBox.center().y());
    g.glyphIndex = cluster.glyphIndex;
    curved.curvedGlyphs->push_back(g);
  }
  std::vector<DrawableSymbol> frame = {straight, curved};
  prepareAtlasGlyphs(atlas_, frame, 1, true);
  ASSERT_TRUE(frame[0].spriteBatches && frame[1].spriteBatches);
  const std::vector<float>& a = frame[0].spriteBatches->front().transforms;
  const std::vector<float>& b = frame[1].spriteBatches->front().transforms;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); i += 4) {
    // Straight text is snapped to whole pixels, curved text is not.
    EXPECT_NEAR(a[i + 2], b[i + 2], 0.5) << i / 4;
    EXPECT_NEAR(a[i + 3], b[i + 3], 0.5) << i / 4;
  }
}

TEST_F(GlyphSpritesFrame, LabelsWithoutAtlasTextOrWithUnsafeScalesGetNoBatches) {
  std::vector<DrawableSymbol> frame(2);
  frame[0].spriteBatches.emplace();  // left from an earlier frame
  // This glyph has neither a run index nor a piece, so there is nothing to draw; the label still
  // gets a batch list, though an empty one, unlike the label without text or glyphs.
  frame[1].curvedGlyphs = std::vector<CurvedGlyph>{{QPointF(1, 2), QSizeF(), 0}};  // measured only
  // NaN fails every ordered comparison, so a check for scale <= 0 alone would let it through, and
  // HUGE_VAL is infinity. The text itself is usable, so the scale alone denies these labels their
  // batches.
  for (const double textScale : {std::nan(""), -1.0, 0.0, HUGE_VAL}) {
    frame.push_back(runLabel(shape(u"AB")));
    frame.back().textScale = textScale;
  }
  prepareAtlasGlyphs(atlas_, frame, 1, true);
  EXPECT_FALSE(frame[0].spriteBatches);
  ASSERT_TRUE(frame[1].spriteBatches);
  EXPECT_TRUE(frame[1].spriteBatches->empty());
  for (std::size_t i = 2; i < frame.size(); ++i) EXPECT_FALSE(frame[i].spriteBatches) << frame[i].textScale;
  // A device ratio that is no number draws at ratio 1.
  std::vector<DrawableSymbol> odd = {runLabel(shape(u"AB"))};
  prepareAtlasGlyphs(atlas_, odd, std::nan(""), true);
  ASSERT_TRUE(odd[0].spriteBatches);
  EXPECT_EQ(odd[0].spriteBatches->front().transforms[0], 1);
}

class ParagraphPieceSprites : public labels::testing::ParagraphTest {};

TEST_F(ParagraphPieceSprites, CurvedPiecesAreRasterisedInTheirOwnColoursHaloFirst) {
  TextStyleValues style;
  style.textColor = 0xFF0000FF;
  style.haloColor = 0xFFFFFF00;
  style.haloWidth = 16;
  const auto paragraph = ParagraphText::shape(u"Mm", style, true, testing::fixedStyle().family);
  GlyphTextCache pieces;
  std::vector<ClusterPlacement> placements;
  for (const TextCluster& cluster : paragraph->clusters()) {
    // The placement keeps a pointer to the cluster, so the loop binds by reference into the
    // paragraph's own vector; a pointer to a loop copy would dangle. The paragraph must outlive
    // the placements.
    placements.push_back({0.2, &cluster, QPointF(40 + cluster.centerX, 40), cluster.width});
  }
  DrawableSymbol d;
  d.textScale = 1.2;
  d.curvedGlyphs = curvedGlyphs(placements, {paragraph, paragraph.get(), u"k"}, &pieces);
  std::vector<DrawableSymbol> frame = {d};
  GlyphAtlas atlas;
  prepareAtlasGlyphs(atlas, frame, 1.5, true);
  ASSERT_TRUE(frame[0].spriteBatches);
  ASSERT_EQ(frame[0].spriteBatches->size(), 1u);
  const SpriteBatch& batch = frame[0].spriteBatches->front();
  // The pieces carry yellow and blue in their own pixels, so the batch has no colour list.
  EXPECT_FALSE(batch.colors);
  ASSERT_EQ(batch.rects.size(), 4u * 4);  // two pieces, halo and fill each
  // The piece "M" at S = 1.75: (width + 2 · pad) · S wide.
  const GlyphText& m = *(*d.curvedGlyphs)[0].glyph;
  // The scale comes from 16 · 1.2 · 1.5 = 28.8, cut to 28, over 16. The width is rounded up to
  // keep a partly covered last column, and the 1e-9 stops a product that is whole but for rounding
  // error from gaining another.
  EXPECT_EQ(batch.rects[2] - batch.rects[0], std::ceil((m.size().width() + 2 * m.pad()) * 1.75 - 1e-9));
  // The halo cell is yellow, the fill cell blue.
  const auto dominant = [&](std::size_t sprite) {
    const float* r = &batch.rects[4 * sprite];
    double red = 0, blue = 0;
    for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[3]); ++y) {
      for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[2]); ++x) {
        red += qRed(batch.image.pixel(x, y));
        blue += qBlue(batch.image.pixel(x, y));
      }
    }
    // Yellow has red and no blue, and blue the reverse, so comparing the two sums tells the cells
    // apart however much of them is covered.
    return red > blue ? 'y' : 'b';
  };
  EXPECT_EQ(dominant(0), 'y');
  EXPECT_EQ(dominant(1), 'y');
  EXPECT_EQ(dominant(2), 'b');
  EXPECT_EQ(dominant(3), 'b');
}

}  // namespace
}  // namespace tilevane::labels
