/*
 * Checks the text CalendarDateFormatter builds for numbers, times, names, dates and month ranges
 * in Persian, Arabic and English. Two digit rules meet here: plain numbers and times take the
 * digits of the formatter's language, while numbers inside a date take those of the date's
 * calendar. The formatters and sample dates are shared constants, so the order of the tests does
 * not matter.
 */
#include "core/calendar/formatting/calendar_date_formatter.h"

#include <limits>

#include <gtest/gtest.h>

namespace orvanta {
namespace {

const CalendarDateFormatter fa(AppLanguage::persian);
const CalendarDateFormatter ar(AppLanguage::arabic);
const CalendarDateFormatter en(AppLanguage::english);

// This is the same day as 24 March 2024, a Sunday, which is why FullDate passes weekday 7 with
// both.
const CalendarDate kFarvardin5(CalendarSystem::persian, 1403, 1, 5);
const CalendarDate kRamadan9(CalendarSystem::hijri, 1446, 9, 9);
const CalendarDate kMarch24(CalendarSystem::gregorian, 2024, 3, 24);

TEST(CalendarDateFormatter, NumbersFollowTheLanguage) {
  EXPECT_EQ(en.number(1234), "1234");  // no grouping
  EXPECT_EQ(fa.number(1234), "۱۲۳۴");
  EXPECT_EQ(ar.number(1234), "١٢٣٤");
  EXPECT_EQ(en.decimal(2.0), "2");
  // One decimal is kept. 2.25 is exact in binary and so a true tie, which goes to the even digit 2
  // and not up to 2.3.
  EXPECT_EQ(en.decimal(2.25), "2.2");
  EXPECT_EQ(fa.decimal(21.5), "۲۱٫۵");

  EXPECT_EQ(en.signedNumber(3), "+3");
  // The sign is the real minus U+2212, not the ASCII hyphen, and zero gets no sign.
  EXPECT_EQ(en.signedNumber(-2), "\u22122");
  EXPECT_EQ(fa.signedNumber(-2), "\u2212۲");
  EXPECT_EQ(ar.signedNumber(2), "+٢");
  EXPECT_EQ(en.signedNumber(0), "0");
  EXPECT_EQ(fa.signedNumber(0), "۰");
  // The magnitude of this value is one more than int64_t can hold, so negating it in that type
  // would overflow.
  EXPECT_EQ(en.signedNumber(std::numeric_limits<std::int64_t>::min()), "\u22129223372036854775808");
}

TEST(CalendarDateFormatter, TimesHaveTheSameShapeInEveryLanguage) {
  EXPECT_EQ(en.time(7, 5), "07:05");
  // The false drops the leading zero of the hour alone; minutes keep two digits.
  EXPECT_EQ(en.time(7, 5, false), "7:05");
  EXPECT_EQ(en.time(17, 45), "17:45");
  EXPECT_EQ(fa.time(7, 5), "۰۷:۰۵");
  EXPECT_EQ(fa.time(7, 5, false), "۷:۰۵");
  EXPECT_EQ(ar.time(0, 0), "٠٠:٠٠");
  EXPECT_EQ(ar.time(23, 59, false), "٢٣:٥٩");
}

TEST(CalendarDateFormatter, NamesComeFromTheLanguage) {
  EXPECT_EQ(en.weekday(1), "Monday");
  // U+200C is a zero-width non-joiner. It belongs to the spelling, so a comparison without it
  // fails.
  EXPECT_EQ(fa.weekday(2), "سه\u200cشنبه");
  EXPECT_EQ(ar.weekdayShort(7), "ح");
  // Weekdays run from 1 for Monday to 7 for Sunday, and numbers outside that give an empty string,
  // not an error.
  EXPECT_EQ(en.weekday(8), "");
  EXPECT_EQ(en.weekday(0), "");
  EXPECT_EQ(en.monthNameOf(CalendarSystem::persian, 12), "Esfand");
  EXPECT_EQ(fa.monthNameOf(CalendarSystem::hijri, 12), "ذی\u200cالحجه");
  EXPECT_EQ(ar.monthNameOf(CalendarSystem::gregorian, 5), "مايو");
  EXPECT_EQ(en.calendarName(CalendarSystem::persian), "Persian (Solar Hijri)");
  EXPECT_EQ(fa.calendarName(CalendarSystem::hijri), "هجری قمری");
  EXPECT_EQ(ar.calendarName(CalendarSystem::gregorian), "الميلادي");
}

TEST(CalendarDateFormatter, DateNumbersFollowTheCalendar) {
  struct Case {
    const CalendarDateFormatter* formatter;
    const CalendarDate* date;
    const char* dayMonthYear;
    const char* monthTitle;
    const char* dayMonthYearTitled;
  };
  // Persian dates keep Persian digits even in English text, and Gregorian ones keep ASCII digits
  // even in Persian text. The month number is added to the title for hijri and gregorian months
  // but not for persian ones.
  const Case cases[] = {
      {&en, &kFarvardin5, "۵ Farvardin ۱۴۰۳", "Farvardin", "۵ Farvardin ۱۴۰۳"},
      {&fa, &kFarvardin5, "۵ فروردین ۱۴۰۳", "فروردین", "۵ فروردین ۱۴۰۳"},
      {&ar, &kFarvardin5, "۵ فروردين ۱۴۰۳", "فروردين", "۵ فروردين ۱۴۰۳"},
      {&en, &kRamadan9, "٩ Ramadan ١٤٤٦", "Ramadan (month ٩)", "٩ Ramadan (month ٩) ١٤٤٦"},
      {&fa, &kRamadan9, "٩ رمضان ١٤٤٦", "رمضان (ماه ٩)", "٩ رمضان (ماه ٩) ١٤٤٦"},
      {&ar, &kRamadan9, "٩ رمضان ١٤٤٦", "رمضان (الشهر ٩)", "٩ رمضان (الشهر ٩) ١٤٤٦"},
      {&en, &kMarch24, "24 March 2024", "March (month 3)", "24 March (month 3) 2024"},
      {&fa, &kMarch24, "24 مارس 2024", "مارس (ماه 3)", "24 مارس (ماه 3) 2024"},
      {&ar, &kMarch24, "24 مارس 2024", "مارس (الشهر 3)", "24 مارس (الشهر 3) 2024"},
  };
  for (const Case& c : cases) {
    // Nine rows share these checks, so the label tells which date and language failed.
    const std::string label = c.date->toString() + " in " + std::string(c.formatter->localizations().localeName());
    EXPECT_EQ(c.formatter->dayMonthYear(*c.date), c.dayMonthYear) << label;
    EXPECT_EQ(c.formatter->monthTitle(*c.date), c.monthTitle) << label;
    EXPECT_EQ(c.formatter->dayMonthYearTitled(*c.date), c.dayMonthYearTitled) << label;
  }
  EXPECT_EQ(en.monthYear(CalendarSystem::persian, 1403, 1), "Farvardin ۱۴۰۳");
  EXPECT_EQ(ar.monthYear(CalendarSystem::hijri, 1446, 9), "رمضان ١٤٤٦");
}

TEST(CalendarDateFormatter, FullDate) {
  // The caller supplies the weekday along with the date. English sets a comma after it, the other
  // two only a space.
  EXPECT_EQ(en.full(kMarch24, 7), "Sunday, 24 March 2024");
  EXPECT_EQ(fa.full(kFarvardin5, 7), "یکشنبه ۵ فروردین ۱۴۰۳");
  EXPECT_EQ(ar.full(kRamadan9, 1), "الاثنين ٩ رمضان ١٤٤٦");
  // The last argument leaves out the year.
  EXPECT_EQ(en.full(kMarch24, 7, false), "Sunday, 24 March");
  EXPECT_EQ(fa.full(kFarvardin5, 7, false), "یکشنبه ۵ فروردین");
  EXPECT_EQ(ar.full(kRamadan9, 1, false), "الاثنين ٩ رمضان");
}

TEST(CalendarDateFormatter, MonthRange) {
  const CalendarDate farvardin30(CalendarSystem::persian, 1403, 1, 30);
  const CalendarDate ordibehesht2(CalendarSystem::persian, 1403, 2, 2);
  const CalendarDate farvardin1404(CalendarSystem::persian, 1404, 1, 1);
  // The same month is written once. Two months of one year share a single year at the end, and
  // different years are written on both sides.
  EXPECT_EQ(en.monthRange(kFarvardin5, farvardin30), "Farvardin ۱۴۰۳");
  EXPECT_EQ(en.monthRange(kFarvardin5, ordibehesht2), "Farvardin \u2013 Ordibehesht ۱۴۰۳");
  EXPECT_EQ(fa.monthRange(kFarvardin5, farvardin1404), "فروردین ۱۴۰۳ \u2013 فروردین ۱۴۰۴");
  // Only year and month numbers are compared, not the calendars.
  const CalendarDate hijri1403(CalendarSystem::hijri, 1403, 1, 1);
  // The name and the digits both come from the first date here.
  EXPECT_EQ(en.monthRange(kFarvardin5, hijri1403), "Farvardin ۱۴۰۳");
  // Other months of one year take the year in the last date's digits.
  const CalendarDate hijri1403Safar(CalendarSystem::hijri, 1403, 2, 1);
  EXPECT_EQ(en.monthRange(kFarvardin5, hijri1403Safar), "Farvardin \u2013 Safar ١٤٠٣");
}

}  // namespace
}  // namespace orvanta
