/*
 * Shapes short strings against the fixture's glyph ranges and checks the measurements, clusters,
 * range images, pending ranges, justified copies and halo values that come out. Shaping needs its
 * ranges to have answered, so a test requests them first; a range still loading is reported as
 * pending, and the same text shapes once it settles. Glyph metrics count pixels of a 24-pixel em
 * and layout pixels belong to a 16-pixel em, hence the factor 2/3 in widths, heights and centres.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tilevane/labelpainter/glyph_run_fixture.h"
#include "tilevane/labelpainter/glyph_run.h"

namespace tilevane::labels {
namespace {

using testing::GlyphRanges;

constexpr char16_t kStack[] = u"Test Sans";

TextStyleValues style(std::u16string justify = u"center", double maxWidth = 10) {
  TextStyleValues v;
  v.fonts = {kStack};
  v.justify = std::move(justify);
  v.maxWidth = maxWidth;
  return v;
}

TEST(GlyphRun, ShapedTextIsMeasuredInLayoutPixelsWithOneClusterPerVisibleGlyph) {
  GlyphRanges ranges;
  ranges.request("Test Sans", {0});
  const GlyphRunShaping shaped = GlyphRun::shape(u"AB Ci", ranges.source(), style(), kStack, true);
  ASSERT_TRUE(shaped.run);
  const GlyphRun& run = *shaped.run;
  // Advances 14 + 14 + 6 + 14 + 5 = 53 glyph pixels at the 24-pixel em.
  EXPECT_DOUBLE_EQ(run.width(), 53 * 2.0 / 3);
  EXPECT_DOUBLE_EQ(run.height(), 1.2 * 24 * 2.0 / 3);
  EXPECT_EQ(run.lineCount(), 1);
  EXPECT_EQ(run.text(), u"AB Ci");
  EXPECT_EQ(run.fontStack(), "Test Sans");
  // The space has no bitmap: no cluster, but it moves the pen.
  const std::vector<TextCluster> want = {
      {u"A", 7 * 2.0 / 3, 14 * 2.0 / 3, 0},
      {u"B", 21 * 2.0 / 3, 14 * 2.0 / 3, 1},
      {u"C", 41 * 2.0 / 3, 14 * 2.0 / 3, 2},
      {u"i", 50.5 * 2.0 / 3, 5 * 2.0 / 3, 3},
  };
  // The C starts at 14 + 14 + 6 = 34, so its centre is 34 + 7 = 41. Its glyphIndex is 2 although
  // it is character 3, because the space takes no index.
  ASSERT_EQ(run.clusters().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(run.clusters()[i].text, want[i].text) << i;
    EXPECT_NEAR(run.clusters()[i].centerX, want[i].centerX, 1e-4) << i;
    EXPECT_NEAR(run.clusters()[i].width, want[i].width, 1e-4) << i;
    EXPECT_EQ(run.clusters()[i].glyphIndex, want[i].glyphIndex) << i;
  }
  // Both calls give the same vector, so a pointer to a cluster taken from one call still holds
  // after the next.
  EXPECT_EQ(&run.clusters(), &run.clusters());
}

TEST(GlyphRun, EachGlyphKnowsTheRangeImageThatHoldsItsBitmap) {
  GlyphRanges ranges;
  ranges.request("Test Sans", {0, 256});
  const auto run = GlyphRun::shape(u"A\u0100B\u0101", ranges.source(), style(), kStack, true).run;
  ASSERT_TRUE(run);
  const QImage& low = ranges.source().rangeOf("Test Sans", 0)->image();
  const QImage& high = ranges.source().rangeOf("Test Sans", 256)->image();
  ASSERT_NE(low.cacheKey(), high.cacheKey());
  // A QImage's cacheKey identifies its contents, and copies sharing the data share the key, so no
  // pixels need comparing.
  const qint64 want[] = {low.cacheKey(), high.cacheKey(), low.cacheKey(), high.cacheKey()};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(run->rangeImage(i).cacheKey(), want[i]) << i;
  EXPECT_TRUE(run->rangeImage(4).isNull());
}

TEST(GlyphRun, RangesStillLoadingArePendingWhileFailedRangesAndMissingGlyphsGiveNothing) {
  GlyphRanges ranges({256}, {512});
  ranges.request("Test Sans", {0, 256, 512});
  const struct {
    std::u16string text;
    bool run;
    std::vector<GlyphSource::Range> pending;
  } cases[] = {
      {u"AB", true, {}},
      {u"A\u0100", false, {{"Test Sans", 256}}},  // loading
      {u"A\u0200", false, {}},                    // failed
      {u"A\u0300", false, {}},                    // never asked for
      {u"Ab", false, {}},                         // a glyph the loaded range lacks
  };
  for (const auto& c : cases) {
    const GlyphRunShaping shaped = GlyphRun::shape(c.text, ranges.source(), style(), kStack, true);
    EXPECT_EQ(shaped.run != nullptr, c.run) << QString::fromStdU16String(c.text).toStdString();
    EXPECT_EQ(shaped.pending, c.pending) << QString::fromStdU16String(c.text).toStdString();
  }
  // Settling resumes the waiting load at once, so the next shape call finds range 256 without an
  // event loop.
  ranges.settle(256);
  EXPECT_TRUE(GlyphRun::shape(u"A\u0100", ranges.source(), style(), kStack, true).run);
}

TEST(GlyphRun, PointTextBreaksAtItsWidthLimitAndJustifiedCopiesAreKept) {
  GlyphRanges ranges;
  ranges.request("Test Sans", {0});
  // Two ems (48 glyph pixels) at most, even for a smaller text-max-width.
  const auto run = GlyphRun::shape(u"AAA B", ranges.source(), style(u"left", 1), kStack, false).run;
  ASSERT_TRUE(run);
  // "AAA" is 42 wide and the whole text 62, past the limit of 48; a text-max-width of 1 would by
  // itself mean 24.
  ASSERT_EQ(run->lineCount(), 2);
  EXPECT_EQ(run->justify(), u"left");
  // With true as the last argument the same text stays on one line, although it is wider than the
  // limit.
  EXPECT_EQ(GlyphRun::shape(u"AAA B", ranges.source(), style(u"left", 1), kStack, true).run->lineCount(), 1);

  EXPECT_EQ(run->justified(u"left"), run);
  const auto right = run->justified(u"right");
  EXPECT_NE(right, run);
  EXPECT_EQ(run->justified(u"right"), right);
  EXPECT_EQ(right->justify(), u"right");
  // The short line moves by the block width less its own (42 - 14).
  EXPECT_FLOAT_EQ(right->glyphs().positions[6], run->glyphs().positions[6] + 28);
  // Index 3 is the B, whose x is positions[6]. Positions are in glyph pixels and centres in layout
  // pixels, so the same shift of 28 needs the factor here.
  EXPECT_DOUBLE_EQ(right->clusters()[3].centerX, run->clusters()[3].centerX + 28 * 2.0 / 3);
  EXPECT_EQ(right->rangeImage(3).cacheKey(), run->rangeImage(3).cacheKey());
  // A single line has nothing to realign.
  const auto one = GlyphRun::shape(u"AB", ranges.source(), style(u"left"), kStack, false).run;
  EXPECT_EQ(one->justified(u"right"), one);
}

TEST(GlyphRun, HaloValuesAreKeptOnlyWithAHalo) {
  GlyphRanges ranges;
  ranges.request("Test Sans", {0});
  TextStyleValues v = style();
  v.textColor = 0xFF112233;
  v.haloColor = 0x80FFFFFF;
  v.haloWidth = 8;
  v.haloBlur = 4;
  const auto haloed = GlyphRun::shape(u"A", ranges.source(), v, kStack, true).run;
  EXPECT_EQ(haloed->textColor(), 0xFF112233u);
  EXPECT_EQ(haloed->haloColor(), 0x80FFFFFFu);
  EXPECT_EQ(haloed->haloWidth(), 8);
  EXPECT_EQ(haloed->haloBlur(), 4);
  // Colour and blur stay set in the style; a width of 0 alone makes the run report both as 0.
  v.haloWidth = 0;
  const auto plain = GlyphRun::shape(u"A", ranges.source(), v, kStack, true).run;
  EXPECT_EQ(plain->haloColor(), 0u);
  EXPECT_EQ(plain->haloBlur(), 0);
}

}  // namespace
}  // namespace tilevane::labels
