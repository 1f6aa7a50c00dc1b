// The month page cells, the today card and the shared day text, built from
// plain inputs.
#include <gtest/gtest.h>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/hijri_month_table.h"
#include "core/design_system/color_scheme.h"
#include "core/design_system/contrast_text_color.h"
#include "features/calendar/application/day_share_text.h"
#include "features/calendar/application/month_page_facts.h"
#include "features/calendar/application/today_card_facts.h"
#include "features/reminders/presentation/reminder_format.h"

namespace orvanta {
namespace {

// Built once on first use and kept for the whole run, which matters because the inputs below hold
// its address.
const CalendarConverter& converter() {
  static const CalendarConverter c(HijriMonthTable::iranOfficial());
  return c;
}

// Only the Persian title is set, so English cards show it as a fallback. A holidayDays above zero
// makes the day an official holiday. Tests that need further fields copy the result and wrap it
// again with makeOccasion.
OccasionRef gregorianOccasion(long long id, int month, int day, OccasionMood mood = OccasionMood::none,
                              int holidayDays = 0, std::string fa = "مناسبت") {
  Occasion o;
  o.id = id;
  o.calendar = CalendarSystem::gregorian;
  o.month = month;
  o.day = day;
  o.mood = mood;
  o.holidayDays = holidayDays;
  o.titleFa = std::move(fa);
  return makeOccasion(o);
}

// January 2025, Gregorian, Monday first; 2025-01-03 is a Friday.
MonthPageInputs january(OccasionList occasions, IsoDay today, IsoDay selected) {
  // Events and work shifts keep their defaults here; tests that need them store pointers to their
  // own locals, which have to live until the page is built.
  MonthPageInputs in;
  in.converter = &converter();
  in.system = CalendarSystem::gregorian;
  in.firstWeekday = 1;
  in.year = 2025;
  in.month = 1;
  in.language = AppLanguage::english;
  in.otherSystems = otherCalendarSystems(CalendarSystem::gregorian);
  in.today = today;
  in.selected = selected;
  in.occasions = std::move(occasions);
  return in;
}

// Blank cells are skipped before their day is compared. A missing day throws, so a wrong date in a
// test stops it instead of checking some other cell.
const DayCellFacts& cellOf(const MonthPage& page, IsoDay day) {
  for (const DayCellFacts& c : page.cells) {
    if (!c.blank && c.day == day) return c;
  }
  throw std::logic_error("no such day");
}

TEST(HomeMonthPage, CellColoursFollowTheirPrecedence) {
  const IsoDay today = IsoDates::of(2025, 1, 8);
  const IsoDay friday = IsoDates::of(2025, 1, 10);
  const OccasionList occasions = {
      gregorianOccasion(1, 1, 14, OccasionMood::mourning),
      gregorianOccasion(2, 1, 15, OccasionMood::joy, 1),
  };
  const MonthPage page = MonthPage::build(january(occasions, today, friday));
  // 1 January 2025 is a Wednesday, so a Monday-first page opens with two blanks; 2 + 31 = 33 cells
  // need five rows.
  EXPECT_EQ(page.rows(), 5);
  EXPECT_TRUE(page.cells[0].blank && page.cells[1].blank && !page.cells[2].blank);

  const DayCellFacts& t = cellOf(page, today);
  // Today is not the selected day here, so these colours come from being today alone.
  EXPECT_EQ(t.background, CellBackground::primary);
  EXPECT_EQ(t.numberColor, CellNumberColor::onPrimary);
  EXPECT_TRUE(t.bold);

  // A selected Friday: red bold number on the selected background.
  const DayCellFacts& f = cellOf(page, friday);
  EXPECT_TRUE(f.selected && f.holiday && f.bold);
  EXPECT_EQ(f.background, CellBackground::primaryContainer);
  EXPECT_EQ(f.numberColor, CellNumberColor::holiday);
  // Friday is a holiday by weekday, without an occasion behind it, and so has no dot.
  EXPECT_EQ(f.occasionDot, OccasionDotColor::none);
  EXPECT_EQ(f.accessibleLabel, "Friday, 10 January 2025\u060C Official holiday");

  const DayCellFacts& mourning = cellOf(page, IsoDates::of(2025, 1, 14));
  EXPECT_EQ(mourning.occasionDot, OccasionDotColor::mourning);
  EXPECT_EQ(mourning.occasionDotArgb, 0xFF7A5566u);
  // Mourning tints the cell and puts a ribbon at its top, but with no holiday days the number
  // keeps its ordinary colour.
  EXPECT_TRUE(mourning.wash && mourning.ribbon && !mourning.ribbonAtBottom);
  EXPECT_EQ(mourning.numberColor, CellNumberColor::onSurface);

  const DayCellFacts& holiday = cellOf(page, IsoDates::of(2025, 1, 15));
  EXPECT_EQ(holiday.occasionDot, OccasionDotColor::joy);
  // The 15th is a Wednesday, so the red number comes from the occasion's one holiday day.
  EXPECT_EQ(holiday.numberColor, CellNumberColor::holiday);
  EXPECT_EQ(holiday.otherDays.size(), 2u);
}

TEST(HomeMonthPage, ToneWashReplacesTheSelectedBackgroundAndScorpioWins) {
  const IsoDay day = IsoDates::of(2025, 1, 14);
  // A copy without mood or holiday; the English title set next is what can mark the cell as
  // Scorpio.
  Occasion scorpio = *gregorianOccasion(9, 1, 14);
  scorpio.titleEn = "Moon enters Scorpio at 10:00";
  const MonthPage page = MonthPage::build(
      january({gregorianOccasion(1, 1, 14, OccasionMood::mourning), makeOccasion(scorpio)}, IsoDates::of(2025, 1, 2), day));
  // Both occasions fall on the selected day: mourning supplies the wash, while Scorpio takes the
  // dot.
  const DayCellFacts& cell = cellOf(page, day);
  EXPECT_EQ(cell.background, CellBackground::none);  // the wash stands in
  ASSERT_TRUE(cell.wash);
  EXPECT_TRUE(cell.scorpio);
  EXPECT_EQ(cell.occasionDot, OccasionDotColor::scorpio);
  // The number still uses the selected colour although the selected background is gone.
  EXPECT_EQ(cell.numberColor, CellNumberColor::onPrimaryContainer);

  // On today's cell the ribbon moves to the bottom in its on-primary colours.
  const MonthPage todayPage = MonthPage::build(january({gregorianOccasion(1, 1, 14, OccasionMood::joy)}, day, day));
  const DayCellFacts& t = cellOf(todayPage, day);
  // Today is also the selected day here; its primary face takes no wash, and the mood is left to
  // the ribbon and the dot.
  EXPECT_FALSE(t.wash);
  EXPECT_TRUE(t.ribbonAtBottom);
  EXPECT_EQ(t.occasionDot, OccasionDotColor::onPrimary);
}

// Every kind of day cell in every palette and theme: its numbers keep 4.5:1
// against the face they are drawn on and the whole wash over it, and the
// intended colours stay wherever they already reach that.
TEST(HomeMonthPage, CellNumbersAreReadableOnEveryFaceAndWash) {
  // No mood at all, then each flag alone and both together. With selected, holiday and today this
  // makes 32 cells for every palette and brightness.
  const std::optional<OccasionDayTone> tones[] = {std::nullopt, OccasionDayTone(true, false),
                                                  OccasionDayTone(false, true), OccasionDayTone(true, true)};
  // Counts the cells whose intended colour falls short, so that the final check can prove the
  // adjusting path was exercised.
  int lifted = 0;
  for (const AppPalette& palette : AppPalette::all()) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      const AppTheme theme = AppTheme::build(palette, brightness);
      const ColorScheme& c = theme.colors;
      for (const auto& tone : tones) {
        for (const bool selected : {false, true}) {
          for (const bool holiday : {false, true}) {
            for (const bool today : {false, true}) {
              DayCellFacts cell;
              cell.blank = false;
              cell.today = today;
              // Today counts as selected too, which leaves some combinations equal to each other
              // but none contradictory.
              cell.selected = selected || today;
              cell.holiday = holiday;
              cell.tone = tone;
              // Called directly, because a built page would need a suitable date for every
              // combination. It reads the flags set above and fills in the colours of the same
              // cell.
              decideCellColors(cell, theme);
              const std::string row = std::string(paletteKey(palette.id)) +
                                      (brightness == Brightness::dark ? " dark" : " light") +
                                      (tone ? (tone->joy() ? " joy" : "") + std::string(tone->mourning() ? " mourning" : "")
                                            : " no mood") +
                                      (selected ? " selected" : "") + (holiday ? " holiday" : "") +
                                      (today ? " today" : "");
              // The face, and the wash over it sampled from end to end.
              const std::uint32_t face = today                            ? c.primary()
                                         : cell.selected && !tone          ? c.primaryContainer()
                                                                           : theme.card.color;
              // The bare face is always among the backgrounds, and it is the only one when there
              // is no wash. A selected cell with a mood starts from the card colour, since its
              // wash replaces the selected background.
              std::vector<std::uint32_t> behind{face};
              if (tone && !today) {
                ASSERT_TRUE(cell.wash) << row;
                // Eleven samples from 0.0 to 1.0 include both ends of the gradient, because a
                // number may lie over any part of it.
                for (int i = 0; i <= 10; ++i) {
                  const std::uint32_t at =
                      lerpArgb(cell.wash->stops.front().argb, cell.wash->stops.back().argb, i / 10.0);
                  // Wash colours can be translucent, so each is blended over the face before
                  // contrast is measured.
                  behind.push_back(blendOver(at, face));
                }
              }
              const auto least = [&](std::uint32_t ink) {
                // 21 is the highest contrast ratio there is, black on white, so the first
                // background can only lower it. The result is the worst case over all backgrounds.
                double ratio = 21;
                for (const std::uint32_t b : behind) ratio = std::min(ratio, contrastRatio(ink, b));
                return ratio;
              };
              EXPECT_GE(least(cell.numberArgb), 4.5) << row;
              EXPECT_GE(least(cell.otherArgb), 4.5) << row;
              // The colour the kinds name, kept wherever it is readable with
              // the small margin the cells aim at.
              const std::uint32_t intended = today     ? c.onPrimary()
                                             : holiday ? theme.holidayColor
                                             : cell.selected ? c.onPrimaryContainer()
                                                             : c.onSurface();
              // The limit is 4.6 and not 4.5, so a colour between the two may be kept or changed
              // and is counted as lifted either way. The intended colour is made opaque before the
              // comparison.
              if (least(intended) >= 4.6) {
                EXPECT_EQ(cell.numberArgb, intended | 0xFF000000u) << row;
              } else {
                ++lifted;
              }
            }
          }
        }
      }
    }
  }
  // The selected day with a mood (pale text on a light wash) is among those
  // lifted; most cells keep their colours.
  EXPECT_GT(lifted, 0);
}

TEST(HomeMonthPage, DaysOfTheRotaCarryTheirMarkAndLabelWhileItIsOn) {
  // The pattern repeats every five days from 1 January: d takes the 1st, e the 2nd, n the 3rd and
  // r the 4th and 5th. Hence D, N and O are expected on the 1st, 3rd and 5th.
  const auto on = WorkShiftSettings::make(true, "2025-01-01", "d1e1n1r2", {WorkShiftKind::day});
  auto in = january({}, IsoDates::of(2025, 1, 8), IsoDates::of(2025, 1, 8));
  // The inputs borrow the settings; on has to stay alive while pages are built from it.
  in.workShifts = on.get();
  const MonthPage page = MonthPage::build(in);
  const auto& first = cellOf(page, IsoDates::of(2025, 1, 1));
  EXPECT_EQ(first.shift, WorkShiftKind::day);
  EXPECT_EQ(first.shiftInitial, "D");
  // "Day shift" is nine characters long and has to close the label.
  EXPECT_EQ(first.accessibleLabel.substr(first.accessibleLabel.size() - 9), "Day shift");
  EXPECT_EQ(cellOf(page, IsoDates::of(2025, 1, 3)).shiftInitial, "N");
  EXPECT_EQ(cellOf(page, IsoDates::of(2024 + 1, 1, 5)).shiftInitial, "O");

  in.language = AppLanguage::persian;
  // The same inputs with only the language changed give the Persian initial for the night shift.
  EXPECT_EQ(cellOf(MonthPage::build(in), IsoDates::of(2025, 1, 3)).shiftInitial, "ش");

  // Gives separate settings with the same rota switched off, leaving on as it was.
  const auto off = on->withEnabled(false);
  in.workShifts = off.get();
  const auto& none = cellOf(MonthPage::build(in), IsoDates::of(2025, 1, 1));
  EXPECT_FALSE(none.shift);
  EXPECT_TRUE(none.shiftInitial.empty());
}

// A personal event repeating in the Gregorian calendar from `start`.
Reminder gregorianEvent(std::string id, std::string title, RecurrenceFrequency frequency, IsoDay start, int interval = 1) {
  Reminder event;
  event.id = std::move(id);
  event.title = std::move(title);
  const CalendarDate date = converter().fromIsoDate(start, CalendarSystem::gregorian).date;
  // The interval is passed on unchecked, so a test can pass 0 to get an invalid rule.
  event.rule = RecurrenceRule{frequency, date, interval, {}, MissingDayPolicy::lastDayOfMonth, std::nullopt, std::nullopt};
  return event;
}

std::vector<std::string> eventIds(const DayCellFacts& cell) {
  std::vector<std::string> out;
  for (const DayEvent& e : cell.events) out.push_back(e.id);
  return out;
}

TEST(HomeMonthPage, PersonalEventsMarkTheirDaysInStoredOrder) {
  // Tuesdays from 7 January except the 21st; a single event on the 14th; an
  // event whose rule is invalid; one on the last day of December, before
  // the page's first day.
  Reminder gym = gregorianEvent("gym", "Gym", RecurrenceFrequency::weekly, IsoDates::of(2025, 1, 7));
  // The weekly rule alone would give the 7th, 14th, 21st and 28th.
  gym.excludedDates = {IsoDates::of(2025, 1, 21)};
  const std::vector<Reminder> events = {
      gym,
      gregorianEvent("dentist", "Dentist", RecurrenceFrequency::once, IsoDates::of(2025, 1, 14)),
      gregorianEvent("broken", "Broken", RecurrenceFrequency::daily, IsoDates::of(2025, 1, 1), 0),
      gregorianEvent("eve", "Eve", RecurrenceFrequency::once, IsoDates::of(2024, 12, 31)),
  };
  auto in = january({}, IsoDates::of(2025, 1, 8), IsoDates::of(2025, 1, 8));
  in.events = &events;
  const MonthPage page = MonthPage::build(in);

  const DayCellFacts& both = cellOf(page, IsoDates::of(2025, 1, 14));
  // The 14th has both events, listed in the order of the vector above.
  EXPECT_EQ(eventIds(both), (std::vector<std::string>{"gym", "dentist"}));
  EXPECT_EQ(both.events[1].title, "Dentist");
  EXPECT_TRUE(both.eventDot);
  // Events add their own phrase to the spoken label after the date, so the mark is not conveyed by
  // the dot alone.
  EXPECT_EQ(both.accessibleLabel, "Tuesday, 14 January 2025\u060C Personal events");
  EXPECT_EQ(eventIds(cellOf(page, IsoDates::of(2025, 1, 28))), (std::vector<std::string>{"gym"}));

  // The excluded Tuesday, the invalid rule's days and the day before the
  // page carry nothing.
  for (const int day : {1, 2, 21}) {
    // The broken daily rule would cover the 1st and 2nd if its interval of 0 were accepted.
    const DayCellFacts& cell = cellOf(page, IsoDates::of(2025, 1, day));
    EXPECT_TRUE(cell.events.empty()) << day;
    EXPECT_FALSE(cell.eventDot) << day;
    EXPECT_EQ(cell.accessibleLabel.find("Personal events"), std::string::npos) << day;
  }
  int marked = 0;
  // Blank cells are counted as well, so the event of 31 December would be noticed if it leaked
  // into one. The three marks are the 7th, 14th and 28th; two events on the 14th make one dot.
  for (const DayCellFacts& cell : page.cells) marked += cell.eventDot ? 1 : 0;
  EXPECT_EQ(marked, 3);

  // Today keeps its own background and number colour with an event on it.
  const std::vector<Reminder> onToday = {gregorianEvent("t", "T", RecurrenceFrequency::once, IsoDates::of(2025, 1, 8))};
  in.events = &onToday;
  const DayCellFacts& today = cellOf(MonthPage::build(in), IsoDates::of(2025, 1, 8));
  EXPECT_TRUE(today.eventDot);
  EXPECT_EQ(today.background, CellBackground::primary);
  EXPECT_EQ(today.numberColor, CellNumberColor::onPrimary);
  EXPECT_EQ(today.occasionDot, OccasionDotColor::none);
}

TEST(HomeMonthPage, WeeksStartOnSaturdayExceptEnglishGregorian) {
  // Weekdays are numbered from Monday as 1, so 6 is Saturday. Monday needs both English and the
  // Gregorian calendar; changing either one gives Saturday.
  EXPECT_EQ(monthFirstWeekday(AppLanguage::english, CalendarSystem::gregorian), 1);
  EXPECT_EQ(monthFirstWeekday(AppLanguage::english, CalendarSystem::persian), 6);
  EXPECT_EQ(monthFirstWeekday(AppLanguage::persian, CalendarSystem::gregorian), 6);
  EXPECT_EQ(otherCalendarSystems(CalendarSystem::hijri),
            (std::vector<CalendarSystem>{CalendarSystem::gregorian, CalendarSystem::persian}));
}

TEST(HomeTodayCard, DayLabelsInEveryLanguage) {
  const IsoDay today = IsoDates::of(2025, 1, 8);
  struct Case {
    AppLanguage language;
    int offset;
    const char* label;
  };
  // The sign of the offset picks the wording and the number is printed without it. English uses
  // the singular for 1, and Persian and Arabic each use their own digits: U+06F2 and U+0662 are
  // both 2.
  const Case cases[] = {
      {AppLanguage::english, 0, "Today"},
      {AppLanguage::english, 2, "2 days from today"},
      {AppLanguage::english, -1, "1 day ago"},
      {AppLanguage::english, 1, "1 day from today"},
      {AppLanguage::english, -12, "12 days ago"},
      {AppLanguage::persian, 2, "\u06F2 روز بعد"},
      {AppLanguage::persian, -1, "\u06F1 روز قبل"},
      {AppLanguage::arabic, 2, "بعد \u0662 يوم"},
      {AppLanguage::arabic, 0, "اليوم"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TodayCard::dayLabelFor(c.language, IsoDates::addDays(today, c.offset), today), c.label)
        << c.offset;
  }
}

// The shown day is also today unless a test changes one of them afterwards.
TodayCardInputs dayInputs(IsoDay shown, OccasionList occasions) {
  TodayCardInputs in;
  in.converter = &converter();
  in.language = AppLanguage::english;
  in.primaryCalendar = CalendarSystem::gregorian;
  in.shown = shown;
  in.today = shown;
  in.occasions = std::move(occasions);
  return in;
}

// Flattens a card to one string per line, adding the tag in brackets only for holidays, so order,
// titles and tags can be compared at once.
std::vector<std::string> titles(const TodayCard& card) {
  std::vector<std::string> out;
  for (const auto& line : card.lines) out.push_back(line.title + (line.holiday ? " [" + line.holidayTag + "]" : ""));
  return out;
}

TEST(HomeTodayCard, FridayRowsAndHolidayLines) {
  const IsoDay friday = IsoDates::of(2025, 1, 10);
  // With no occasion the weekday itself becomes a holiday row. An ordinary occasion is listed
  // after it, while an official holiday on the same day replaces it.
  EXPECT_EQ(titles(TodayCard::build(dayInputs(friday, {}))), (std::vector<std::string>{"Friday [Holiday]"}));
  EXPECT_EQ(titles(TodayCard::build(dayInputs(friday, {gregorianOccasion(1, 1, 10)}))),
            (std::vector<std::string>{"Friday [Holiday]", "مناسبت"}));
  EXPECT_EQ(titles(TodayCard::build(dayInputs(friday, {gregorianOccasion(1, 1, 10, OccasionMood::none, 1)}))),
            (std::vector<std::string>{"مناسبت [Holiday]"}));
  // 8 January is a Wednesday, so without occasions the card has nothing to list.
  EXPECT_TRUE(TodayCard::build(dayInputs(IsoDates::of(2025, 1, 8), {})).noOccasions());
}

TEST(HomeTodayCard, AMultiDayHolidayContinuesForItsDays) {
  // Three days starting on Monday 6 January cover the 6th to the 8th, which keeps Friday's own row
  // out of these cards.
  Occasion o = *gregorianOccasion(7, 1, 6, OccasionMood::none, 3);
  o.titleEn = "Rest";
  o.description = "  Three days.  ";
  const OccasionList occasions = {makeOccasion(o)};
  // Builds a card for another day from the same occasion list, so the later days must be worked
  // out from the start date and length.
  const auto on = [&](int day) { return TodayCard::build(dayInputs(IsoDates::of(2025, 1, day), occasions)); };
  const TodayCard first = on(6);
  ASSERT_EQ(first.lines.size(), 1u);
  EXPECT_EQ(first.lines[0].holidayTag, "3-day holiday");
  // The blanks around the description are trimmed.
  EXPECT_EQ(first.lines[0].description, "Three days.");
  EXPECT_EQ(first.lines[0].accessibleLabel, "Rest\u060C Official holiday");
  EXPECT_TRUE(first.lines[0].occasion);
  EXPECT_EQ(titles(on(7)), (std::vector<std::string>{"Rest holiday continues (day 2 of 3) [Holiday]"}));
  // A continuation line has a title of its own and no occasion attached, unlike the line of the
  // first day.
  EXPECT_FALSE(on(7).lines[0].occasion);
  EXPECT_EQ(titles(on(8)), (std::vector<std::string>{"Rest holiday continues (day 3 of 3) [Holiday]"}));
  // The 9th would be day 4 of 3, so the holiday has ended.
  EXPECT_TRUE(on(9).noOccasions());
}

TEST(HomeTodayCard, OtherCalendarsInOrderWithoutThePrimary) {
  TodayCardInputs in = dayInputs(IsoDates::of(2025, 3, 21), {});
  TodayCard card = TodayCard::build(in);
  ASSERT_EQ(card.secondary.size(), 2u);
  // The order is fixed, Persian and then Hijri, with the primary Gregorian calendar left out.
  EXPECT_EQ(card.secondary[0].system, CalendarSystem::persian);
  EXPECT_EQ(card.secondary[1].system, CalendarSystem::hijri);
  EXPECT_EQ(card.primary.dayNumber, "21");
  in.showOtherCalendars = false;
  EXPECT_TRUE(TodayCard::build(in).secondary.empty());
  // In Arabic a missing Arabic title falls back to the Persian one.
  in.language = AppLanguage::arabic;
  in.occasions = {gregorianOccasion(3, 3, 21, OccasionMood::joy, 0, "عید")};
  // 21 March 2025 is a Friday and this occasion is no holiday, so the weekday row comes first and
  // the occasion is the last line.
  EXPECT_EQ(TodayCard::build(in).lines.back().title, "عید");
}

TEST(HomeTodayCard, PersonalEventsOfTheShownDayWithTheirTimeAndColour) {
  const IsoDay day = IsoDates::of(2025, 1, 14);
  // The three events differ in time, colour index and enabled state so that every column of a row
  // is tested.
  Reminder timed = gregorianEvent("timed", "Dentist", RecurrenceFrequency::once, day);
  timed.time = LocalTimeOfDay(9, 5);
  timed.colorIndex = 9;
  Reminder allDay = gregorianEvent("all", "Trip", RecurrenceFrequency::daily, IsoDates::of(2025, 1, 10));
  // A disabled event stays on the card; it is set apart by 0.4 instead of 1.0 in the last value of
  // its row.
  allDay.isEnabled = false;
  allDay.colorIndex = -3;
  const std::vector<Reminder> events = {
      allDay, gregorianEvent("other", "Other", RecurrenceFrequency::once, IsoDates::of(2025, 1, 15)),
      gregorianEvent("broken", "Broken", RecurrenceFrequency::daily, IsoDates::of(2025, 1, 1), 0), timed};
  TodayCardInputs in = dayInputs(day, {});
  in.events = &events;
  const TodayCard card = TodayCard::build(in);
  // Rows follow stored order, so the all-day event precedes the timed one. The event of the 15th
  // and the rule with interval 0 are dropped. A negative colour index falls back to the first
  // colour, so -3 gives the same as 0.
  const std::vector<TodayEventRow> expected = {
      {"all", "Trip", "All day", ReminderColors::of(0), 0.4},
      {"timed", "Dentist", CalendarDateFormatter(AppLanguage::english).time(9, 5), 0xFF6D4C41, 1.0},
  };
  EXPECT_EQ(card.events, expected);

  // The daily event starts on the 10th, so the 9th has no rows even though the rule has no end.
  in.shown = IsoDates::of(2025, 1, 9);
  EXPECT_TRUE(TodayCard::build(in).events.empty());
}

TEST(HomeDayShareText, LinesAndAnUndefinedIshaFarNorth) {
  const weather::WeatherLocation tehran = weather::WeatherLocation::defaultPlace();
  PrayerSettings settings;
  settings.timeZoneId = "Asia/Tehran";
  const std::string text =
      dayShareText(converter(), IsoDates::of(2025, 3, 21), AppLocalizations(AppLanguage::english), tehran, settings);
  // Only the opening of the Hijri line is matched, which leaves its date unchecked.
  EXPECT_TRUE(text.starts_with("📆 Friday | 1 Farvardin 1404\n🕋 ")) << text;
  // The Gregorian date closes the first block, and a blank line separates it from the prayer
  // times. The place keeps its stored Persian name in English text.
  EXPECT_NE(text.find("\n🌍 21 March 2025\n\n🕌 Prayer times for تهران\n🔸 Fajr: "), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\n\n📱 Orvanta: calendar, religious occasions, prayer times, speaking clock, event "
                             "reminders and weather\n🔗 https://orvanta.app/en"));

  // Midsummer at 69° N: the sun never sinks far enough for isha.
  const weather::WeatherLocation north{"Tromsø", 69.65, 18.96, "Europe/Oslo"};
  // Drops the Tehran zone so that it does not carry over to this place, which names Europe/Oslo
  // itself.
  settings.timeZoneId = std::nullopt;
  const std::string summer =
      dayShareText(converter(), IsoDates::of(2025, 6, 21), AppLocalizations(AppLanguage::english), north, settings);
  // At this latitude the midsummer sun stays about 3 degrees above the horizon even at midnight,
  // so no isha moment exists and a word stands where the time would be.
  EXPECT_NE(summer.find(": Undefined\n"), std::string::npos) << summer;
  const std::string persian =
      dayShareText(converter(), IsoDates::of(2025, 6, 21), AppLocalizations(AppLanguage::persian), north, settings);
  // The Persian word contains a zero-width non-joiner, which has to be part of the search text for
  // it to match.
  EXPECT_NE(persian.find(": تعریف\u200cنشده\n"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
