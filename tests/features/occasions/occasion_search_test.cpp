/*
 * Checks occasion search from text folding up to filtered results. One group feeds raw strings to
 * normalizeSearch, directly and through the probe; another checks the first and last day of the
 * year around a fixed date. The fixture then builds a search index over the hijri year holding 8
 * May 2025 and queries it. Query text goes through normalizeSearch before it reaches search, which
 * expects folded text. Personal events enter the index in a separate step after it is built, and a
 * flag on each search decides whether they show.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/occasions/application/month_occasions_rows.h"
#include "features/occasions/application/occasion_search_index.h"
#include "features/occasions/domain/search_normalization.h"
#include "probe_client.h"

namespace {

using orvanta::AppLanguage;
using orvanta::CalendarConverter;
using orvanta::CalendarDate;
using orvanta::CalendarSystem;
using orvanta::IsoDates;
using orvanta::IsoDay;
using orvanta::normalizeSearch;
using orvanta::Occasion;
using orvanta::OccasionFilter;
using orvanta::OccasionList;
using orvanta::OccasionPreferenceMap;
using orvanta::OccasionSearchIndex;
using orvanta::OccasionSearchResult;
using orvanta::OccasionYearRange;

// Built on first use and then shared by the tests here. Expected hijri days are computed with this
// same converter, so they follow its month table instead of being written out as fixed dates.
const CalendarConverter& converter() {
  static const CalendarConverter instance(orvanta::HijriMonthTable::iranOfficial());
  return instance;
}

// Sets just the Persian title, which is why the fixture builds its index for the Persian language.
// The mood stays none unless a test needs the mourning or joy filter.
orvanta::OccasionRef occasion(long long id, CalendarSystem calendar, int month, int day, std::string titleFa,
                              orvanta::OccasionMood mood = orvanta::OccasionMood::none) {
  Occasion o;
  o.id = id;
  o.calendar = calendar;
  o.month = month;
  o.day = day;
  o.titleFa = std::move(titleFa);
  o.mood = mood;
  return orvanta::makeOccasion(std::move(o));
}

// Turns the day into Gregorian fields because the rule holds a calendar date, not a day number.
// With the frequency once, the event falls on exactly that day.
orvanta::Reminder onceEvent(std::string id, std::string title, IsoDay day, bool enabled = true) {
  orvanta::Reminder e;
  e.id = std::move(id);
  e.title = std::move(title);
  const auto f = IsoDates::fields(day);
  e.rule = orvanta::RecurrenceRule{orvanta::RecurrenceFrequency::once,
                                   CalendarDate(CalendarSystem::gregorian, static_cast<int>(f.year), f.month, f.day),
                                   1,
                                   {},
                                   orvanta::MissingDayPolicy::lastDayOfMonth,
                                   std::nullopt,
                                   std::nullopt};
  e.isEnabled = enabled;
  return e;
}

TEST(OccasionSearchNormalization, FoldsTheWaysAWordCanBeTyped) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // The literal "\xff" "a" is written in two parts because a hex escape takes as many hex digits
  // as follow, and "a" is one.
  const Case cases[] = {
      {" ABC  Def ", "abc def"},
      {"كتاب", "کتاب"},                  // Arabic kaf becomes keheh
      {"علي", "علی"},                    // Arabic yeh becomes farsi yeh
      {"موسى", "موسی"},                  // alef maksura too
      {"مُحَرَّم", "محرم"},                  // vowel signs are removed
      {"مناسبت\u200cها", "مناسبت ها"},    // the non-joiner compares as a space
      {" \u064E \u0650\u0651 \t", ""},   // nothing but spaces and marks
      {"a\u00A0\u2003\u3000b\u2028c", "a b c"},  // every kind of white space
      {"a \u064B b", "a b"},             // a removed mark does not leave two spaces
      {"ÉCOLE Straße", "école straße"},
      {"İ", "i\u0307"},                  // full lower case, not one code point for one
      {"\xff" "a", "\uFFFDa"},            // not UTF-8
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizeSearch(c.input), c.expected) << c.input;
}

// The probe gives one answer per request, in request order. The first text combines vowel signs, a
// non-joiner, a double space and an Arabic yeh; the second is a number, which must be refused
// rather than converted.
TEST(OccasionSearchNormalization, AnswersThroughTheProbe) {
  const auto answers = orvanta::testing::runProbe({
      nlohmann::ordered_json{{"op", "occasions.normalize"}, {"text", " مُحَرَّم\u200cها  ي "}},
      nlohmann::ordered_json{{"op", "occasions.normalize"}, {"text", 5}},
  });
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]["result"]["text"], "محرم ها ی");
  EXPECT_FALSE(answers[1]["ok"]);
}

TEST(OccasionYearRangeTest, FollowsTodaysYearInTheCalendar) {
  // This day lies in Persian year 1404, which starts on 21 March 2025, so the Persian range ends
  // in the next Gregorian year.
  const IsoDay today = IsoDates::of(2025, 5, 8);
  const auto persian = OccasionYearRange::of(converter(), CalendarSystem::persian, today);
  EXPECT_EQ(persian.first, IsoDates::of(2025, 3, 21));
  EXPECT_EQ(persian.last, IsoDates::of(2026, 3, 20));
  const auto gregorian = OccasionYearRange::of(converter(), CalendarSystem::gregorian, today);
  EXPECT_EQ(gregorian.first, IsoDates::of(2025, 1, 1));
  EXPECT_EQ(gregorian.last, IsoDates::of(2025, 12, 31));
  const auto hijri = OccasionYearRange::of(converter(), CalendarSystem::hijri, today);
  EXPECT_EQ(hijri.first, converter().toIsoDate(CalendarDate(CalendarSystem::hijri, 1446, 1, 1)).date);
  // Adding one day to the last day must give the first day of 1447. This checks the end of the
  // range without knowing whether the last month has 29 or 30 days.
  EXPECT_EQ(IsoDates::addDays(hijri.last, 1), converter().toIsoDate(CalendarDate(CalendarSystem::hijri, 1447, 1, 1)).date);
}

// The members are initialised in the order they are declared, and each builds on earlier ones:
// today gives the year, and the year and the occasions give the index. Moving index above them
// would read members that do not exist yet.
class OccasionSearchIndexTest : public ::testing::Test {
 protected:
  const IsoDay today = IsoDates::of(2025, 5, 8);  // in 1446 AH
  const OccasionYearRange year = OccasionYearRange::of(converter(), CalendarSystem::hijri, today);
  const IsoDay ashura = converter().toIsoDate(CalendarDate(CalendarSystem::hijri, 1446, 1, 10)).date;
  const OccasionList occasions{
      occasion(1, CalendarSystem::hijri, 1, 10, "عاشورای حسینی", orvanta::OccasionMood::mourning),
      occasion(2, CalendarSystem::hijri, 9, 21, "شهادت علي", orvanta::OccasionMood::mourning),
      occasion(3, CalendarSystem::gregorian, 6, 1, "مناسبت\u200cها ملی", orvanta::OccasionMood::joy),
  };
  OccasionSearchIndex index = OccasionSearchIndex::build(converter(), year, occasions, AppLanguage::persian);

  // A personal event has no occasion and appears as -1, so a comparison of ids also shows an event
  // that should not be there.
  std::vector<long long> idsOf(const std::vector<OccasionSearchResult>& results) {
    std::vector<long long> ids;
    for (const auto& r : results) ids.push_back(r.occasion ? r.occasion->id : -1);
    return ids;
  }
};

TEST_F(OccasionSearchIndexTest, ListsEveryPairOfTheYearInDayOrder) {
  // The Persian New Year of 2025 (21 March) falls in 1446 too.
  std::vector<long long> ids;
  for (const auto& pair : index.pairs()) ids.push_back(pair.occasion->id);
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(index.pairs()[0].day, ashura);
  EXPECT_EQ(ids[0], 1);
  // The comparison is a strict less-than, so two pairs on the same day pass in either order.
  EXPECT_TRUE(std::is_sorted(index.pairs().begin(), index.pairs().end(),
                             [](const auto& a, const auto& b) { return a.day < b.day; }));
}

TEST_F(OccasionSearchIndexTest, MatchesTheQueryHoweverItWasTyped) {
  const OccasionPreferenceMap none;
  struct Case {
    const char* query;
    std::vector<long long> ids;
  };
  // The titles must be folded as well as the queries: occasion 2 is stored with an Arabic yeh and
  // sought with a Farsi one. The query for occasion 1 is just the start of its first word, so a
  // part of a word is enough.
  const Case cases[] = {
      {"مناسبت ها", {3}},
      {"مناسبت\u200cها", {3}},
      {"علی", {2}},
      {"عاشورا", {1}},
      {"  ", {}},  // blank: everything below
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    const auto results = index.search(normalizeSearch(c.query), OccasionFilter::all, none, false);
    // A blank query folds to an empty string, which matches each pair of the index. The ids in
    // that row are therefore not compared.
    if (normalizeSearch(c.query).empty()) {
      EXPECT_EQ(results.size(), index.pairs().size());
    } else {
      EXPECT_EQ(idsOf(results), c.ids) << c.query;
    }
  }
}

TEST_F(OccasionSearchIndexTest, FiltersOccasionsButNotPersonalEvents) {
  // Event b is disabled and on the same day as a, so the single result expected below also shows
  // that disabled events stay out.
  index.setPersonalEvents(orvanta::MonthOccasionsRows::personalEventsByDate(
      {onceEvent("a", "نذری عاشورا", ashura), onceEvent("b", "off", ashura, false)}, converter(), year.first,
      year.last));
  const OccasionPreferenceMap none;
  // Nothing followed: no occasion, the event still shows.
  const auto followed = index.search("", OccasionFilter::followed, none, true);
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0].kind, OccasionSearchResult::Kind::personalEvent);
  EXPECT_TRUE(index.search("", OccasionFilter::followed, none, false).empty());

  // On one day the occasion comes before the event.
  const auto sameDay = index.search(normalizeSearch("عاشورا"), OccasionFilter::mourning, none, true);
  ASSERT_EQ(sameDay.size(), 2u);
  EXPECT_EQ(sameDay[0].kind, OccasionSearchResult::Kind::occasion);
  EXPECT_EQ(sameDay[1].kind, OccasionSearchResult::Kind::personalEvent);
  EXPECT_EQ(sameDay[1].day, ashura);
  EXPECT_EQ(sameDay[1].event->id, "a");

  // Occasion 2 is followed without an alert; being followed is enough for the filter.
  const auto following = OccasionPreferenceMap().with(2, {std::nullopt, true});
  EXPECT_EQ(idsOf(index.search("", OccasionFilter::followed, following, false)), std::vector<long long>{2});
  EXPECT_EQ(idsOf(index.search("", OccasionFilter::joy, none, false)), std::vector<long long>{3});
}

}  // namespace
