/*
 * Checks how zones are loaded from the shipped files, found by exact id and asked for their offset
 * and abbreviation. One form of infoAt takes an instant and gives one answer; the other takes a
 * wall-clock reading and gives a kind with a first and a second candidate. The functions of
 * TimeZones are static, so the tests share one loaded set, and only the first test calls load
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/time/time_zone.h"
#include "core/time/time_zones.h"

namespace orvanta {
namespace {

using namespace std::chrono;

TEST(TimeZonesTest, LoadsTheShippedZonesNextToTheProgram) {
  const auto count = TimeZones::load();
  EXPECT_GT(count, 500u) << "zones and links";
  EXPECT_EQ(TimeZones::load(), count) << "a second load reuses the first";
  EXPECT_EQ(std::filesystem::path(TimeZones::directory()).filename(), "zoneinfo");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TimeZones::directory()) / "Asia" / "Tehran"));
}

TEST(TimeZonesTest, FindsKnownZonesAndLinksByExactId) {
  const TimeZone& tehran = TimeZones::defaultZone();
  EXPECT_EQ(tehran.name(), "Asia/Tehran");
  // Iran has kept +03:30 all year since 2022.
  const auto info = tehran.infoAt(sys_days{year{2024} / 6 / 1});
  EXPECT_EQ(info.offset, minutes(210));
  EXPECT_EQ(info.abbreviation, "+0330");
  ASSERT_NE(TimeZones::find("Europe/London"), nullptr);
  EXPECT_EQ(TimeZones::find("UTC")->infoAt(sys_days{year{2024} / 1 / 1}).offset, seconds(0));
  // A link reads as its target.
  ASSERT_NE(TimeZones::find("Iran"), nullptr);
  // In June 2010 Iran was on summer time, an hour ahead of +03:30, so the link has to carry its
  // target's past changes and not just the present offset.
  EXPECT_EQ(TimeZones::find("Iran")->infoAt(sys_days{year{2010} / 6 / 1}).abbreviation, "+0430");
  EXPECT_EQ(TimeZones::utc().infoAt(sys_days{year{2024} / 1 / 1}).abbreviation, "UTC");
}

TEST(TimeZonesTest, UnknownIdsGiveNull) {
  // Ids match byte for byte: case, a leading space, a bare directory and any path around the id
  // each make it unknown.
  for (const char* id : {"", "Mars/Olympus_Mons", "asia/tehran", " Asia/Tehran", "../../etc/passwd", "Asia/",
                         "Asia", "zoneinfo/Asia/Tehran", "/Asia/Tehran"}) {
    EXPECT_EQ(TimeZones::find(id), nullptr) << id;
  }
}

TEST(TimeZonesTest, WallClockReadingsAroundChanges) {
  const TimeZone& newYork = *TimeZones::find("America/New_York");
  // Starting from local_days makes the sum a local time, which selects the wall-clock form of
  // infoAt.
  const auto wall = [](int y, int m, int d, int h, int min) {
    return local_days{year{y} / m / d} + hours{h} + minutes{min};
  };
  // 2:30 on 10 March 2024 was skipped; 1:30 on 3 November 2024 came twice.
  const auto gap = newYork.infoAt(wall(2024, 3, 10, 2, 30));
  EXPECT_EQ(gap.kind, LocalZoneInfo::Kind::nonexistent);
  // For both kinds, first is the side before the change and second the side after it.
  EXPECT_EQ(gap.first.abbreviation, "EST");
  EXPECT_EQ(gap.second.abbreviation, "EDT");
  const auto overlap = newYork.infoAt(wall(2024, 11, 3, 1, 30));
  EXPECT_EQ(overlap.kind, LocalZoneInfo::Kind::ambiguous);
  EXPECT_EQ(overlap.first.offset, hours(-4));
  EXPECT_EQ(overlap.second.offset, hours(-5));
  const auto plain = newYork.infoAt(wall(2024, 7, 1, 12, 0));
  EXPECT_EQ(plain.kind, LocalZoneInfo::Kind::unique);
  EXPECT_EQ(plain.first.offset, hours(-4));
  // Beyond the listed changes the file's rule takes over.
  EXPECT_EQ(newYork.infoAt(wall(2090, 7, 1, 12, 0)).first.abbreviation, "EDT");
  EXPECT_EQ(newYork.infoAt(wall(2090, 12, 1, 12, 0)).first.abbreviation, "EST");
}

}  // namespace
}  // namespace orvanta
