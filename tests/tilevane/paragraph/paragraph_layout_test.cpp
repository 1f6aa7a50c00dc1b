/*
 * Lays out short labels in a fixed style and checks the measured lines, the boxes of text ranges
 * and the glyph outlines against each other or against plain arithmetic. Most expectations compare
 * two layouts of the same text, so they do not depend on exact font metrics. Kept glyph outlines
 * are state shared between layouts through static calls, which is why the test that compares them
 * clears them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QGlyphRun>
#include <QTextLayout>

#include "paragraph_test_support.h"
#include "tilevane/paragraph/glyph_outlines.h"
#include "tilevane/paragraph/paragraph_layout.h"

namespace tilevane::labels {
namespace {

using testing::fixedStyle;
using testing::ParagraphTest;

// Adds nothing to its base; it gives these tests a suite name of their own.
class ParagraphLayoutTest : public ParagraphTest {};

TEST_F(ParagraphLayoutTest, WrapsAtTheLimitAndCutsAfterTheLineLimit) {
  const std::u16string text = u"خیابان ولی‌عصر تهران ایران آسیا زمین";
  const ParagraphLayout wide(text, fixedStyle(), TextAlign::center, ParagraphLayout::kUnlimited, 4);
  EXPECT_EQ(wide.lineCount(), 1);
  // One line is the 16 font size times the 1.2 line height, 19.2, whatever the glyphs measure.
  EXPECT_DOUBLE_EQ(wide.height(), 16 * 1.2);
  EXPECT_NEAR(wide.width(), maxIntrinsicWidth(text, fixedStyle()), 0.01);

  const ParagraphLayout wrapped(text, fixedStyle(), TextAlign::center, 60, 4);
  EXPECT_EQ(wrapped.lineCount(), 4);  // six words: the last lines are not shown
  for (const ParagraphLine& line : wrapped.lines()) EXPECT_LE(line.width, 60.01);
  // Only the shown lines count towards the height: 4 * 19.2 = 76.8.
  EXPECT_DOUBLE_EQ(wrapped.height(), 4 * 16 * 1.2);
  // The last four code units are the sixth word, which falls beyond the fourth line, so it has no
  // box.
  EXPECT_TRUE(wrapped.boxesForRange(static_cast<int>(text.size()) - 4, static_cast<int>(text.size())).empty());

  // A line feed always breaks.
  const ParagraphLayout lines(u"Main\nStreet", fixedStyle(), TextAlign::left, ParagraphLayout::kUnlimited, 4);
  ASSERT_EQ(lines.lineCount(), 2);
  // Main takes offsets 0 to 3 and the line feed 4; the second line starts after the feed, not on
  // it.
  EXPECT_EQ(lines.lines()[1].textStart, 5);
}

TEST_F(ParagraphLayoutTest, IntrinsicWidthsAreTheWidestWordAndTheWholeLine) {
  const ParagraphStyle style = fixedStyle();
  const double word = maxIntrinsicWidth(u"Supercalifragilistic", style);
  // The narrowest width that breaks no word equals the longest word measured alone, so the
  // neighbours and their spaces must not add to it.
  EXPECT_NEAR(minIntrinsicWidth(u"ab Supercalifragilistic cd", style), word, 0.01);
  EXPECT_GT(maxIntrinsicWidth(u"ab Supercalifragilistic cd", style), word + 20);
  EXPECT_DOUBLE_EQ(minIntrinsicWidth(u"", style), 0);
}

TEST_F(ParagraphLayoutTest, LinesAlignAgainstTheLongestAndShareTheirLeadingEvenly) {
  const std::u16string text = u"Long first line\nshort";
  const ParagraphLayout left(text, fixedStyle(), TextAlign::left, ParagraphLayout::kUnlimited, 4);
  const ParagraphLayout right(text, fixedStyle(), TextAlign::right, ParagraphLayout::kUnlimited, 4);
  const ParagraphLayout centre(text, fixedStyle(), TextAlign::center, ParagraphLayout::kUnlimited, 4);
  const ParagraphLine& shortLine = left.lines()[1];
  EXPECT_DOUBLE_EQ(left.lines()[0].left, 0);
  EXPECT_DOUBLE_EQ(shortLine.left, 0);
  // With no wrap limit the paragraph is as wide as its longest line, and the slack of the short
  // line is measured against that. Right alignment puts all of it on the left, centring half.
  EXPECT_NEAR(right.lines()[1].left, right.width() - shortLine.width, 1e-9);
  EXPECT_NEAR(centre.lines()[1].left, (centre.width() - shortLine.width) / 2, 1e-9);
  // The glyphs follow their line.
  EXPECT_NEAR(right.boxesForRange(16, 17).front().left(), right.lines()[1].left, 0.5);

  ParagraphStyle tall = fixedStyle();
  tall.lineHeight = 2;
  const ParagraphLayout spaced(text, tall, TextAlign::left, ParagraphLayout::kUnlimited, 4);
  EXPECT_DOUBLE_EQ(spaced.lines()[1].top, 32);
  // At line height 2 a line takes 32 instead of 19.2. Half of the extra 12.8 goes above the text,
  // which lowers the baseline by 6.4.
  EXPECT_NEAR(spaced.lines()[0].baseline - left.lines()[0].baseline, (32 - 19.2) / 2, 1e-9);
  // The outline uses paragraph coordinates, so its ink can be held directly against 0 and the
  // height.
  const QRectF ink = spaced.outline().boundingRect();
  EXPECT_GT(ink.top(), 0);
  EXPECT_LT(ink.bottom(), spaced.height());
}

TEST_F(ParagraphLayoutTest, UnsafeStyleNumbersNeverReachTheLayout) {
  ParagraphStyle style = fixedStyle();
  // Numbers that are not finite are replaced, here by 0 spacing and a line height of 1.2, while
  // finite ones out of range are clamped to the nearest limit further down. A NaN wrap limit still
  // gives one line.
  style.letterSpacing = std::numeric_limits<double>::infinity();
  style.lineHeight = std::nan("");
  const ParagraphLayout layout(u"Main", style, TextAlign::left, std::nan(""), 4);
  EXPECT_DOUBLE_EQ(layout.style().letterSpacing, 0);
  EXPECT_DOUBLE_EQ(layout.style().lineHeight, 1.2);
  EXPECT_EQ(layout.lineCount(), 1);
  style.letterSpacing = -1e300;
  style.lineHeight = 1e300;
  const ParagraphLayout clamped(u"Main", style, TextAlign::left, 1e300, 4);
  EXPECT_DOUBLE_EQ(clamped.style().letterSpacing, -kMaxLetterSpacing);
  EXPECT_DOUBLE_EQ(clamped.height(), 16 * kMaxLineHeight);
}

TEST_F(ParagraphLayoutTest, ClusterBoxesCoverTheirGlyphs) {
  const ParagraphLayout layout(u"abc", fixedStyle(), TextAlign::left, ParagraphLayout::kUnlimited, 1);
  // Results stay in step with the ranges asked for: the empty range {1, 1} keeps its place in the
  // list and gets no boxes.
  const auto boxes = layout.boxesForRanges({{0, 1}, {2, 3}, {1, 1}});
  ASSERT_EQ(boxes[0].size(), 1u);
  EXPECT_NEAR(boxes[0].front().left(), 0, 0.01);
  EXPECT_NEAR(boxes[1].front().right(), layout.width(), 0.5);
  EXPECT_DOUBLE_EQ(boxes[0].front().height(), 16 * 1.2);
  EXPECT_TRUE(boxes[2].empty());
}

// The glyph ids HarfBuzz picks for each letter of a word, and for the same
// letter alone.
std::vector<std::pair<quint32, quint32>> formsOf(const std::u16string& word) {
  const QFont font = fixedStyle().font();
  const auto glyphOf = [&](const QString& text, int at) -> quint32 {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Asks for the run of one character only, but the layout has shaped the whole text, so the
    // glyph reflects its neighbours.
    const QList<QGlyphRun> runs = layout.glyphRuns(at, 1);
    // Zero stands for no glyph. A letter that gets none both in the word and alone would count as
    // unchanged.
    return runs.isEmpty() || runs.front().glyphIndexes().isEmpty() ? 0 : runs.front().glyphIndexes().front();
  };
  const QString text = QString::fromStdU16String(word);
  std::vector<std::pair<quint32, quint32>> forms;
  for (int i = 0; i < text.size(); ++i) {
    // The non-joiner is left out of the result, so indices into it count letters and not code
    // units.
    if (text[i] == QChar(0x200C)) continue;
    forms.emplace_back(glyphOf(text, i), glyphOf(QString(text[i]), 0));
  }
  return forms;
}

// Element for element: the kept outlines must give the very path the font
// gives, not merely one that compares fuzzily equal.
bool samePath(const QPainterPath& a, const QPainterPath& b) {
  // The fill rule is compared too, since the same elements can fill different areas under another
  // rule.
  if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) return false;
  for (int i = 0; i < a.elementCount(); ++i) {
    const QPainterPath::Element x = a.elementAt(i), y = b.elementAt(i);
    if (x.type != y.type || x.x != y.x || x.y != y.y) return false;
  }
  return true;
}

TEST_F(ParagraphLayoutTest, KeptGlyphOutlinesDrawWhatEachFontDrawsWhateverWasLaidOutBefore) {
  // Faces that share glyph indices: the same family at other weights, a
  // slanted and a letter-spaced form, and whatever the fallback picks.
  std::vector<ParagraphStyle> styles(5, fixedStyle());
  styles[1].weight = 700;
  styles[2].weight = 300;
  styles[3].italic = true;
  styles[4].letterSpacing = 2;
  const std::vector<std::u16string> texts = {u"Azadi Tower 7", u"خیابان ولی\u200Cعصر"};
  std::vector<QPainterPath> fresh;
  for (const ParagraphStyle& style : styles) {
    for (const std::u16string& text : texts) {
      // Clearing before every layout makes each path independent of those before it. They are
      // stored style by style, two texts each, so fresh[2] is the first text at weight 700.
      GlyphOutlines::clear();
      fresh.push_back(ParagraphLayout(text, style, TextAlign::center, 160, 4).outline());
    }
  }
  GlyphOutlines::clear();
  // Nothing is cleared between layouts here. The first round mixes all the faces, and the second
  // meets whatever the first has kept. The loops must nest as above, because i walks through fresh
  // in that order.
  for (int round = 0; round < 2; ++round) {
    std::size_t i = 0;
    for (const ParagraphStyle& style : styles) {
      for (const std::u16string& text : texts) {
        const QPainterPath outline = ParagraphLayout(text, style, TextAlign::center, 160, 4).outline();
        EXPECT_TRUE(samePath(outline, fresh[i])) << "round " << round << ", weight " << style.weight << ", "
                                                 << testing::utf8(text);
        ++i;
      }
    }
  }
  // Shows that outlines were really kept; otherwise the comparisons above would pass without
  // testing any reuse.
  EXPECT_GT(GlyphOutlines::size(), 0u);
  // The faces' outlines differ, so a mix-up would have shown.
  EXPECT_FALSE(samePath(fresh[0], fresh[2]));
}

TEST_F(ParagraphLayoutTest, PersianLettersJoinExceptAcrossZwnjAndNonJoiningLetters) {
  // سی‌وسه‌پل: the و after the non-joiner stands alone; every other letter
  // takes a joined form.
  const auto joined = formsOf(u"سی\u200Cوسه\u200Cپل");
  // Nine code units less two non-joiners leave seven letters. The assertion stops the test before
  // the loop could index past the seven expected flags.
  ASSERT_EQ(joined.size(), 7u);
  const std::vector<bool> differs = {true, true, false, true, true, true, true};
  for (std::size_t i = 0; i < joined.size(); ++i) {
    EXPECT_EQ(joined[i].first != joined[i].second, differs[i]) << i;
  }
  // Without the non-joiner the و joins the ی before it.
  EXPECT_NE(formsOf(u"سیوسه")[2].first, formsOf(u"سیوسه")[2].second);
}

TEST_F(ParagraphLayoutTest, TextOfScriptsNoFontCoversIsLaidOutAndInvalidFontsKeepNothing) {
  // Devanagari, Thai and symbols beyond the test fonts: Qt falls back to
  // engines that may have no family name at all.
  const std::u16string text = u"\u0928\u094D\u0924\u0947 \u0E23\u0E38\u0E07\u0E40\u0E17\u0E1E "
                              u"\U0001F64F\U0001F3FD \u0001\uFFFF";
  const ParagraphLayout layout(text, fixedStyle(), TextAlign::center, 80, 4);
  EXPECT_GE(layout.lineCount(), 1);

  // A default-constructed QRawFont is invalid. It gets an empty key, and asking for an outline
  // with it returns an empty path.
  const GlyphOutlines::Font none = GlyphOutlines::fontOf(QRawFont());
  EXPECT_TRUE(none.key.isEmpty());
  EXPECT_TRUE(GlyphOutlines::outline(none, QRawFont(), 1).isEmpty());
}

}  // namespace
}  // namespace tilevane::labels
