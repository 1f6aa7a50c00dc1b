// The occasions file delivered with the program against the official
// calendar of solar year 1403 (March 2024 – March 2025).
#include <gtest/gtest.h>

#include <QDir>
#include <set>

#include "core/qt_app.h"
#include "core/time/time_zones.h"
#include "features/occasions/data/bundled_occasions.h"
#include "features/occasions/data/feed_json.h"
#include "features/occasions/domain/occasion_feed.h"
#include "features/occasions/domain/occasion_matcher.h"
#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

// The path is joined at compile time from the source directory macro, so the test reads the file
// in the source tree whatever the working directory is.
OccasionFeed deliveredFeed() {
  const auto document =
      BundledOccasions::read(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/occasions/occasions.json"));
  EXPECT_TRUE(document);
  return OccasionFeed::fromJson(*document, Instant{});
}

TEST(DeliveredOccasions, EveryItemIsValidWithUniqueIdsAndAllThreeTitles) {
  const auto document = BundledOccasions::read(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/occasions/occasions.json"));
  ASSERT_TRUE(document);
  // Collects the ids seen so far; insert reports false for a repeated one.
  std::set<long long> ids;
  for (const auto& item : (*document)["occasions"]) {
    const auto occasion = Occasion::tryFromJson(item);
    ASSERT_TRUE(occasion) << item.dump();
    EXPECT_TRUE(ids.insert(occasion->id).second) << occasion->id;
    EXPECT_GE(occasion->id, 1);
    // The upper limit keeps delivered ids apart from computed ones: Moon in Scorpio ids start at
    // 1000000 and those of the Persian New Year are negative.
    EXPECT_LE(occasion->id, 999999);
    EXPECT_TRUE(occasion->titleAr && occasion->titleEn && occasion->source) << occasion->id;
    EXPECT_EQ(item.find("offset"), item.end());
  }
  EXPECT_FALSE(document->contains("hijriMonthOffsets"));
}

TEST(DeliveredOccasions, TheHolidaysOfSolarYear1403MatchTheOfficialCalendar) {
  TimeZones::load();
  const OccasionFeed feed = deliveredFeed();
  const CalendarConverter converter;
  // Official holidays of 1403 (Fridays aside), as published: day of the
  // solar year written month/day.
  const std::set<std::pair<int, int>> expected = {
      {1, 1},  {1, 2},  {1, 3},  {1, 4},  {1, 12}, {1, 13}, {1, 22}, {1, 23}, {2, 15}, {3, 14}, {3, 15}, {3, 28},
      {4, 5},  {4, 25}, {4, 26}, {6, 4},  {6, 12}, {6, 14}, {6, 22}, {6, 31}, {9, 15}, {10, 25}, {11, 9}, {11, 22},
      {11, 26}, {12, 29},
  };
  std::set<std::pair<int, int>> holidays;
  const IsoDay first = converter.toIsoDate(CalendarDate(CalendarSystem::persian, 1403, 1, 1)).date;
  // 1403 is a leap year, so Esfand has a day 30 and the loop below covers all 366 days.
  const IsoDay last = converter.toIsoDate(CalendarDate(CalendarSystem::persian, 1403, 12, 30)).date;
  for (IsoDay d = first; d <= last; d = IsoDates::addDays(d, 1)) {
    // Continuing days count as well, so a holiday of several days adds each of its dates. Fridays
    // do not enter here, because the matcher looks at occasions and not at weekdays.
    if (OccasionMatcher::day(d, converter, feed.occasions).isHoliday()) {
      const CalendarDate s = converter.fromIsoDate(d, CalendarSystem::persian).date;
      holidays.insert({s.month(), s.day()});
    }
  }
  // Comparing whole sets catches a missing holiday as well as one too many.
  EXPECT_EQ(holidays, expected);
}

}  // namespace
}  // namespace orvanta
