/*
 * Covers occasions from their JSON form to the days they fall on. Tests change a minimal valid
 * item, parse it and pass the result to the matcher together with a date and a converter. The
 * matcher also adds the computed Persian New Year, while the Moon in Scorpio occasions come from a
 * yearly list of their own. Time zone data is loaded once before the suite, since the computed
 * occasions state local times.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/time/time_zones.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_filter.h"
#include "features/occasions/domain/occasion_matcher.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;

// Replaces top-level keys of a valid item. A nested object is replaced whole, not merged, so a
// test that changes "title" must supply "fa" again.
Json item(const char* extra = "{}") {
  Json base = Json::parse(R"({"id": 1, "calendar": "persian", "month": 1, "day": 1, "title": {"fa": "نوروز"}})");
  base.update(Json::parse(extra));
  return base;
}

// For fragments that keep the item valid: the parsed result is used without a check.
OccasionRef occasion(const char* json) { return makeOccasion(*Occasion::tryFromJson(item(json))); }

std::vector<long long> ids(const OccasionList& list) {
  std::vector<long long> out;
  for (const auto& o : list) out.push_back(o->id);
  return out;
}

class OccasionModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TimeZones::load(); }
  CalendarConverter converter_;
};

TEST_F(OccasionModel, RequiredFieldsRejectAnItemAndWrongTypesRaise) {
  // Bad required fields make the item disappear quietly, even when the type is wrong, as with the
  // month "1". Calendar names are case-sensitive, 15.0 is not taken as an integer, and the last
  // value, 2^64 - 1, does not fit a signed 64-bit number.
  for (const char* bad : {R"({"calendar": "Persian"})", R"({"month": 13})", R"({"day": 0})", R"({"day": 32})",
                          R"({"day": 15.0})", R"({"title": {"fa": ""}})", R"({"title": "x"})", R"({"month": "1"})",
                          R"({"day": 18446744073709551615})"}) {
    EXPECT_FALSE(Occasion::tryFromJson(item(bad))) << bad;
  }
  // Here the required fields are fine but another one has the wrong type, which raises an error
  // instead of dropping the item.
  for (const char* typeError : {R"({"id": "12"})", R"({"year": 1.5})", R"({"sortOrder": true})",
                                R"({"title": {"fa": "x", "en": 3}})", R"({"description": []})", R"({"source": 1})",
                                R"({"backgroundColor": 1})"}) {
    EXPECT_THROW(Occasion::tryFromJson(item(typeError)), OccasionTypeError) << typeError;
  }
  // The title is checked for being empty, not blank, so a single space passes.
  EXPECT_TRUE(Occasion::tryFromJson(item(R"({"title": {"fa": " "}})")));
}

TEST_F(OccasionModel, OptionalFieldsReadLeniently) {
  struct Case {
    const char* json;
    int holidayDays;
    OccasionMood mood;
    bool lastDay;
  };
  // holidayDays is held within 0 to 15, so 40 becomes 15 and -2 becomes 0. If it is not a number,
  // isHoliday decides and gives one day. Unknown moods and a flag given as text fall back to their
  // defaults without an error.
  const Case cases[] = {
      {R"({"holidayDays": 40})", 15, OccasionMood::none, false},
      {R"({"holidayDays": -2})", 0, OccasionMood::none, false},
      {R"({"isHoliday": true})", 1, OccasionMood::none, false},
      {R"({"holidayDays": "2", "isHoliday": true})", 1, OccasionMood::none, false},
      {R"({"mood": "Joy"})", 0, OccasionMood::none, false},
      {R"({"mood": "mourning"})", 0, OccasionMood::mourning, false},
      {R"({"useLastDayIfMissing": "true"})", 0, OccasionMood::none, false},
      {R"({"useLastDayIfMissing": true})", 0, OccasionMood::none, true},
  };
  for (const auto& c : cases) {
    const auto o = Occasion::tryFromJson(item(c.json));
    ASSERT_TRUE(o) << c.json;
    EXPECT_EQ(o->holidayDays, c.holidayDays) << c.json;
    EXPECT_EQ(o->mood, c.mood) << c.json;
    EXPECT_EQ(o->useLastDayIfMissing, c.lastDay) << c.json;
  }
  // An explicit null counts as absent: the id becomes 0 and the year stays unset.
  const auto plain = Occasion::tryFromJson(item(R"({"id": null, "year": null})"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->id, 0);
  EXPECT_FALSE(plain->year);
}

TEST_F(OccasionModel, LastDayRuleFollowsTheMonthLength) {
  // A lunar month of 29 days and one of 30 in the official table.
  std::optional<IsoDay> last29, last30;
  // Searches the table for a month of each length instead of naming months, and stops once both
  // are found.
  for (int m = 1; m <= 12 && !(last29 && last30); ++m) {
    const auto length = converter_.monthLength(CalendarSystem::hijri, 1445, m).days;
    const IsoDay last = converter_.toIsoDate(CalendarDate(CalendarSystem::hijri, 1445, m, length)).date;
    (length == 29 ? last29 : last30) = last;
  }
  ASSERT_TRUE(last29 && last30);
  // Puts a day-30 occasion in the lunar month of the given day and tells whether it falls on that
  // day. With the flag it lands on the 29th of a short month; without it the short month has none.
  auto onMonthsEnd = [&](IsoDay day, bool flag) {
    const int month = converter_.fromIsoDate(day, CalendarSystem::hijri).date.month();
    Occasion o = *Occasion::tryFromJson(item(R"({"calendar": "hijri", "day": 30})"));
    o.month = month;
    o.useLastDayIfMissing = flag;
    return OccasionMatcher::on(day, converter_, {makeOccasion(o)}).size() == 1;
  };
  EXPECT_TRUE(onMonthsEnd(*last29, true));
  EXPECT_FALSE(onMonthsEnd(*last29, false));
  EXPECT_TRUE(onMonthsEnd(*last30, true));
  EXPECT_TRUE(onMonthsEnd(*last30, false));
  // Esfand 30 falls on Esfand 29 in a common year (1402), and only there.
  const auto esfand = occasion(R"({"month": 12, "day": 30, "useLastDayIfMissing": true})");
  const IsoDay esfand29 = converter_.toIsoDate(CalendarDate(CalendarSystem::persian, 1402, 12, 29)).date;
  EXPECT_EQ(OccasionMatcher::on(esfand29, converter_, {esfand}).size(), 1u);
  // The shift reaches the month's last day and no earlier one, so Esfand 28 stays empty.
  EXPECT_TRUE(OccasionMatcher::on(IsoDates::addDays(esfand29, -1), converter_, {esfand}).empty());
}

TEST_F(OccasionModel, AYearBoundOccasionFallsOnlyInThatYear) {
  const auto o = occasion(R"({"calendar": "hijri", "year": 1446, "month": 9, "day": 1})");
  const IsoDay in1446 = converter_.toIsoDate(CalendarDate(CalendarSystem::hijri, 1446, 9, 1)).date;
  const IsoDay in1445 = converter_.toIsoDate(CalendarDate(CalendarSystem::hijri, 1445, 9, 1)).date;
  EXPECT_EQ(OccasionMatcher::on(in1446, converter_, {o}).size(), 1u);
  EXPECT_TRUE(OccasionMatcher::on(in1445, converter_, {o}).empty());
}

TEST_F(OccasionModel, HolidaysContinueForTheirDaysAndOrderFollowsCompare) {
  const auto holiday = occasion(R"({"id": 5, "month": 1, "day": 2, "holidayDays": 3, "mood": "joy"})");
  const IsoDay d = converter_.toIsoDate(CalendarDate(CalendarSystem::persian, 1404, 1, 2)).date;
  const OccasionList list{holiday};
  const auto first = OccasionMatcher::day(d, converter_, list);
  EXPECT_EQ(ids(first.occasions), std::vector<long long>{5});
  EXPECT_TRUE(first.isHoliday());
  EXPECT_TRUE(first.hasJoy());
  // The holiday starts on 2 Farvardin, so one and two days later are its days 2 and 3. It keeps
  // its mood on both, and on the fourth day nothing is left.
  for (int i = 1; i <= 2; ++i) {
    const auto later = OccasionMatcher::day(IsoDates::addDays(d, i), converter_, list);
    ASSERT_EQ(later.continuing.size(), 1u) << i;
    EXPECT_EQ(later.continuing[0].dayNumber, i + 1);
    EXPECT_TRUE(later.isHoliday());
    EXPECT_TRUE(later.hasJoy());
  }
  EXPECT_TRUE(OccasionMatcher::day(IsoDates::addDays(d, 3), converter_, list).isEmpty());

  const auto plain = occasion(R"({"id": 3, "month": 1, "day": 2, "sortOrder": 5})");
  const auto holidayLater = occasion(R"({"id": 9, "month": 1, "day": 2, "sortOrder": 5, "holidayDays": 1})");
  const auto plainLater = occasion(R"({"id": 11, "month": 1, "day": 2, "sortOrder": 5})");
  // Given out of order on purpose. Among those with sortOrder 5 the holiday 9 comes before the
  // plain 3 despite its higher id, and the plain ones follow by id: 3, then 11.
  EXPECT_EQ(ids(OccasionMatcher::on(d, converter_, {plainLater, plain, holidayLater, holiday})),
            (std::vector<long long>{5, 9, 3, 11}));
}

TEST_F(OccasionModel, PersianNewYearIsComputedOnTheTehranDayOfTheEquinox) {
  // The list is empty, so the one result is the occasion the matcher computes itself.
  const auto day = OccasionMatcher::on(IsoDates::of(2025, 3, 20), converter_, {});
  ASSERT_EQ(day.size(), 1u);
  const Occasion& ny = *day[0];
  // The id is negative and built from the Gregorian year, which keeps it clear of the delivered
  // and the Scorpio ids.
  EXPECT_EQ(ny.id, -(2000000 + 2025));
  EXPECT_EQ(*ny.titleEn, "Persian New Year 1404 at approximately 12:31:31 Tehran time");
  EXPECT_EQ(ny.titleFa, "لحظهٔ تحویل سال ۱۴۰۴، حدود ۱۲:۳۱:۳۱ به وقت تهران");
  EXPECT_EQ(*ny.titleAr, "لحظة حلول السنة الشمسية ١٤٠٤، نحو ١٢:٣١:٣١ بتوقيت طهران");
  EXPECT_TRUE(ny.isBold);
  EXPECT_TRUE(OccasionMatcher::on(IsoDates::of(2025, 3, 21), converter_, {}).empty());
  EXPECT_TRUE(OccasionMatcher::on(IsoDates::of(2025, 3, 19), converter_, {}).empty());
  // The same object each time (cached per year).
  EXPECT_EQ(OccasionMatcher::on(IsoDates::of(2025, 3, 20), converter_, {})[0], day[0]);
  // It comes first among the day's plain occasions of order 0.
  const auto other = occasion(R"({"id": 7, "calendar": "gregorian", "month": 3, "day": 20})");
  EXPECT_EQ(ids(OccasionMatcher::on(IsoDates::of(2025, 3, 20), converter_, {other})),
            (std::vector<long long>{-2002025, 7}));
  // The computation covers a limited range of years; 621 and 3001 lie outside it and give nothing.
  EXPECT_FALSE(OccasionMatcher::newYearOn(IsoDates::of(621, 3, 20)));
  EXPECT_FALSE(OccasionMatcher::newYearOn(IsoDates::of(3001, 3, 20)));
}

TEST_F(OccasionModel, MoonInScorpioOccasionsOfAYear) {
  const auto& y1404 = MoonInScorpioOccasions::forYear(1404);
  ASSERT_GE(y1404.size(), 24u);
  // Each year has a block of 64 ids. For 1404 it starts at 89856 + 911680 = 1001536, and for 1380
  // at exactly 1000000, just above the highest delivered id. A year must therefore stay below 65
  // entries, or its ids would run into the next block.
  const long long base = 1404 * 64 + 911680;
  EXPECT_EQ(y1404[0]->id, base);
  EXPECT_EQ(*y1404[0]->titleEn, "Moon enters Scorpio at 17:27");
  EXPECT_EQ(y1404[0]->titleFa, "ورود قمر به برج عقرب ساعت ۱۷:۲۷");
  EXPECT_EQ(*y1404[0]->titleAr, "دخول القمر برج العقرب الساعة ١٧:٢٧");
  EXPECT_EQ((std::tuple{*y1404[0]->year, y1404[0]->month, y1404[0]->day}), (std::tuple{1404, 1, 24}));
  // Entering and leaving are separate, consecutive entries: this period starts on 24 Farvardin and
  // ends on the 27th.
  EXPECT_EQ(y1404[1]->id, base + 1);
  EXPECT_EQ(*y1404[1]->titleEn, "Moon leaves Scorpio at 06:10");
  EXPECT_EQ(y1404[1]->day, 27);
  EXPECT_EQ(y1404[0]->sortOrder, 900);
  // The period of 17–19 March 2025 belongs to 1403.
  const auto& y1403 = MoonInScorpioOccasions::forYear(1403);
  ASSERT_GE(y1403.size(), 2u);
  EXPECT_EQ(*y1403[y1403.size() - 1]->titleEn, "Moon leaves Scorpio at 23:51");
  EXPECT_EQ(*y1403[y1403.size() - 2]->titleEn, "Moon enters Scorpio at 11:02");

  // The years 1380 to 1450 are covered; the ones just outside give an empty list, not an error.
  EXPECT_TRUE(MoonInScorpioOccasions::forYear(1379).empty());
  EXPECT_TRUE(MoonInScorpioOccasions::forYear(1451).empty());
  EXPECT_EQ(MoonInScorpioOccasions::forYear(1380).at(0)->id, 1000000);
  // byId reverses the formula: the block gives the year and the remainder the place in its list.
  // An id below the first block finds nothing.
  EXPECT_EQ(MoonInScorpioOccasions::byId(base + 1), y1404[1]);
  const long long first1450 = 1450 * 64 + 911680;
  EXPECT_EQ(MoonInScorpioOccasions::byId(first1450), MoonInScorpioOccasions::forYear(1450).at(0));
  EXPECT_FALSE(MoonInScorpioOccasions::byId(999999));
}

TEST_F(OccasionModel, VisibleYearsAndRecognition) {
  EXPECT_FALSE(MoonInScorpioOccasions::visibleYears(IsoDates::of(1990, 1, 1), IsoDates::of(1990, 12, 31)));
  // A Gregorian year overlaps two solar ones: January 2030 is still in 1408 and December in 1409.
  // Longer spans are cut to the covered years, and a span wholly outside them gives no value.
  EXPECT_EQ(MoonInScorpioOccasions::visibleYears(IsoDates::of(2030, 1, 1), IsoDates::of(2030, 12, 31)),
            std::make_pair(1408, 1409));
  EXPECT_EQ(MoonInScorpioOccasions::visibleYears(IsoDates::of(1990, 1, 1), IsoDates::of(2100, 1, 1)),
            std::make_pair(1380, 1450));

  // Both samples have the ordinary id 1, so they must be recognised by title. The English wording
  // marks a server copy; the Persian one alone makes it a Scorpio occasion but not a copy, and its
  // description is still hidden.
  const auto serverCopy = occasion(R"({"title": {"fa": "مناسبت", "en": "Moon enters Scorpio at 10:00"}})");
  const auto persianOnly = occasion(R"({"title": {"fa": "ورود قمر به برج عقرب ساعت ۱۰:۰۰"}, "description": "d"})");
  EXPECT_TRUE(MoonInScorpioOccasions::isServerCopy(*serverCopy));
  EXPECT_TRUE(MoonInScorpioOccasions::isScorpioOccasion(*serverCopy));
  EXPECT_FALSE(MoonInScorpioOccasions::isServerCopy(*persianOnly));
  EXPECT_TRUE(MoonInScorpioOccasions::isScorpioOccasion(*persianOnly));
  EXPECT_FALSE(MoonInScorpioOccasions::visibleDescription(*persianOnly));

  // Marks id 1 as followed, which is the id an item has by default, so joyHoliday matches and the
  // item with id 2 does not.
  const OccasionPreferenceMap prefs = OccasionPreferenceMap().with(1, {std::nullopt, true});
  const auto joyHoliday = occasion(R"({"mood": "joy", "holidayDays": 1})");
  EXPECT_TRUE(occasionFilterMatches(OccasionFilter::followed, *joyHoliday, prefs));
  EXPECT_FALSE(occasionFilterMatches(OccasionFilter::followed, *occasion(R"({"id": 2})"), prefs));
  // The filters are independent tests, not categories: the same occasion passes followed, joy and
  // holiday.
  EXPECT_TRUE(occasionFilterMatches(OccasionFilter::joy, *joyHoliday, prefs));
  EXPECT_FALSE(occasionFilterMatches(OccasionFilter::mourning, *joyHoliday, prefs));
  EXPECT_TRUE(occasionFilterMatches(OccasionFilter::holiday, *joyHoliday, prefs));
  EXPECT_TRUE(occasionFilterMatches(OccasionFilter::scorpio, *persianOnly, prefs));
}

}  // namespace
}  // namespace orvanta
