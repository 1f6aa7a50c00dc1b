// The shipped zone files read by our reader against two other readers of
// the system's zone database: the date library over /usr/share/zoneinfo for
// every change from 1970 to 2037, and the C library (given the shipped file)
// for the years after the last listed change, where the file's rule holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <date/tz.h>

#include "core/time/time_zone.h"
#include "core/time/time_zones.h"

namespace orvanta {
namespace {

using namespace std::chrono;

const sys_seconds kFrom = sys_days{year{1970} / 1 / 1};
const sys_seconds kUntil = sys_days{year{2038} / 1 / 1};

// The first disagreement at `instant`, or nothing.
std::string compareAt(const TimeZone& ours, const date::time_zone& system, sys_seconds instant) {
  const ZoneInfo mine = ours.infoAt(instant);
  const date::sys_info theirs = system.get_info(date::sys_seconds{instant.time_since_epoch()});
  if (mine.offset == theirs.offset && mine.abbreviation == theirs.abbrev) return {};
  return date::format("%F %T", date::sys_seconds{instant.time_since_epoch()}) + ": ours " +
         std::to_string(mine.offset.count()) + " " + mine.abbreviation + ", system " +
         std::to_string(theirs.offset.count()) + " " + theirs.abbrev;
}

TEST(TimeZoneFiles, MatchTheSystemDatabaseAtEveryChangeFrom1970To2037) {
  const auto ids = TimeZones::ids();
  ASSERT_GT(ids.size(), 500u);
  std::size_t changes = 0;
  for (const std::string& id : ids) {
    const TimeZone& ours = *TimeZones::find(id);
    const date::time_zone* system = nullptr;
    try {
      system = date::locate_zone(id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << id << " is not in the system database: " << e.what();
      continue;
    }
    std::string mismatch = compareAt(ours, *system, kFrom);
    // Each change the system knows, and the second before it.
    for (sys_seconds t = kFrom; mismatch.empty() && t < kUntil;) {
      const auto info = system->get_info(date::sys_seconds{t.time_since_epoch()});
      t = sys_seconds{info.end.time_since_epoch()};
      if (t >= kUntil) break;
      ++changes;
      mismatch = compareAt(ours, *system, t);
      if (mismatch.empty()) mismatch = compareAt(ours, *system, t - seconds{1});
    }
    // Each change we know.
    for (sys_seconds t = kFrom; mismatch.empty() && t < kUntil;) {
      t = ours.infoAt(t).end;
      if (t >= kUntil) break;
      mismatch = compareAt(ours, *system, t);
    }
    EXPECT_EQ(mismatch, "") << id;
  }
  EXPECT_GT(changes, 25000u);
}

// The C library reads the same file; beyond 2037 both follow the rule at its
// end.
TEST(TimeZoneFiles, FollowTheirClosingRuleLikeTheCLibrary) {
  const char* saved = std::getenv("TZ");
  const std::string savedTz = saved ? saved : "";
  for (const std::string& id : TimeZones::ids()) {
    const TimeZone& ours = *TimeZones::find(id);
    const std::string path = TimeZones::directory() + "/" + id;
    setenv("TZ", (":" + path).c_str(), 1);
    tzset();
    std::string mismatch;
    // Every five days and a few hours over 2038-2060, which meets each
    // change of a yearly rule within a few days.
    for (sys_seconds t = sys_days{year{2038} / 1 / 1}; mismatch.empty() && t < sys_days{year{2060} / 1 / 1};
         t += hours{5 * 24 + 7}) {
      const std::time_t at = t.time_since_epoch().count();
      std::tm local{};
      localtime_r(&at, &local);
      const ZoneInfo mine = ours.infoAt(t);
      if (mine.offset.count() != local.tm_gmtoff || mine.abbreviation != local.tm_zone) {
        mismatch = date::format("%F %T", date::sys_seconds{t.time_since_epoch()}) + ": ours " +
                   std::to_string(mine.offset.count()) + " " + mine.abbreviation + ", C library " +
                   std::to_string(local.tm_gmtoff) + " " + local.tm_zone;
      }
    }
    EXPECT_EQ(mismatch, "") << id;
  }
  if (saved) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace orvanta
