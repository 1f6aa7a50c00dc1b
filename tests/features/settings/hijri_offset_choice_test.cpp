/*
 * Checks, row by row, which Hijri day offset applies to a month: the automatic one from the server
 * or the feed, the user's own correction, and whether the user may choose at all. The function
 * gets all it needs as arguments, so no store or provider is involved.
 */
#include "features/settings/application/hijri_offset_choice.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Ramadan 1447: month index 17360.
constexpr int kYear = 1447;
constexpr int kMonth = 9;

AppSettings manual(std::optional<int> offset, std::optional<int> monthIndex, bool autoReceive = false) {
  return AppSettings().withAutoReceiveOfficialCalendar(autoReceive).withHijriDayOffset(offset).withHijriOffsetMonthIndex(
      monthIndex);
}

TEST(HijriOffsetChoice, Cases) {
  const HijriMonthOffsets serverMinusOne = HijriMonthOffsets().withOffset(kYear, kMonth, -1);
  const HijriMonthOffsets otherMonth = HijriMonthOffsets().withOffset(kYear, kMonth - 1, 2);
  struct Case {
    const char* name;
    AppSettings settings;
    HijriMonthOffsets server;
    int feedDayOffset;
    // In order: the automatic offset, the user's correction if it applies, and whether the choice
    // is enabled.
    HijriOffsetChoice expected;
  };
  // A correction counts only if its month index equals that of the month asked for, here 17360;
  // 17359 is the month before.
  const Case cases[] = {
      {"automatic reception shows the automatic choice, disabled", manual(2, 17360, true), {}, 0, {0, {}, false}},
      {"a correction for this month applies", manual(2, 17360), {}, 0, {0, 2, true}},
      {"a correction of the previous month no longer applies", manual(1, 17359), {}, 0, {0, {}, true}},
      {"the server's month offset wins over the feed's day offset", manual({}, {}), serverMinusOne, 1, {-1, {}, true}},
      {"another month's server offset leaves the day offset", manual({}, {}), otherMonth, 1, {1, {}, true}},
      {"the feed's day offset is clamped", manual({}, {}), {}, 5, {3, {}, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hijriOffsetChoice(c.settings, kYear, kMonth, c.server, c.feedDayOffset), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orvanta
