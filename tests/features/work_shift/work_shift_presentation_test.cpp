/*
 * Checks what the work-shift screens show: the texts, marks and colours of shifts in three
 * languages, and the month table built from a calendar month and a rota. The table tests fill a
 * WorkShiftMonthInputs and pass it either to month(), which gives one row for each day, or to
 * shareText(), which gives the text to copy. Expected strings are compared exactly, including
 * digits and invisible joiners.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/work_shift/presentation/work_shift_display.h"
#include "features/work_shift/presentation/work_shift_schedule.h"

namespace orvanta {
namespace {

using K = WorkShiftKind;
constexpr AppLanguage fa = AppLanguage::persian, ar = AppLanguage::arabic, en = AppLanguage::english;

TEST(WorkShiftDisplay, PatternTextsWriteRunsWithoutWrappingInTheLanguagesDigits) {
  struct Case {
    AppLanguage language;
    WorkShiftPattern pattern;
    std::string text;
  };
  // An empty cycle reads as disabled. Neighbouring equal days are counted as one run, but the
  // first and last runs are not joined, so day, rest, day gives three parts. Counts use Persian or
  // Arabic digits in those languages.
  const std::vector<Case> cases = {
      {en, {}, "Disabled"},
      {fa, {}, "غیرفعال"},
      {ar, {}, "معطّل"},
      {en, {K::night, K::rest}, "1 Night 1 Off"},
      {ar, {K::night, K::rest}, "١ ليلي ١ راحة"},
      {en, {K::day, K::rest, K::day}, "1 Day 1 Off 1 Day"},
      {en, WorkShiftPresets::parseSpec("d2r1e2r1n2r3"), "2 Day 1 Off 2 Evening 1 Off 2 Night 3 Off"},
      {fa, WorkShiftPresets::parseSpec("d2r1e2r1n2r3"),
       "۲ روزکار ۱ استراحت ۲ عصرکار ۱ استراحت ۲ شب\u200cکار ۳ استراحت"},
      {fa, WorkShiftPresets::parseSpec("d12r4"), "۱۲ روزکار ۴ استراحت"},
  };
  for (const auto& c : cases) EXPECT_EQ(workShiftPatternText(c.language, c.pattern), c.text) << c.text;
}

TEST(WorkShiftDisplay, CycleDaysAreNamedByOrdinalWordsUpTo31) {
  struct Case {
    AppLanguage language;
    int n;
    std::string name;
  };
  // Outside 1 to 31 there is no ordinal word, and the number is written in Latin digits even in
  // Persian and Arabic, unlike the counts in the pattern text.
  const std::vector<Case> cases = {
      {fa, 1, "روز اول"},       {fa, 30, "روز سی\u200cام"},  {fa, 31, "روز سی و یکم"},
      {fa, 32, "روز 32"},       {en, 1, "Day 1"},            {en, 32, "Day 32"},
      {ar, 1, "اليوم الأول"},   {ar, 21, "اليوم الحادي والعشرون"}, {ar, 32, "اليوم 32"},
      {fa, 0, "روز 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(workShiftDayOrdinal(c.language, c.n), c.name) << c.n;
}

TEST(WorkShiftDisplay, MarksLabelsAndChipLabels) {
  const std::vector<std::tuple<AppLanguage, std::vector<std::string>>> marks = {
      {en, {"D", "E", "N", "O"}}, {fa, {"ر", "ع", "ش", "ا"}}, {ar, {"ن", "م", "ل", "ر"}}};
  for (const auto& [language, expected] : marks) {
    // The cast relies on the kinds being numbered day, evening, night, rest from zero; the
    // expected marks stand in that order.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(workShiftInitial(language, static_cast<K>(k)), expected[k]) << k;
  }
  // The two Persian labels differ only in the joint: the long one has a space, the short one a
  // zero-width non-joiner.
  EXPECT_EQ(workShiftKindLabel(fa, K::night), "شب کار");
  EXPECT_EQ(workShiftKindShortLabel(fa, K::night), "شب\u200cکار");
  EXPECT_EQ(workShiftChipLabel(en, K::night, 3), "3 Night");
  // Without a count the chip shows just the name, with no stray number or space.
  EXPECT_EQ(workShiftChipLabel(en, K::rest, std::nullopt), "Off");
  EXPECT_EQ(workShiftCountText(fa, 30), "۳۰");
}

TEST(WorkShiftDisplay, KindColoursForBothThemes) {
  // The flag selects the theme and swaps the contrast: with true the first colour is the dark one
  // and the second the light one, with false the other way round.
  EXPECT_EQ(workShiftColors(K::day, true), (WorkShiftColors{0xFF422D13, 0xFFFFD47C}));
  EXPECT_EQ(workShiftColors(K::day, false), (WorkShiftColors{0xFFFFE7B2, 0xFF754200}));
  EXPECT_EQ(workShiftColors(K::evening, false), (WorkShiftColors{0xFFFFDECF, 0xFF773321}));
  EXPECT_EQ(workShiftColors(K::night, true), (WorkShiftColors{0xFF2C3459, 0xFFBAC5FF}));
  EXPECT_EQ(workShiftColors(K::rest, true), (WorkShiftColors{0xFF233A30, 0xFF9CD6B5}));
  EXPECT_EQ(workShiftInitialRole(K::evening), WorkShiftMarkRole::tertiary);
  EXPECT_EQ(workShiftInitialRole(K::night), WorkShiftMarkRole::secondary);
}

class WorkShiftScheduleTest : public ::testing::Test {
 protected:
  // Fills in a complete March 2024 that tests then alter. The converter and the settings go in as
  // plain pointers to the fixture's members, so the inputs must not outlive the fixture.
  WorkShiftMonthInputs march2024(AppLanguage language = en) {
    WorkShiftMonthInputs in;
    in.converter = &converter;
    in.system = CalendarSystem::gregorian;
    in.year = 2024;
    in.month = 3;
    in.language = language;
    in.settings = settings.get();
    in.today = IsoDates::of(2024, 3, 15);
    return in;
  }

  CalendarConverter converter;
  // Switched off on purpose: the table must show the shifts all the same.
  WorkShiftSettingsPtr settings = WorkShiftSettings::make(false, "2024-03-01", "d2r1", {K::day});
};

TEST_F(WorkShiftScheduleTest, PagesNumberTheMonthsFromYearOne) {
  // Twelve pages a year counted from January of year 1: (2024 - 1) * 12 + (3 - 1) = 24278. The
  // last page, December 9999, is therefore 119987.
  EXPECT_EQ(WorkShiftSchedule::pageFor(2024, 3), 24278);
  EXPECT_EQ(WorkShiftSchedule::yearAt(24278), 2024);
  EXPECT_EQ(WorkShiftSchedule::monthAt(24278), 3);
  EXPECT_EQ(WorkShiftSchedule::pageFor(9999, 12), WorkShiftSchedule::kPageCount - 1);
}

TEST_F(WorkShiftScheduleTest, TheCopiedMonthListsEveryDayWithItsShiftEvenWhileOffForTheCalendar) {
  const std::string text = WorkShiftSchedule::shareText(march2024());
  EXPECT_EQ(text.substr(0, text.find("2 March")),
            "Work shift table\nMarch 2024\nShift pattern: 2 Day 1 Off\n1 March 2024 Friday — Day shift\n");
  EXPECT_NE(text.find("\n2 March 2024 Saturday — Day shift\n3 March 2024 Sunday — Off\n"), std::string::npos);
  // 31 March is 30 days after the start; 30 modulo 3 is 0, a day shift.
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "31 March 2024 Sunday — Day shift");
  // Three heading lines and 31 day lines make 34 lines, so 33 line breaks and none after the last
  // line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 31);

  // Without a cycle: no pattern line and no shifts.
  const auto none = WorkShiftSettings::make(true, "2024-03-01", "none", {K::day});
  auto in = march2024();
  // The inputs hold only a pointer, so none has to stay alive until the text is built.
  in.settings = none.get();
  const std::string plain = WorkShiftSchedule::shareText(in);
  EXPECT_EQ(plain.substr(0, plain.find("2 March")), "Work shift table\nMarch 2024\n1 March 2024 Friday\n");
}

TEST_F(WorkShiftScheduleTest, DayLinesUseTheTableCalendarsDigitsWhateverTheLanguage) {
  auto in = march2024(en);
  in.system = CalendarSystem::persian;
  in.year = 1403;
  in.month = 1;
  const std::string text = WorkShiftSchedule::shareText(in);
  // 1 Farvardin 1403 is 20 March 2024. Its day and year take Persian digits from the table's
  // calendar, while the counts in the pattern line and the names follow the English language.
  EXPECT_NE(text.find("Shift pattern: 2 Day 1 Off\n۱ Farvardin ۱۴۰۳ Wednesday"), std::string::npos) << text;
}

TEST_F(WorkShiftScheduleTest, RowsMarkFridaysHolidaysAndTodayAndNameTheSecondCalendar) {
  // 12 March 2024 is a Tuesday, so row 11 can be marked only because of this occasion.
  Occasion holiday;
  holiday.id = 7;
  holiday.calendar = CalendarSystem::gregorian;
  holiday.month = 3;
  holiday.day = 12;
  holiday.holidayDays = 1;
  holiday.titleFa = "تعطیل";
  auto in = march2024();
  in.occasions = {makeOccasion(holiday)};
  const auto rows = WorkShiftSchedule::month(in);
  ASSERT_EQ(rows.size(), 31u);
  EXPECT_EQ(rows[0].key, "work-shift-row-2024-03-01");
  EXPECT_TRUE(rows[0].holiday);    // a Friday
  EXPECT_FALSE(rows[1].holiday);
  EXPECT_TRUE(rows[11].holiday);   // the occasion
  EXPECT_TRUE(rows[14].today);
  EXPECT_EQ(rows[2].kind, K::rest);
  // The day number is not part of the title; it has its own field, dayText.
  EXPECT_EQ(rows[0].title, "March  Friday");
  EXPECT_EQ(rows[0].subtitle, "۱۱ Esfand ۱۴۰۲");

  in.system = CalendarSystem::persian;
  in.year = 1402;
  in.month = 12;
  const auto persian = WorkShiftSchedule::month(in);
  // The same day seen from the other calendar: 11 Esfand 1402 is row 10 and names 1 March 2024
  // below it. The shift is still that of the start date, since the cycle follows the day and not
  // the table's calendar.
  EXPECT_EQ(persian[10].subtitle, "1 March 2024");
  EXPECT_EQ(persian[10].dayText, "۱۱");
  EXPECT_EQ(persian[10].kind, K::day);
}

}  // namespace
}  // namespace orvanta
