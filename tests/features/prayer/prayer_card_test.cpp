// The prayer card's interval line, highlighted tile and tiles at chosen
// moments of a day with fixed times.
#include <gtest/gtest.h>

#include "core/calendar/iso_dates.h"
#include "features/prayer/application/prayer_card_facts.h"

namespace orvanta {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

Instant at(int day, int hour, int minute) {
  return Instant(IsoDates::of(2025, 1, day)) + hours(hour) + minutes(minute);
}

// Times in UTC on 2025-01-09 (today) with a tomorrow's fajr; sunset and
// midnight missing today, as at a place where they do not occur.
PrayerCardInputs inputsAt(Instant now) {
  PrayerCardInputs in;
  in.language = AppLanguage::english;
  in.placeName = "Tehran";
  in.placeZone = "UTC";
  in.now = now;
  in.today.year = 2025;
  in.today.month = 1;
  in.today.day = 9;
  in.today.times[indexOf(PrayerTime::fajr)] = at(9, 5, 30);
  in.today.times[indexOf(PrayerTime::sunrise)] = at(9, 7, 0);
  in.today.times[indexOf(PrayerTime::dhuhr)] = at(9, 12, 31);
  in.today.times[indexOf(PrayerTime::asr)] = at(9, 15, 0);
  in.today.times[indexOf(PrayerTime::maghrib)] = at(9, 17, 30);
  in.today.times[indexOf(PrayerTime::isha)] = at(9, 18, 30);
  in.timeline = {
      {at(8, 18, 30), false, PrayerTime::isha},  {at(9, 5, 30), true, PrayerTime::fajr},
      {at(9, 7, 0), true, PrayerTime::sunrise},  {at(9, 12, 31), true, PrayerTime::dhuhr},
      {at(9, 15, 0), true, PrayerTime::asr},     {at(9, 17, 30), true, PrayerTime::maghrib},
      {at(9, 18, 30), true, PrayerTime::isha},   {at(10, 5, 30), false, PrayerTime::fajr},
  };
  return in;
}

TEST(PrayerCardFacts, IntervalTextsAtChosenMoments) {
  struct Case {
    Instant now;
    const char* until;
    const char* since;
    std::optional<PrayerTime> highlighted;
  };
  const Case cases[] = {
      {at(9, 10, 0), "2:31 until Dhuhr", "3:00 since Sunrise", PrayerTime::dhuhr},
      {at(9, 12, 31) - seconds(59), "1 min until Dhuhr", "5:30 since Sunrise", PrayerTime::dhuhr},
      {at(9, 11, 31), "1:00 until Dhuhr", "4:31 since Sunrise", PrayerTime::dhuhr},
      // Exactly at a time: it is the previous one.
      {at(9, 12, 31), "2:29 until Asr (preferred time)", "0 min since Dhuhr", PrayerTime::asr},
      // After today's last time the next one is tomorrow's: no tile is lit.
      {at(9, 20, 0), "9:30 until Fajr", "1:30 since Isha (preferred time)", std::nullopt},
      // Before today's fajr the previous one is yesterday's isha.
      {at(9, 4, 0), "1:30 until Fajr", "9:30 since Isha (preferred time)", PrayerTime::fajr},
  };
  for (const Case& c : cases) {
    const PrayerCard card = PrayerCard::build(inputsAt(c.now));
    SCOPED_TRACE(c.until);
    EXPECT_EQ(card.untilText, c.until);
    EXPECT_EQ(card.sinceText, c.since);
    EXPECT_EQ(card.highlighted, c.highlighted);
    ASSERT_TRUE(card.fraction);
    EXPECT_GE(*card.fraction, 0.0);
    EXPECT_LT(*card.fraction, 1.0);
    int lit = 0;
    for (const PrayerTile& tile : card.tiles) lit += tile.next ? 1 : 0;
    EXPECT_EQ(lit, c.highlighted ? 1 : 0);
  }
}

TEST(PrayerCardFacts, WithoutAnyTimeThereIsNoIntervalAndEveryTileIsUndefined) {
  PrayerCardInputs in = inputsAt(at(9, 10, 0));
  in.timeline.clear();
  in.today.times = {};
  const PrayerCard card = PrayerCard::build(in);
  EXPECT_TRUE(card.untilText.empty() && card.sinceText.empty() && !card.fraction);
  for (const PrayerTile& tile : card.tiles) EXPECT_EQ(tile.time, "Undefined");

  // Only a next time: the until text, no since text and no bar.
  in = inputsAt(at(9, 10, 0));
  in.timeline = {{at(9, 12, 31), true, PrayerTime::dhuhr}};
  const PrayerCard onlyNext = PrayerCard::build(in);
  EXPECT_EQ(onlyNext.untilText, "2:31 until Dhuhr");
  EXPECT_TRUE(onlyNext.sinceText.empty());
  EXPECT_FALSE(onlyNext.fraction);
}

TEST(PrayerCardFacts, TilesCarryTimesMarksAndLabels) {
  PrayerCardInputs in = inputsAt(at(9, 10, 0));
  in.settings.adjustments = {{PrayerTime::asr, 2}};
  in.settings.enabledTimes = {PrayerTime::fajr, PrayerTime::sunrise, PrayerTime::dhuhr};
  const PrayerCard card = PrayerCard::build(in);
  const PrayerTile& dhuhr = card.tiles[indexOf(PrayerTime::dhuhr)];
  EXPECT_EQ(dhuhr.time, "12:31");
  EXPECT_TRUE(dhuhr.next && dhuhr.adhanOn);
  EXPECT_EQ(dhuhr.accessibleLabel, "Dhuhr\u060C 12:31");
  EXPECT_FALSE(card.tiles[indexOf(PrayerTime::sunrise)].adhanOn);  // no adhan for sunrise
  EXPECT_TRUE(card.tiles[indexOf(PrayerTime::asr)].adjusted);
  EXPECT_EQ(card.tiles[indexOf(PrayerTime::sunset)].time, "Undefined");
  EXPECT_EQ(card.title, "Prayer times · Tehran");
  EXPECT_TRUE(card.footer.starts_with("Method: ")) << card.footer;
  EXPECT_TRUE(card.footer.ends_with(" · algorithm v3")) << card.footer;

  in.language = AppLanguage::persian;
  const PrayerCard persian = PrayerCard::build(in);
  EXPECT_EQ(persian.tiles[indexOf(PrayerTime::dhuhr)].time, "۱۲:۳۱");
  EXPECT_EQ(PrayerCard::durationLabel(65, AppLanguage::persian), "۱:۰۵");
  EXPECT_EQ(PrayerCard::durationLabel(59, AppLanguage::arabic), "٥٩ دقيقة");
}

}  // namespace
}  // namespace orvanta
