/*
 * Shapes label texts with ParagraphText::shape and reads the results back: the text with its
 * inserted breaks and direction marks, the width limit, the halo outline, the clusters and the
 * justified variants. The fixture supplies the style values and one fixed font family. Persian
 * texts stand beside Latin ones because direction affects both the marks in the text and the order
 * of the clusters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tilevane/paragraph/paragraph_test_support.h"
#include "tilevane/labelpainter/paragraph_text.h"

namespace tilevane::labels {
namespace {

class ParagraphTextTest : public testing::ParagraphTest {
 protected:
  // maxWidth is in ems of 16 pixels: the default 10 becomes a limit of 160 pixels, and 2.5 becomes
  // 40.
  static TextStyleValues style(double maxWidth = 10) {
    TextStyleValues v;
    v.fonts = {u"Open Sans Regular"};
    v.maxWidth = maxWidth;
    return v;
  }
  static std::shared_ptr<ParagraphText> shape(std::u16string_view text, const TextStyleValues& v,
                                              bool alongLine = false) {
    return ParagraphText::shape(text, v, alongLine, testing::fixedStyle().family);
  }
};

TEST_F(ParagraphTextTest, PointLabelsWrapAtTheirLimitAndLineLabelsNever) {
  const std::u16string street = u"بلوار کشاورز (غربی) خیابان ولی‌عصر";
  const auto point = shape(street, style());
  EXPECT_EQ(point->maxLines(), 4);
  EXPECT_EQ(point->maxWidth(), 160);
  // A limit of 1 gives 32 pixels, not 1 × 16, so narrow limits do not scale down in proportion.
  EXPECT_EQ(shape(u"ab cd", style(1))->maxWidth(), 32);  // not 16
  const auto line = shape(street, style(), true);
  EXPECT_EQ(line->maxLines(), 1);
  EXPECT_TRUE(std::isinf(line->maxWidth()));
  EXPECT_EQ(line->lineCount(), 1);
  EXPECT_EQ(line->text(), street);  // right to left, letters at both ends
  // A right-to-left line ending in a parenthesis is isolated.
  const std::u16string west = u"بلوار کشاورز (غربی)";
  EXPECT_EQ(shape(west, style(), true)->text(), u"\u2067" + west + u"\u2069");
  // Isolation goes line by line: "Main" stays bare, while the Persian line that starts with digits
  // gets the isolate marks.
  EXPECT_EQ(shape(u"Main\n۱۲ خیابان", style())->text(), u"Main\n\u2067۱۲ خیابان\u2069");
}

TEST_F(ParagraphTextTest, AWordWiderThanTheLimitIsNeverCut) {
  const auto text = shape(u"ab Supercalifragilistic cd", style(2.5));  // 40 pixels
  EXPECT_EQ(text->text(), u"ab\nSupercalifragilistic\ncd");
  // The breaks are now newlines in the text itself and the limit is lifted, so the layout has no
  // width left at which to cut the long word.
  EXPECT_TRUE(std::isinf(text->maxWidth()));
  EXPECT_EQ(text->lineCount(), 3);
  // Broken pieces keep their line's direction.
  // (The Latin word of a right-to-left line is isolated on its own line.)
  const auto persian = shape(u"خیابان Supercalifragilistic", style(2.5));
  EXPECT_NE(persian->text().find(u"\n\u2067Supercalifragilistic\u2069"), std::u16string::npos);
}

TEST_F(ParagraphTextTest, TheHaloStrokesTheGlyphsByItsWidth) {
  TextStyleValues halo = style();
  halo.haloWidth = 8;  // 1 pixel at 16 pixels per em: a 2-pixel stroke
  halo.haloBlur = 16;
  halo.haloColor = 0xFFFFFFFF;
  const auto text = shape(u"سی‌وسه‌پل", halo);
  const QRectF glyphs = text->layout().outline().boundingRect();
  const QRectF stroked = text->haloOutline().boundingRect();
  // A stroke is centred on the outline, so 2 pixels of stroke reach 1 pixel beyond the glyphs on
  // each side.
  EXPECT_NEAR(stroked.left(), glyphs.left() - 1, 0.05);
  EXPECT_NEAR(stroked.right(), glyphs.right() + 1, 0.05);
  EXPECT_NEAR(text->haloSigma(), 1.13, 1e-9);
  EXPECT_EQ(text->haloColor(), 0xFFFFFFFFu);
  EXPECT_TRUE(shape(u"سی‌وسه‌پل", style())->haloOutline().isEmpty());
}

TEST_F(ParagraphTextTest, ClustersSkipBlanksAndFollowTheGlyphs) {
  const auto text = shape(u"a  bc", style());
  const std::vector<TextCluster>& clusters = text->clusters();
  ASSERT_EQ(clusters.size(), 3u);
  EXPECT_EQ(clusters[0].text, u"a");
  EXPECT_EQ(clusters[1].text, u"b");
  EXPECT_GT(clusters[1].centerX - clusters[0].centerX, clusters[0].width);  // two spaces between
  // Centre plus half the width is the right edge of "c", which has to meet the right edge of the
  // whole text.
  EXPECT_NEAR(clusters[2].centerX + clusters[2].width / 2, text->size().width(), 0.5);
  EXPECT_EQ(&text->clusters(), &clusters);  // computed once
  // Right to left: the first letter in logical order shows at the right.
  const auto persian = shape(u"سی‌وسه‌پل", style());
  EXPECT_GT(persian->clusters().front().centerX, persian->clusters().back().centerX);
}

TEST_F(ParagraphTextTest, JustifiedVariantsAreMadeOnceForMultiLineTexts) {
  const auto single = shape(u"Main", style());
  // With a single line there is nothing to justify against, so the same object comes back.
  EXPECT_EQ(single->justified(u"right"), single);
  const auto text = shape(u"Long first line\nshort", style());
  EXPECT_EQ(text->justify(), u"center");
  EXPECT_EQ(text->justified(u"center"), text);
  EXPECT_EQ(text->justified(u"start"), text);  // anything else centres
  const auto right = text->justified(u"right");
  ASSERT_NE(right, text);
  EXPECT_EQ(text->justified(u"right"), right);
  EXPECT_EQ(right->justify(), u"right");
  EXPECT_EQ(right->text(), text->text());
  const ParagraphLine& shortLine = right->layout().lines()[1];
  // The short line is moved right by the width it lacks. The size stays that of the centred text.
  EXPECT_NEAR(shortLine.left, right->size().width() - shortLine.width, 1e-9);
  EXPECT_EQ(right->size(), text->size());
}

}  // namespace
}  // namespace tilevane::labels
