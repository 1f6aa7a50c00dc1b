/*
 * Sends a valid request, an unknown op and a non-object in one run, and checks that each gets its
 * own answer, in order, with the bad ones reported as errors.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "probe_client.h"

using nlohmann::ordered_json;

TEST(ProbeProtocol, AnswersEveryLineAndReportsBadRequests) {
  auto answers = orvanta::testing::runProbe({
      ordered_json{{"op", "ops"}},
      ordered_json{{"op", "no.such.op"}},
      ordered_json::array(),
  });
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_TRUE(answers[0]["ok"].get<bool>());
  EXPECT_TRUE(answers[0]["result"].is_array());
  EXPECT_FALSE(answers[1]["ok"].get<bool>());
  EXPECT_EQ(answers[1]["error"], "unknown op: no.such.op");
  EXPECT_FALSE(answers[2]["ok"].get<bool>());
}
