/*
 * Sends six JSON requests to the probe in one batch and checks the answers by position: the first
 * two must succeed, the other four must be refused.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "probe_client.h"

using nlohmann::ordered_json;

TEST(PrayerProbeOps, ComputeAndRoundShapes) {
  const auto answers = orvanta::testing::runProbe({
      ordered_json::parse(R"({"op":"prayer.compute","date":"2024-06-21","lat":78.2,"lon":15.6,"method":"mwl",
                              "asr":"fixedAfterDhuhr","adjustments":{"dhuhr":2},"shift":60,"ramadan":true})"),
      ordered_json::parse(R"({"op":"prayer.round","time":"maghrib","instant":"2024-03-20T18:00:00.000001Z"})"),
      ordered_json::parse(R"({"op":"prayer.compute","date":"2024-02-30","lat":0,"lon":0})"),
      ordered_json::parse(R"({"op":"prayer.compute","date":"2024-01-01","lat":0,"lon":0,"asr":"hanafi"})"),
      ordered_json::parse(R"({"op":"prayer.round","time":"noon","instant":"2024-03-20T18:00:00Z"})"),
      ordered_json::parse(R"({"op":"prayer.round","time":"fajr","instant":"yesterday"})"),
  });
  ASSERT_EQ(answers.size(), 6u);
  ASSERT_TRUE(answers[0]["ok"]) << answers[0].dump();
  const auto& times = answers[0]["result"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : times.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"fajr", "sunrise", "dhuhr", "asr", "sunset", "maghrib", "isha", "midnight"}));
  // At 78.2° N on the June solstice the sun does not set, so sunrise and the midnight derived from
  // the night are null, yet their keys must still be present.
  EXPECT_TRUE(times["sunrise"].is_null());
  EXPECT_TRUE(times["midnight"].is_null());
  const std::string dhuhr = times["dhuhr"];
  EXPECT_EQ(dhuhr.size(), std::string("2024-06-21T11:41:54.927652Z").size());
  EXPECT_EQ(dhuhr.back(), 'Z');
  // One microsecond past 18:00 is enough to push maghrib up to 18:01.
  EXPECT_EQ(answers[1]["result"], "2024-03-20T18:01:00.000000Z");
  // These four carry an impossible date, an unknown asr name, an unknown time name and an
  // unreadable instant.
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(answers[i]["ok"]) << answers[i].dump();
}
