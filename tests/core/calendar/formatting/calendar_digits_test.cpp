/*
 * Checks that ASCII digits are rewritten to suit the calendar: Persian forms for persian,
 * Arabic-Indic forms for hijri, and no change for gregorian.
 */
#include "core/calendar/formatting/calendar_digits.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

TEST(CalendarDigits, FollowTheCalendarNotTheLanguage) {
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::persian, "12:05"), "۱۲:۰۵");
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::hijri, "12"), "١٢");
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::gregorian, "12"), "12");
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::persian, "0123456789"), "۰۱۲۳۴۵۶۷۸۹");
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::hijri, "0123456789"), "٠١٢٣٤٥٦٧٨٩");
  // Letters, signs and digits that are already non-ASCII stay.
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::persian, "a-1 ٣ ۴"), "a-۱ ٣ ۴");
  EXPECT_EQ(CalendarDigits::apply(CalendarSystem::hijri, ""), "");
  EXPECT_EQ(CalendarDigits::format(CalendarSystem::persian, 1403), "۱۴۰۳");
  // The sign stays an ASCII hyphen here, unlike the U+2212 that
  // CalendarDateFormatter::signedNumber writes.
  EXPECT_EQ(CalendarDigits::format(CalendarSystem::hijri, -7), "-٧");
  EXPECT_EQ(CalendarDigits::format(CalendarSystem::gregorian, 2024), "2024");
}

}  // namespace
}  // namespace orvanta
