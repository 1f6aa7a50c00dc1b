/*
 * Sends one batch of JSON operations to the probe and checks the answers by position, so a new
 * request belongs at the end or the indexes below must move. It covers a year without a result,
 * Moon periods, a day's occasions, calendar bounds and a malformed occasion.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "probe_client.h"

namespace {

using nlohmann::ordered_json;

TEST(OccasionProbeOps, AnswerTheirShapes) {
  const auto answers = orvanta::testing::runProbe({
      ordered_json::parse(R"({"op":"astro.equinox","year":2025})"),
      ordered_json::parse(R"({"op":"astro.equinox","year":3001})"),
      ordered_json::parse(R"({"op":"astro.scorpio","from":"2025-04-10T00:00:00Z","to":"2025-04-20T00:00:00Z"})"),
      ordered_json::parse(R"({"op":"occasions.day","day":"2025-03-22","occasions":[
          {"id":5,"calendar":"persian","month":1,"day":1,"title":{"fa":"نوروز"},"holidayDays":4},
          {"id":6,"calendar":"gregorian","month":3,"day":22,"title":{"fa":"الف"}}]})"),
      ordered_json::parse(R"({"op":"calendar.monthBounds","system":"hijri"})"),
      ordered_json::parse(R"({"op":"occasions.day","day":"2025-03-22","occasions":[{"id":1}]})"),
  });
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0]["result"]["instant"], "2025-03-20T09:01:31.000Z");
  EXPECT_TRUE(answers[1]["result"].is_null());
  // The range is asked in UTC and answered in local time with a Persian date: 13 April 2025 is 24
  // Farvardin 1404, written 1404-01-24.
  const auto& periods = answers[2]["result"];
  ASSERT_EQ(periods.size(), 1u) << answers[2].dump();
  EXPECT_EQ(periods[0]["enter"]["local"], "2025-04-13T17:27");
  EXPECT_EQ(periods[0]["enter"]["date"], "1404-01-24");
  EXPECT_EQ(periods[0]["leave"]["local"], "2025-04-16T06:10");
  // 1 Farvardin 1404 is 21 March 2025: the 22nd is Nowruz's second day.
  EXPECT_EQ(answers[3]["result"], ordered_json::parse(R"({"occasions":[6],"continuing":[[5,2]],"holiday":true})"));
  EXPECT_EQ(answers[4]["result"]["first"], ordered_json::parse(R"({"year":1,"month":1})"));
  // An occasion with nothing but an id fails its own request and leaves the other five answers
  // intact.
  EXPECT_FALSE(answers[5]["ok"]);
}

}  // namespace
