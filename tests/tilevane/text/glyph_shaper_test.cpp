/*
 * Checks how shapeGlyphs turns a text into lines and pen positions, with a fake lookup whose fixed
 * advances let the expected pixels be worked out by hand. Line breaking is also tested directly
 * through breakLines: random short texts are cut in every way their candidates allow, costOf
 * prices each cut, and the chosen one must be as cheap as the best. A change to the shaper's cost
 * rules therefore has to be made in costOf as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tilevane/text/glyph_shaper.h"

namespace tilevane {
namespace {

using glyph_shaper_detail::ShapingEntry;

// Fixed metrics: every letter advances 10 pixels (at 24 px/em), a space 5,
// "i" 4; spaces have no bitmap, letters a 4 x 4 one. "?" has no glyph.
class FixedGlyphs final : public GlyphLookup {
 public:
  // 100 bytes are (4 + 6) x (4 + 6), just enough for a 4 x 4 letter.
  FixedGlyphs() : bitmap_(100, 1) {}
  const SdfGlyph* glyph(char16_t c) override {
    if (c == u'?') return nullptr;
    auto it = glyphs_.find(c);
    // A map leaves its elements in place when others are added, so pointers handed out earlier
    // stay valid; a list of shaping entries holds many of them at once.
    if (it != glyphs_.end()) return &it->second;
    SdfGlyph g;
    g.id = c;
    g.advance = c == u' ' ? 5 : c == u'i' ? 4 : 10;
    if (c != u' ') {
      g.width = 4;
      g.height = 4;
      g.bitmap = bitmap_;
    }
    return &glyphs_.emplace(c, g).first->second;
  }
  int asked = 0;

 private:
  std::vector<std::uint8_t> bitmap_;
  std::map<char16_t, SdfGlyph> glyphs_;
};

std::vector<std::vector<float>> linesOf(const ShapedGlyphs& s) {
  // One list per line, so an empty line shows up as an empty list. positions holds x and y in
  // turn, which puts the x of glyph i at 2 * i.
  std::vector<std::vector<float>> xs(static_cast<std::size_t>(s.lineCount));
  for (std::size_t i = 0; i < s.glyphs.size(); ++i) xs[s.glyphLines[i]].push_back(s.positions[2 * i]);
  return xs;
}

TEST(GlyphShaper, AMissingGlyphSendsTheTextToTheParagraphPath) {
  FixedGlyphs glyphs;
  EXPECT_FALSE(shapeGlyphs(u"ab?", glyphs, 10, 0.5, 0, 1.2).has_value());
  // Line feeds and zero width spaces are never looked up.
  EXPECT_TRUE(shapeGlyphs(u"a\n\u200Bb", glyphs, std::nullopt, 0.5, 0, 1.2).has_value());
}

TEST(GlyphShaper, EmptyTextIsOneEmptyLine) {
  FixedGlyphs glyphs;
  // After the lookup come the maximum width in ems, the justification, the letter spacing in ems
  // and the line height in ems. One line of 1.5 em is 1.5 * 24 = 36 pixels high.
  const auto s = shapeGlyphs(u"", glyphs, 10, 0.5, 0, 1.5);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lineCount, 1);
  EXPECT_EQ(s->width, 0);
  EXPECT_DOUBLE_EQ(s->height, 36);
  EXPECT_TRUE(s->glyphs.empty());
}

TEST(GlyphShaper, LinesBreakAtSpacesLineFeedsAndNotInsideWords) {
  FixedGlyphs glyphs;
  struct Case {
    const char* what;
    std::u16string text;
    std::optional<double> maxWidthEms;
    std::vector<float> lineWidths;
  };
  // "abcd efgh" measures 40 + 5 + 40 = 85. With a maximum of 50 it breaks after the space, which
  // does not count at the end of a line, so both lines measure 40. "ijkl" adds only 34 because "i"
  // advances 4.
  const Case cases[] = {
      {"one word longer than the maximum stays whole", u"abcdefghij", 2, {94}},
      {"two words with room for one break at the space", u"abcd efgh", 50.0 / 24, {40, 40}},
      {"fits on one line", u"abcd efgh", 10, {85}},
      {"a line feed without maximum width", u"ab\ncd", std::nullopt, {20, 20}},
      {"a final line feed is no candidate", u"ab\n", std::nullopt, {20}},
      {"two line feeds give an empty middle line", u"ab\n\ncd", std::nullopt, {20, 0, 20}},
      {"without maximum width spaces never break", u"abcd efgh ijkl", std::nullopt, {124}},
      {"leading spaces of a line do not count", u"ab\n  cd", std::nullopt, {20, 20}},
  };
  for (const auto& c : cases) {
    const auto s = shapeGlyphs(c.text, glyphs, c.maxWidthEms, 0, 0, 1);
    ASSERT_TRUE(s) << c.what;
    EXPECT_EQ(std::vector<float>(s->lineWidths.begin(), s->lineWidths.end()), c.lineWidths) << c.what;
    EXPECT_EQ(s->lineCount, static_cast<int>(c.lineWidths.size())) << c.what;
  }
}

TEST(GlyphShaper, JustificationAndLetterSpacingPlaceThePen) {
  FixedGlyphs glyphs;
  // Spacing 1/24 em = 1 px: "abc" measures 10+1+10+1+10 = 32, "a" 10.
  const auto right = shapeGlyphs(u"abc\na", glyphs, std::nullopt, 1, 1.0 / 24, 1);
  ASSERT_TRUE(right);
  EXPECT_DOUBLE_EQ(right->width, 32);
  // The second line is 32 - 10 = 22 pixels shorter than the first. Justification 1 shifts it by
  // all of that, and 0.5 below by 11.
  EXPECT_EQ(linesOf(*right), (std::vector<std::vector<float>>{{0, 11, 22}, {22}}));
  EXPECT_FLOAT_EQ(right->positions[1], 12);  // centre of the first 24-pixel line
  // Index 7 is the y of the fourth glyph, the "a" on the second line: 24 + 12.
  EXPECT_FLOAT_EQ(right->positions[7], 36);
  const auto centre = shapeGlyphs(u"abc\na", glyphs, std::nullopt, 0.5, 1.0 / 24, 1);
  EXPECT_EQ(linesOf(*centre)[1], std::vector<float>{11});
  // A space moves the pen but is not drawn.
  const auto spaced = shapeGlyphs(u"a b", glyphs, std::nullopt, 0, 0, 1);
  EXPECT_EQ(linesOf(*spaced), (std::vector<std::vector<float>>{{0, 15}}));
}

// The cost of cutting `entries` at `breaks`, computed apart from the shaper.
double costOf(const std::vector<ShapingEntry>& entries, const std::vector<std::size_t>& breaks, double maxWidth) {
  // Spaces add nothing to prefix, so a line's width leaves them out, while total counts them.
  std::vector<double> prefix(entries.size() + 1, 0);
  double total = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    prefix[i + 1] = prefix[i] + (e.glyph && e.codeUnit != u' ' ? e.glyph->advance : 0);
    if (e.glyph) total += e.glyph->advance;
  }
  // For "abcd efgh" and a maximum of 50, total is 85, two lines are needed and the target is 42.5
  // pixels each.
  const double target = total / std::max(1.0, std::ceil(total / maxWidth));
  double cost = 0;
  std::size_t from = 0;
  for (std::size_t b : breaks) {
    const char16_t c = entries[b - 1].codeUnit;
    // b is the first entry of the next line. Multiplying by the absolute value keeps the sign: 50
    // costs 2500, 100 costs 10000, and a line feed earns 10^8, which outweighs uneven lines.
    double penalty = c == u'\n' ? -10000 : (c == u'(' ? 50 : 0) + (entries[b].codeUnit == u')' ? 50 : 0);
    const double w = prefix[b] - prefix[from];
    cost += (w - target) * (w - target) + std::abs(penalty) * penalty;
    from = b;
  }
  const double w = prefix[entries.size()] - prefix[from];
  // A short last line costs half and a long one double, which favours a short ending over an
  // overfull one.
  cost += w < target ? (w - target) * (w - target) / 2 : (w - target) * (w - target) * 2;
  return cost;
}

TEST(GlyphShaper, BalancedBreakingFindsTheCheapestCutsOfShortTexts) {
  FixedGlyphs glyphs;
  // The fixed seed draws the same texts in each run, so a failure can be repeated.
  std::mt19937 random(43);
  const std::u16string alphabet = u"aaaii  (-)/&";
  for (int round = 0; round < 300; ++round) {
    std::u16string text;
    const int length = 3 + static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    std::vector<ShapingEntry> entries;
    for (char16_t c : text) entries.push_back({c, glyphs.glyph(c)});
    const double maxWidth = 10 + static_cast<double>(random() % 60);
    const auto chosen = glyph_shaper_detail::breakLines(entries, maxWidth, 0);

    std::vector<std::size_t> candidates;
    // A cut after the last code unit would leave an empty line, so it is no candidate.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (std::u16string_view(u" &()+-/").find(text[i]) != std::u16string_view::npos) candidates.push_back(i + 1);
    }
    double total = 0;
    for (const auto& e : entries) total += e.glyph->advance;
    if (candidates.empty() || total <= maxWidth) {
      EXPECT_TRUE(chosen.empty());
      continue;
    }
    double best = std::numeric_limits<double>::infinity();
    // Each bit stands for one candidate and mask 0 for no break. Texts have at most 14 code units,
    // hence 13 candidates and 8192 masks.
    for (std::uint32_t mask = 0; mask < (1u << candidates.size()); ++mask) {
      std::vector<std::size_t> breaks;
      for (std::size_t k = 0; k < candidates.size(); ++k) {
        if (mask & (1u << k)) breaks.push_back(candidates[k]);
      }
      best = std::min(best, costOf(entries, breaks, maxWidth));
    }
    // Costs are compared instead of positions because different cuts can cost the same.
    EXPECT_NEAR(costOf(entries, chosen, maxWidth), best, 1e-6)
        << std::string(text.begin(), text.end()) << " max " << maxWidth;
  }
}

TEST(GlyphShaper, ParenthesesCarryAPenalty) {
  FixedGlyphs glyphs;
  std::vector<ShapingEntry> entries;
  for (char16_t c : std::u16string(u"aa()aa")) entries.push_back({c, glyphs.glyph(c)});
  // Breaking after "(" before ")" costs 2500 + 2500 more than elsewhere:
  // only the break after ")" is taken.
  EXPECT_EQ(glyph_shaper_detail::breakLines(entries, 30, 0), std::vector<std::size_t>{4});
}

}  // namespace
}  // namespace tilevane
