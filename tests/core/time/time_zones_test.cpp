#include <gtest/gtest.h>

#include <date/tz.h>

#include "core/time/time_zones.h"

namespace orvanta {
namespace {

using namespace std::chrono;

TEST(TimeZonesTest, LoadsTheWholeDatabase) {
  const auto count = TimeZones::load();
  EXPECT_GT(count, 300u);
  EXPECT_EQ(TimeZones::load(), count) << "a second load reuses the first";
}

TEST(TimeZonesTest, FindsKnownZonesByExactId) {
  TimeZones::load();
  const date::time_zone& tehran = TimeZones::defaultZone();
  EXPECT_EQ(tehran.name(), "Asia/Tehran");
  // Iran has kept +03:30 all year since 2022.
  const auto info = tehran.get_info(sys_days{year{2024} / 6 / 1});
  EXPECT_EQ(info.offset, minutes(210));
  ASSERT_NE(TimeZones::find("Europe/London"), nullptr);
  EXPECT_EQ(TimeZones::find("UTC")->get_info(sys_days{year{2024} / 1 / 1}).offset, seconds(0));
}

TEST(TimeZonesTest, UnknownIdsGiveNull) {
  for (const char* id : {"", "Mars/Olympus_Mons", "asia/tehran", " Asia/Tehran", "../../etc/passwd", "Asia/"}) {
    EXPECT_EQ(TimeZones::find(id), nullptr) << id;
  }
}

}  // namespace
}  // namespace orvanta
