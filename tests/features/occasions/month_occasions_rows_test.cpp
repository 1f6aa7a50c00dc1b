/*
 * Builds the rows of a month's occasion list and checks their texts, colours, washes and
 * filtering. Most tests start from the same inputs for May 2025, change a field or two, call build
 * and look up the row of a date. The inputs hold plain pointers to a converter and a colour
 * scheme, so both are kept as static objects that outlive the returned value. Personal events take
 * a separate path: they are first spread over dates and then passed in with the other inputs.
 */
#include <gtest/gtest.h>

#include "core/design_system/app_theme.h"
#include "features/calendar/domain/month_bounds.h"
#include "features/occasions/application/month_occasions_rows.h"

namespace {

using orvanta::AppLanguage;
using orvanta::Brightness;
using orvanta::CalendarSystem;
using orvanta::IsoDates;
using orvanta::IsoDay;
using orvanta::MonthOccasionsInputs;
using orvanta::MonthOccasionsRows;
using orvanta::Occasion;
using orvanta::OccasionDayRow;
using orvanta::OccasionEntryIcon;
using orvanta::OccasionEntryKind;
using orvanta::OccasionFilter;

// One shared converter for the whole file, with the official Iranian lunar table, so that lunar
// dates in the expected texts are fixed. It is static because the inputs keep its address.
const orvanta::CalendarConverter& rowsConverter() {
  static const orvanta::CalendarConverter instance(orvanta::HijriMonthTable::iranOfficial());
  return instance;
}

// Makes an occasion that recurs on a Gregorian date, with texts derived from the id so that a row
// shows which occasion it came from.
orvanta::OccasionRef gregorianOccasion(long long id, int month, int day, int holidayDays,
                                       orvanta::OccasionMood mood = orvanta::OccasionMood::none) {
  Occasion o;
  o.id = id;
  o.calendar = CalendarSystem::gregorian;
  o.month = month;
  o.day = day;
  o.holidayDays = holidayDays;
  o.mood = mood;
  o.titleFa = "مناسبت " + std::to_string(id);
  o.titleEn = "Occasion " + std::to_string(id);
  // The spaces and the line break around the text are deliberate: the row must show it trimmed, as
  // "about 7".
  o.description = "  about " + std::to_string(id) + "\n";
  return orvanta::makeOccasion(std::move(o));
}

// May 2025 in the Gregorian calendar, in English, light theme; today is the 8th.
MonthOccasionsInputs may2025() {
  // Static because the returned inputs point to it; a local scheme would be gone by the time build
  // reads it.
  static const orvanta::ColorScheme scheme =
      orvanta::materialColorScheme(orvanta::AppPaletteId::emerald, Brightness::light);
  MonthOccasionsInputs in;
  in.converter = &rowsConverter();
  in.month = {CalendarSystem::gregorian, 2025, 5};
  in.language = AppLanguage::english;
  in.scheme = &scheme;
  in.today = IsoDates::of(2025, 5, 8);
  return in;
}

// Looks up by date and not by index, since a filter leaves gaps in the list. The result refers
// into rows, which must stay alive while it is used; a missing day throws and so fails the test.
const OccasionDayRow& rowOf(const std::vector<OccasionDayRow>& rows, int day) {
  for (const auto& row : rows) {
    if (row.day == IsoDates::of(2025, 5, day)) return row;
  }
  throw std::runtime_error("no row for the day");
}

TEST(MonthOccasionsRowsTest, EveryDayHasARowWithTheFilterAllEvenWithoutOccasions) {
  const auto rows = MonthOccasionsRows::build(may2025());
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows[0].dayNumber, "1");
  EXPECT_EQ(rows[0].weekday, "Thursday");
  EXPECT_TRUE(rows[0].entries.empty());
  // Solar hijri, then lunar hijri, each in its own digits.
  EXPECT_EQ(rows[0].otherCalendars, "۱۱ Ordibehesht ۱۴۰۴  ·  ٣ Dhu al-Qadah ١٤٤٦");
  // Both ends of the span belong to the month: 1 May and 31 May.
  EXPECT_EQ(MonthOccasionsRows::span(rowsConverter(), may2025().month),
            std::make_pair(IsoDates::of(2025, 5, 1), IsoDates::of(2025, 5, 31)));
}

TEST(MonthOccasionsRowsTest, TheLastMonthOfferedEndsOnItsOwnLastDay) {
  // Esfand 3177 is the last solar month the converter knows: the month
  // after it cannot be asked for.
  for (const CalendarSystem system : {CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian}) {
    const orvanta::DisplayedMonth last = orvanta::MonthBounds::of(rowsConverter(), system).last;
    // The end is worked out from the month's own length, without asking for the first day of the
    // next month.
    const int days = rowsConverter().monthLength(system, last.year, last.month).days;
    const auto [first, end] = MonthOccasionsRows::span(rowsConverter(), last);
    EXPECT_EQ(first, rowsConverter().toIsoDate(orvanta::CalendarDate(system, last.year, last.month, 1)).date)
        << last.year << "-" << last.month;
    EXPECT_EQ(end, rowsConverter().toIsoDate(orvanta::CalendarDate(system, last.year, last.month, days)).date)
        << last.year << "-" << last.month;
  }
  auto in = may2025();
  in.month = orvanta::MonthBounds::of(rowsConverter(), CalendarSystem::persian).last;
  ASSERT_EQ(in.month, (orvanta::DisplayedMonth{CalendarSystem::persian, 3177, 12}));
  const auto [first, last] = MonthOccasionsRows::span(rowsConverter(), in.month);
  // Both ends count, hence the added one: in May the distance from the 1st to the 31st is 30, for
  // 31 rows.
  EXPECT_EQ(MonthOccasionsRows::build(in).size(), std::size_t(IsoDates::daysBetween(first, last) + 1));
}

TEST(MonthOccasionsRowsTest, AThreeDayHolidayShowsItsBadgeAndContinuesTwoDays) {
  auto in = may2025();
  // Starts on 10 May and lasts three days, so the 11th and 12th are continuing days. None of the
  // dates from the 10th to the 13th is a Friday, so the holiday flags below come from this
  // occasion alone.
  in.occasions = {gregorianOccasion(7, 5, 10, 3)};
  const auto rows = MonthOccasionsRows::build(in);
  const auto& first = rowOf(rows, 10);
  ASSERT_EQ(first.entries.size(), 1u);
  EXPECT_EQ(first.entries[0].icon, OccasionEntryIcon::flag);
  EXPECT_EQ(first.entries[0].iconSize, 14);
  EXPECT_EQ(first.entries[0].argb, 0xFFD32F2Fu);
  EXPECT_EQ(first.entries[0].badge, "3-day holiday");
  EXPECT_EQ(first.entries[0].title, "Occasion 7");
  EXPECT_EQ(first.entries[0].description, "about 7");
  for (int d : {11, 12}) {
    const auto& row = rowOf(rows, d);
    ASSERT_EQ(row.entries.size(), 1u);
    EXPECT_EQ(row.entries[0].kind, OccasionEntryKind::continuingHoliday);
    EXPECT_EQ(row.entries[0].icon, OccasionEntryIcon::flagOutlined);
    // d - 9 turns the date into the day of the holiday: the 11th is day 2 and the 12th is day 3.
    EXPECT_EQ(row.entries[0].title,
              "Occasion 7 holiday continues (day " + std::to_string(d - 9) + " of 3)");
  }
  for (int d : {10, 11, 12}) EXPECT_TRUE(rowOf(rows, d).holiday) << d;
  EXPECT_FALSE(rowOf(rows, 13).holiday);
}

TEST(MonthOccasionsRowsTest, FridaysAreHolidaysAndSaySoToScreenReaders) {
  auto in = may2025();
  in.language = AppLanguage::persian;
  const auto rows = MonthOccasionsRows::build(in);
  for (const auto& row : rows) {
    // ISO weekdays count from Monday as 1, so 5 is Friday. With no occasions in the inputs, the
    // weekday is the sole source of the holiday flag: 2, 9, 16, 23 and 30 May.
    const bool friday = IsoDates::isoWeekday(row.day) == 5;
    EXPECT_EQ(row.holiday, friday) << IsoDates::format(row.day);
    EXPECT_EQ(row.accessibleLabel.find("تعطیل رسمی") != std::string::npos, friday) << row.accessibleLabel;
  }
}

TEST(MonthOccasionsRowsTest, ToneRowsTakeTheToneGradientNeverThePlainWash) {
  auto in = may2025();
  // Joy falls on today, the 8th, and mourning on the selected 9th, so each kind of highlighted day
  // meets a tone.
  in.occasions = {gregorianOccasion(1, 5, 8, 0, orvanta::OccasionMood::joy),
                  gregorianOccasion(2, 5, 9, 0, orvanta::OccasionMood::mourning)};
  in.selected = IsoDates::of(2025, 5, 9);
  const auto rows = MonthOccasionsRows::build(in);
  const auto& today = rowOf(rows, 8);
  ASSERT_TRUE(today.tone && today.wash && today.ribbon);
  // The last two arguments are selected and today, in that order; the row of the 9th below has
  // them the other way round.
  EXPECT_EQ(*today.wash, today.tone->rowWash(Brightness::light, *in.scheme, false, true));
  const auto& selected = rowOf(rows, 9);
  ASSERT_TRUE(selected.tone && selected.wash);
  EXPECT_EQ(*selected.wash, selected.tone->rowWash(Brightness::light, *in.scheme, true, false));
  // Without a tone: today's and the selected day's plain washes.
  in.occasions.clear();
  // Today and the selection are still set, so just the tones are gone and the plain washes show.
  // The 10th is neither and gets no wash.
  const auto plain = MonthOccasionsRows::build(in);
  EXPECT_EQ(rowOf(plain, 8).wash->stops[0].argb, orvanta::withAlpha(in.scheme->primaryContainer(), 0.55));
  EXPECT_EQ(rowOf(plain, 9).wash->stops[0].argb, orvanta::withAlpha(in.scheme->secondaryContainer(), 0.45));
  EXPECT_FALSE(rowOf(plain, 10).wash);
  EXPECT_FALSE(rowOf(plain, 8).ribbon);
}

TEST(MonthOccasionsRowsTest, AFilterKeepsOnlyDaysWithAMatchOrAnEvent) {
  auto in = may2025();
  in.occasions = {gregorianOccasion(7, 5, 10, 3), gregorianOccasion(8, 5, 20, 0, orvanta::OccasionMood::joy)};
  in.filter = OccasionFilter::mourning;
  // With no match and no event a day loses its row altogether, so the list can be empty.
  EXPECT_TRUE(MonthOccasionsRows::build(in).empty());

  in.filter = OccasionFilter::holiday;
  auto rows = MonthOccasionsRows::build(in);
  // The rows are 10, 11 and 12 May. Continuing days match the holiday filter too, while the joy
  // occasion of the 20th has no holiday days and drops out.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].entries[0].kind, OccasionEntryKind::continuingHoliday);

  orvanta::Reminder event;
  event.id = "e1";
  event.title = "Dentist";
  event.colorIndex = 9;
  event.rule = orvanta::RecurrenceRule{orvanta::RecurrenceFrequency::once,
                                       orvanta::CalendarDate(CalendarSystem::gregorian, 2025, 5, 20),
                                       1,
                                       {},
                                       orvanta::MissingDayPolicy::lastDayOfMonth,
                                       std::nullopt,
                                       std::nullopt};
  // A copy on the same date that differs in id and the enabled flag; it must not produce a second
  // entry.
  orvanta::Reminder disabled = event;
  disabled.id = "e2";
  disabled.isEnabled = false;
  // No occasion matches this filter, so the one row left, 20 May, is there because of the event.
  // The joy occasion of that date stays hidden within it.
  in.filter = OccasionFilter::mourning;
  in.personalEvents = MonthOccasionsRows::personalEventsByDate({event, disabled}, rowsConverter(), IsoDates::of(2025, 5, 1),
                                                               IsoDates::of(2025, 5, 31));
  rows = MonthOccasionsRows::build(in);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].entries.size(), 1u);
  const auto& entry = rows[0].entries[0];
  EXPECT_EQ(entry.kind, OccasionEntryKind::personalEvent);
  EXPECT_EQ(entry.eventId, "e1");
  EXPECT_EQ(entry.trailing, "All day");
  EXPECT_EQ(entry.argb, 0xFF6D4C41u);  // index clamped to 5
  EXPECT_NE(rows[0].accessibleLabel.find("Dentist"), std::string::npos);
}

}  // namespace
