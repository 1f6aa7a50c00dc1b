/*
 * Checks that re-justifying shaped text shifts a line by its slack times the change in factor,
 * where 0 is left, 0.5 centre and 1 right.
 */
#include <gtest/gtest.h>

#include "tilevane/labelpainter/glyph_justification.h"

namespace tilevane::labels {
namespace {

// Two lines: "ab" 100 wide, "c" 60 wide, centred.
ShapedGlyphs twoLines() {
  ShapedGlyphs g;
  g.glyphs = {nullptr, nullptr, nullptr};
  // Pairs of x and y, one per glyph: the 60 wide line starts at (100 - 60) · 0.5 = 20, and at 40
  // once justified right.
  g.positions = {0, 12, 50, 12, 20, 36};
  g.width = 100;
  g.height = 48;
  g.lineCount = 2;
  g.justify = 0.5;
  g.glyphLines = {0, 0, 1};
  g.lineWidths = {100, 60};
  return g;
}

TEST(GlyphJustification, LinesMoveByHalfTheirSlackFromCentreToRight) {
  const ShapedGlyphs right = justifiedGlyphs(twoLines(), 1);
  EXPECT_EQ(right.positions, (std::vector<float>{0, 12, 50, 12, 40, 36}));  // the widest line stays
  EXPECT_EQ(right.justify, 1);
  EXPECT_EQ(right.width, 100);
  // Starts from the right-justified copy, so the full slack of 40 comes off and x goes from 40 to
  // 0.
  const ShapedGlyphs left = justifiedGlyphs(right, 0);
  EXPECT_EQ(left.positions, (std::vector<float>{0, 12, 50, 12, 0, 36}));
}

TEST(GlyphJustification, OneLineOrTheSameJustificationStaysAsItIs) {
  EXPECT_EQ(justifiedGlyphs(twoLines(), 0.5).positions, twoLines().positions);
  ShapedGlyphs single = twoLines();
  single.lineCount = 1;
  EXPECT_EQ(justifiedGlyphs(single, 1).positions, single.positions);
  EXPECT_EQ(justifyFactor(u"left"), 0);
  EXPECT_EQ(justifyFactor(u"right"), 1);
  EXPECT_EQ(justifyFactor(u"auto"), 0.5);
}

}  // namespace
}  // namespace tilevane::labels
