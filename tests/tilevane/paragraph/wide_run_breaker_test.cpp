/*
 * Checks how text is broken into lines around a width limit: a word too wide for the limit gets a
 * line to itself, text without spaces wraps between characters, and runs of spaces shrink to one.
 */
#include <gtest/gtest.h>

#include "paragraph_test_support.h"
#include "tilevane/paragraph/wide_run_breaker.h"

namespace tilevane::labels {
namespace {

using testing::fixedStyle;

class WideRunBreakerTest : public testing::ParagraphTest {};

TEST_F(WideRunBreakerTest, AWordWiderThanTheLimitGetsLinesOfItsOwn) {
  EXPECT_EQ(breakAroundWideRuns(u"ab Supercalifragilistic cd", fixedStyle(), 40),
            u"ab\nSupercalifragilistic\ncd");
  // Words that fit wrap at the limit as the layout wraps them.
  EXPECT_EQ(breakAroundWideRuns(u"ab cd Supercalifragilistic", fixedStyle(), 1000),
            u"ab cd Supercalifragilistic");
  EXPECT_EQ(breakAroundWideRuns(u"خیابان ولی‌عصر\nSupercalifragilistic", fixedStyle(), 40),
            u"خیابان\nولی‌عصر\nSupercalifragilistic");
}

TEST_F(WideRunBreakerTest, IdeographicWordsStayAndWrapBetweenCharacters) {
  // There is no space in the text, so a break found in the result must lie between two characters.
  // Taking the breaks out has to give the input back, which shows that nothing was lost or added.
  const std::u16string text = u"北京上海广州深圳";
  const std::u16string broken = breakAroundWideRuns(text, fixedStyle(), 10);
  EXPECT_NE(broken.find(u'\n'), std::u16string::npos);
  std::u16string joined = broken;
  std::erase(joined, u'\n');
  EXPECT_EQ(joined, text);
}

TEST_F(WideRunBreakerTest, SpacesCollapseAndBlankTextsVanish) {
  EXPECT_EQ(breakAroundWideRuns(u"ab  cd", fixedStyle(), 1000), u"ab cd");
  EXPECT_EQ(breakAroundWideRuns(u"   ", fixedStyle(), 1000), u"");
  EXPECT_EQ(breakAroundWideRuns(u"", fixedStyle(), 1000), u"");
  EXPECT_EQ(splitText(u"a\n\nb", u'\n'), (std::vector<std::u16string>{u"a", u"", u"b"}));
  // The no-break space U+00A0 is trimmed like the others, while the space inside the text stays.
  EXPECT_EQ(trimmedText(u" \u00A0x y\t"), u"x y");
}

}  // namespace
}  // namespace tilevane::labels
