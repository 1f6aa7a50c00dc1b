/*
 * Checks two verdicts on a label's UTF-16 text, isGlyphShapeable and isCurveSafe, and the
 * upper-casing done by upperCaseLabel. One table holds both expected verdicts for each text.
 */
#include <gtest/gtest.h>

#include <string>

#include "tilevane/style/label_case.h"
#include "tilevane/text/glyph_script.h"

namespace tilevane {
namespace {

// Neither flag implies the other: CJK is only curveSafe, the fi ligature only shapeable.
struct ScriptCase {
  const char* what;
  std::u16string text;
  bool shapeable;
  bool curveSafe;
};

TEST(GlyphScript, ShapeableAndCurveSafeTextsFollowTheirCodeUnitRanges) {
  const ScriptCase cases[] = {
      {"empty", u"", true, true},
      {"ASCII with digits and full stops", u"St. Mary 12.5", true, true},
      {"line feed inside", u"North\nGate", true, true},
      {"tab", u"a\tb", false, true},
      {"Persian", u"تهران", false, false},
      {"Persian with a non-joiner", u"می\u200Cشود", false, false},
      {"Arabic", u"مكة", false, false},
      {"zero width non-joiner alone", u"a\u200Cb", false, true},
      {"zero width joiner", u"a\u200Db", false, true},
      {"zero width space is a break, not a joiner", u"a\u200Bb", true, true},
      {"combining acute accent", u"e\u0301", false, true},
      {"Mkhedruli then an emoji", u"\u10D0\U0001F600", false, false},
      {"watch U+231A has emoji presentation", u"\u231A", false, true},
      {"Latin-1 and Latin Extended", u"Zürich Łódź", true, true},
      {"Greek and Cyrillic", u"Αθήνα Москва", true, true},
      {"Cyrillic titlo U+0483 is a combining mark", u"\u0483", false, true},
      {"Hebrew", u"ירושלים", false, false},
      {"Devanagari", u"दिल्ली", false, false},
      {"CJK is curve-safe but not glyph-shapeable", u"東京", false, true},
      {"Hangul", u"서울", false, true},
      {"lone high surrogate", std::u16string(1, char16_t(0xD800)), false, false},
      {"fullwidth forms", u"\uFF21", false, true},
      {"Latin ligature fi is glyph-shapeable but not curve-safe", u"\uFB01", true, false},
      {"U+25FF is kept, U+25FE is not", u"\u25FF", true, true},
      {"U+25FE", u"\u25FE", false, true},
      {"U+2194 arrow with emoji presentation", u"\u2194", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isGlyphShapeable(c.text), c.shapeable) << c.what;
    EXPECT_EQ(isCurveSafe(c.text), c.curveSafe) << c.what;
  }
}

TEST(GlyphScript, UpperCasingKeepsMkhedruliRunsAndUpperCasesTheRest) {
  // The sharp s becomes two letters, so the result can be longer than the input: 7 code units from
  // 6.
  EXPECT_EQ(upperCaseLabel(u"straße"), u"STRASSE");
  // Unicode maps U+10D0 to the capital U+1C90, so upper-casing the whole string at once would
  // change these letters too.
  EXPECT_EQ(upperCaseLabel(u"\u10D0\u10D1abc\u10D2"), u"\u10D0\u10D1ABC\u10D2");
  EXPECT_EQ(upperCaseLabel(u"\u10D3 tbilisi"), u"\u10D3 TBILISI");
}

}  // namespace
}  // namespace tilevane
