// The committed table of tools/oracles/weather_oracle.js (toFixed,
// Intl.NumberFormat "0.#", UTC date roll-over); regenerate it with
// `node weather_oracle.js fixtures`.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "features/weather/domain/fixed_point.h"
#include "features/weather/domain/iso_timestamp.h"

namespace orvanta::weather {
namespace {

nlohmann::json table() {
  std::ifstream file(ORVANTA_FIXTURES_DIR "/weather/oracle_cases.json");
  return nlohmann::json::parse(file);
}

// Each table's size is pinned: a table that lost its rows (or a loop that
// stopped reading them) must not pass with fewer cases.
TEST(WeatherOracleFixtures, ToFixedMatchesForEveryCoordinate) {
  const auto cases = table()["fixed"];
  ASSERT_EQ(cases.size(), 1875u);
  for (const auto& c : cases) {
    EXPECT_EQ(toFixed(c[0].get<double>(), c[1].get<int>()), c[2].get<std::string>()) << c.dump();
  }
}

TEST(WeatherOracleFixtures, OneDecimalMatchesTheLocaleFormat) {
  const auto cases = table()["decimal"];
  ASSERT_EQ(cases.size(), 414u);
  for (const auto& c : cases) {
    EXPECT_EQ(formatShortestRounded(c[0].get<double>(), 1), c[1].get<std::string>()) << c.dump();
  }
}

TEST(WeatherOracleFixtures, DailyDatesRollOverLikeUtcDates) {
  const auto cases = table()["rolled"];
  ASSERT_EQ(cases.size(), 313u);
  for (const auto& c : cases) {
    const auto date = rolledUtcMidnight(c[0].get<long long>(), c[1].get<long long>(), c[2].get<long long>());
    if (c[3].is_null()) {
      EXPECT_FALSE(date) << c.dump();
      continue;
    }
    const std::string expected = c[3].get<std::string>();
    ASSERT_TRUE(date) << c.dump();
    // Years beyond four digits are written with a sign there; compare days.
    if (expected[0] == '+' || expected[0] == '-') {
      const auto days = std::chrono::floor<std::chrono::days>(*date).time_since_epoch().count();
      EXPECT_TRUE(days == 100'000'000 || days == -100'000'000) << c.dump();
      continue;
    }
    EXPECT_EQ(formatIsoInstant(*date), expected) << c.dump();
  }
}

}  // namespace
}  // namespace orvanta::weather
