#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paragraph_test_support.h"
#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/grapheme_clusters.h"

namespace tilevane::labels {
namespace {

using testing::utf8;
struct DirectionCase {
  std::u16string line;
  bool rightToLeft;
  bool isolate;  // only read for right-to-left lines
};

TEST(BidiIsolation, DirectionAndIsolationOfLabelLines) {
  const std::vector<DirectionCase> cases = {
      // A house number in ASCII digits before a Persian street name.
      {u"12 خیابان ولی‌عصر", true, true},
      {u"خیابان ولی‌عصر", true, false},
      {u"خیابان ۱۵ خرداد", true, false},  // digits only inside
      {u"7 تیر", true, true},
      {u"بلوار کشاورز (غربی)", true, true},  // ends with a parenthesis
      {u"سی‌وسه‌پل", true, false},            // ZWNJ is no letter and no trigger
      {u"مكة المكرمة", true, false},
      {u"برج آزادی Azadi Tower", true, true},  // a Latin word inside
      {u"Azadi برج آزادی", false, false},      // the first strong letter is Latin
      {u"\u200FAzadi", true, true},
      {u"\u200Eخیابان", false, false},
      {u"\u061Cabc", true, true},
      {u"123 - 456", false, false},
      {u"", false, false},
      {u"   ", false, false},
      {u"خیابان.", true, true},
      {u"بِسْمِ", true, false},  // ends with a combining mark
      {u"שלום עולם", true, false},
      {u"Ελλάδα", false, false},
      {u"北京", false, false},
      {u"خیابان é", true, true},      // a non-ASCII letter outside the ranges
      {u"خیابان\u2066x", true, true},  // an isolate inside
      {u"\xD83Dخیابان", true, true},   // a lone surrogate first
      {u"𞤀𞤁", true, false},           // Adlam, in the supplementary ranges
  };
  for (const DirectionCase& c : cases) {
    EXPECT_EQ(readsRightToLeft(c.line), c.rightToLeft) << utf8(c.line);
    if (c.rightToLeft) {
      EXPECT_EQ(needsIsolate(c.line), c.isolate) << utf8(c.line);
    }
  }
  EXPECT_FALSE(needsIsolate(u""));
}

TEST(BidiIsolation, OnlyFlaggedLinesThatNeedItAreWrapped) {
  EXPECT_EQ(isolateRightToLeft({u"Main St", u"12 خیابان"}, {false, true}), u"Main St\n\u206712 خیابان\u2069");
  EXPECT_EQ(isolateRightToLeft({u"خیابان ولی‌عصر", u"(1)"}, {true, false}), u"خیابان ولی‌عصر\n(1)");
  EXPECT_EQ(isolateRightToLeft({u"a", u"b"}, {false, false}), u"a\nb");
  EXPECT_EQ(isolateRightToLeft({}, {}), u"");
}

TEST(BidiIsolation, IdeographicWordsBreakBetweenCharacters) {
  EXPECT_TRUE(breaksBetweenIdeographs(u"東京タワー"));
  EXPECT_TRUE(breaksBetweenIdeographs(u"abc中"));
  EXPECT_TRUE(breaksBetweenIdeographs(u"\xD840\xDC00"));  // U+20000
  EXPECT_FALSE(breaksBetweenIdeographs(u"서울"));         // Hangul is not among them
  EXPECT_FALSE(breaksBetweenIdeographs(u"Tehran"));
  EXPECT_FALSE(breaksBetweenIdeographs(u"\xD840"));  // a lone surrogate
}

TEST(BidiIsolation, CodePointsKeepLoneSurrogates) {
  EXPECT_EQ(codePointsOf(u"a\xD83D\xDE00"), (std::u32string{U'a', U'\U0001F600'}));
  EXPECT_EQ(codePointsOf(u"\xDE00\xD83D"), (std::u32string{0xDE00, 0xD83D}));
}

TEST(GraphemeClusters, KeepMarksWithTheirLettersAndCoverTheText) {
  const std::u16string text = u"بِ e\u0301👍🏽";
  const std::vector<GraphemeCluster> clusters = graphemeClusters(text);
  ASSERT_EQ(clusters.size(), 4u);
  EXPECT_EQ(clusters[0], (GraphemeCluster{0, 2}));
  EXPECT_TRUE(isBlankCluster(text, clusters[1]));
  EXPECT_EQ(clusters[2], (GraphemeCluster{3, 5}));
  EXPECT_EQ(clusters[3].end, static_cast<int>(text.size()));
  EXPECT_TRUE(graphemeClusters(u"").empty());
}

// Cluster starts of a text.
std::vector<int> startsOf(std::u16string_view text) {
  std::vector<int> starts;
  for (const GraphemeCluster& c : graphemeClusters(text)) starts.push_back(c.start);
  return starts;
}

TEST(GraphemeClusters, SyllableScriptsLeaveTheirNeighboursWhole) {
  // Qt's own finder splits the emoji, the flag and the family into code
  // units (surrogates apart) once a Devanagari or Thai word shares the text.
  EXPECT_EQ(startsOf(u"👍🏽 नमस्ते"), (std::vector<int>{0, 4, 5, 6, 7}));
  EXPECT_EQ(startsOf(u"नमस्ते 👍🏽"), (std::vector<int>{0, 1, 2, 6, 7}));
  EXPECT_EQ(startsOf(u"กรุงเทพ 🇮🇷"), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(startsOf(u"👨‍👩‍👧नमस्ते।"), (std::vector<int>{0, 8, 9, 10, 14}));
  // A mark after a run stays with its letter.
  EXPECT_EQ(startsOf(u"क́ a"), (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace tilevane::labels
