/*
 * Checks how stored preference texts become a map of occasion follows and alerts, and how that map
 * becomes timed reminder requests. The first tests build maps from texts or with(), whose result
 * is a new map, and compare the texts written back. The fixture tests pass a fixed current
 * instant, a list of occasions and such a map to calendarAlertRequests, then check the instant,
 * payload and texts of what comes back. Computed occasions need no place in the passed list, while
 * ordinary ids do.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/prayer/zoned_times.h"
#include "core/time/time_zones.h"
#include "features/occasions/domain/calendar_alert_requests.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;

TEST(OccasionPreferenceList, ReadsBothFormsAndSkipsBadTexts) {
  const auto map = OccasionPreferenceMap::fromStoredList(
      {"12:480", "13:0:-1:-1", "0:1:-1:-1", "abc", "14:1:2", "15:1:366:480", "16:2:3:600", "-2002025:1:0:0", "0:300",
       "17:1440"});
  // The out-of-range parts differ in effect. In "15:1:366:480" the 366 days cost the entry its
  // alert but not its follow, while "17:1440" has nothing left once its minute is refused, a day's
  // last minute being 1439. A follow flag of 2 reads as false, id 0 is refused in both forms, and
  // "13:0:-1:-1" says nothing, so it gets no entry.
  std::vector<std::pair<long long, OccasionPreference>> expected = {
      {12, {OccasionAlert{1, 480}, true}},
      {15, {std::nullopt, true}},
      {16, {OccasionAlert{3, 600}, false}},
      {-2002025, {OccasionAlert{0, 0}, true}},
  };
  EXPECT_EQ(map.entries(), expected);
  // The earlier form is written in the current one.
  EXPECT_EQ(map.toStoredList().front(), "12:1:1:480");
  // A later text for an id replaces the earlier and keeps its place.
  const auto replaced = OccasionPreferenceMap::fromStoredList({"1:1:-1:-1", "2:1:-1:-1", "1:0:0:60"});
  EXPECT_EQ(replaced.toStoredList(), (std::vector<std::string>{"1:0:0:60", "2:1:-1:-1"}));
}

TEST(OccasionPreferenceList, AnEmptyPreferenceRemovesTheEntry) {
  const auto map = OccasionPreferenceMap().with(12, {std::nullopt, true}).with(13, {OccasionAlert{0, 0}, false});
  EXPECT_EQ(map.with(12, {}).toStoredList(), std::vector<std::string>{"13:0:0:0"});
  EXPECT_EQ(map.with(13, {}).toStoredList(), std::vector<std::string>{"12:1:-1:-1"});
}

class OccasionAlertRequests : public ::testing::Test {
 protected:
  // The expected instants are computed through named zones, so the zone data is loaded once before
  // the suite's first test.
  static void SetUpTestSuite() { TimeZones::load(); }

  std::vector<OccasionAlertRequest> run(Instant now, const OccasionList& occasions, const OccasionPreferenceMap& prefs,
                                        const std::string& zone = "Asia/Tehran") {
    return calendarAlertRequests(converter_, zone, AppLocalizations(AppLanguage::english), now, occasions, prefs,
                                 [](const Occasion& o) { return o.titleEn.value_or(o.titleFa); });
  }
  // Builds a yearly Gregorian occasion whose English title carries its id, so that a request can
  // be traced to it.
  static OccasionRef gregorian(long long id, int month, int day) {
    Occasion o;
    o.id = id;
    o.calendar = CalendarSystem::gregorian;
    o.month = month;
    o.day = day;
    o.titleFa = "مناسبت";
    o.titleEn = "Occasion " + std::to_string(id);
    return makeOccasion(o);
  }
  CalendarConverter converter_;
};

TEST_F(OccasionAlertRequests, RemindsDaysBeforeAtTheMinuteInTheZone) {
  const Instant now = ZonedTimes::toUtc(IsoDates::of(2025, 6, 1), 9, 0, "Asia/Tehran");
  const auto prefs = OccasionPreferenceMap().with(7, {OccasionAlert{2, 600}, false});
  const auto requests = run(now, {gregorian(7, 6, 10)}, prefs);
  ASSERT_EQ(requests.size(), 1u);
  // 600 minutes is 10:00 on the alert day, and two days before 10 June is 8 June. The payload
  // below names the day of the occasion, not the day of the alert.
  EXPECT_EQ(requests[0].at, ZonedTimes::toUtc(IsoDates::of(2025, 6, 8), 10, 0, "Asia/Tehran"));
  EXPECT_EQ(requests[0].payload, "occasion:2025-06-10");
  EXPECT_EQ(requests[0].title, "Occasion 7");
  EXPECT_EQ(requests[0].body, "Occasion reminder");
  EXPECT_EQ(requests[0].zoneId, "Asia/Tehran");
  EXPECT_EQ(requests[0].id, 0);
  // Persian body.
  const auto fa = calendarAlertRequests(converter_, "Asia/Tehran", AppLocalizations(AppLanguage::persian), now,
                                        {gregorian(7, 6, 10)}, prefs, [](const Occasion& o) { return o.titleFa; });
  EXPECT_EQ(fa.at(0).body, "یادآوری مناسبت");
}

TEST_F(OccasionAlertRequests, APassedTimeMovesToTheNextOccurrenceAndUnknownZonesUseUtc) {
  const Instant now = ZonedTimes::toUtc(IsoDates::of(2025, 6, 10), 9, 0, "Asia/Tehran");
  // An alert on the day itself at minute 0 is due at midnight, nine hours before the given now, so
  // this year's is over. In UTC now is 05:30 on the same day, which is past midnight too.
  const auto prefs = OccasionPreferenceMap().with(7, {OccasionAlert{0, 0}, false});
  const auto requests = run(now, {gregorian(7, 6, 10)}, prefs);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].payload, "occasion:2026-06-10");

  const auto utc = run(now, {gregorian(7, 6, 10)}, prefs, "Mars/Olympus");
  ASSERT_EQ(utc.size(), 1u);
  EXPECT_EQ(utc[0].at, Instant(std::chrono::sys_days(IsoDates::of(2026, 6, 10))));
}

TEST_F(OccasionAlertRequests, ComputedOccasionsAndOccasionsGoneFromTheFeed) {
  // 370 days from 15 March 2025 reach 20 March 2026.
  const Instant now = ZonedTimes::toUtc(IsoDates::of(2025, 3, 15), 0, 0, "Asia/Tehran");
  const auto scorpio = MoonInScorpioOccasions::forYear(1404).at(0);
  const auto prefs = OccasionPreferenceMap()
                         .with(scorpio->id, {OccasionAlert{0, 600}, true})
                         .with(-2002025, {OccasionAlert{0, 480}, true})
                         .with(-2002026, {OccasionAlert{0, 480}, true})
                         .with(42, {OccasionAlert{1, 480}, true});
  // The occasion list is empty, so the three results come from ids that are computed. They are
  // expected in date order although the Scorpio entry was added first.
  const auto requests = run(now, {}, prefs);
  std::vector<std::string> payloads;
  for (const auto& r : requests) payloads.push_back(r.payload);
  // New Year 2025 and 2026 each once (their own ids); the Scorpio entry on
  // 24 Farvardin 1404; id 42 is gone from the feed.
  EXPECT_EQ(payloads, (std::vector<std::string>{"occasion:2025-03-20", "occasion:2025-04-13", "occasion:2026-03-20"}));
}

TEST_F(OccasionAlertRequests, NoRemindersNoRequests) {
  // Following without an alert is a real entry in the map, yet it asks for no reminder.
  const auto prefs = OccasionPreferenceMap().with(7, {std::nullopt, true});
  EXPECT_TRUE(run(Instant{}, {gregorian(7, 1, 1)}, prefs).empty());
}

}  // namespace
}  // namespace orvanta
