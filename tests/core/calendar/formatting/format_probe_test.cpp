/*
 * Sends one batch of date and time formatting requests through testing::runProbe and compares the
 * replies by position. The first five must give exact text in Persian, English or Arabic, covering
 * full dates, a month title, a month range and a clock time. The last three each spoil one field
 * and must come back with ok set to false.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "probe_client.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;

TEST(FormatProbe, FormatsDaysInEachLanguageAndRejectsBadRequests) {
  const std::vector<Json> requests = {
      {{"op", "format.date"}, {"language", "fa"}, {"system", "persian"}, {"iso", "2024-03-24"}, {"pattern", "full"}},
      {{"op", "format.date"}, {"language", "en"}, {"system", "hijri"}, {"iso", "2025-03-10"}, {"pattern", "monthTitle"}},
      {{"op", "format.date"}, {"language", "ar"}, {"system", "gregorian"}, {"iso", "2024-03-24"},
       {"pattern", "full"}, {"includeYear", false}},
      {{"op", "format.date"}, {"language", "en"}, {"system", "persian"}, {"iso", "2024-03-24"},
       {"isoLast", "2024-05-01"}, {"pattern", "monthRange"}},
      {{"op", "format.date"}, {"language", "fa"}, {"pattern", "time"}, {"hour", 7}, {"minute", 5}},
      {{"op", "format.date"}, {"language", "de"}, {"system", "persian"}, {"iso", "2024-03-24"}, {"pattern", "full"}},
      {{"op", "format.date"}, {"language", "en"}, {"system", "persian"}, {"iso", "March"}, {"pattern", "full"}},
      {{"op", "format.date"}, {"language", "en"}, {"system", "persian"}, {"iso", "2024-03-24"}, {"pattern", "x"}},
  };
  const auto answers = testing::runProbe(requests);
  // Stops the test on a short reply list, because the fixed indexes below would read past its end.
  ASSERT_EQ(answers.size(), requests.size());
  EXPECT_EQ(answers[0].at("result"), "یکشنبه ۵ فروردین ۱۴۰۳");
  EXPECT_EQ(answers[1].at("result"), "Ramadan (month ٩)");
  EXPECT_EQ(answers[2].at("result"), "الأحد 24 مارس");
  EXPECT_EQ(answers[3].at("result"), "Farvardin \u2013 Ordibehesht ۱۴۰۳");
  EXPECT_EQ(answers[4].at("result"), "۰۷:۰۵");
  // Requests 5 to 7 fail on the language de, the date March and the pattern x, in that order.
  for (std::size_t i = 5; i < answers.size(); ++i) {
    EXPECT_FALSE(answers[i].at("ok").get<bool>()) << answers[i].dump();
  }
}

}  // namespace
}  // namespace orvanta
