// number-format: options, digit caps, units and the formatter cache.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "style_test_support.h"
#include "tilevane/style/number_format.h"

namespace tilevane {
namespace {

using testing::outcome;

TEST(StyleNumberFormat, ExpressionRows) {
  const Json rows = Json::parse(R"json([
    [["number-format", 1234.5, {"locale": "en"}], "1,234.5"],
    [["number-format", 1234.5678, {"locale": "en"}], "1,234.568"],
    [["number-format", 5, {"locale": "en", "unit": "kilometer-per-hour"}], "5 km/h"],
    [["number-format", 5, {"locale": "en", "unit": "meter-per-second"}], "5 m/sec"],
    [["number-format", 50, {"locale": "en", "unit": "percent"}], "50%"],
    [["number-format", 21, {"locale": "en", "unit": "celsius"}], "21\u00b0C"],
    [["number-format", 1, {"locale": "en", "unit": "day"}], "1 day"],
    [["number-format", 2, {"locale": "en", "unit": "day"}], "2 days"],
    [["number-format", 3, {"locale": "en", "unit": "parsec"}], "3 parsec"],
    [["number-format", 1.25, {"locale": "en", "currency": "USD"}], "$1.25"],
    [["number-format", 1.23456, {"locale": "en", "max-fraction-digits": 2.9}], "1.23"],
    [["number-format", 1.5, {"locale": "en", "max-fraction-digits": -3}], "2"],
    [["number-format", 2.5, {"locale": "en", "max-fraction-digits": 0}], "3"],
    [["number-format", -2.5, {"locale": "en", "max-fraction-digits": 0}], "-3"],
    [["number-format", 1.5, {"locale": "en", "min-fraction-digits": 4, "max-fraction-digits": 2}], "1.5000"],
    [["number-format", 123456789012.123456, {"locale": "en", "max-fraction-digits": 10}], "123,456,789,012.123"],
    [["number-format", 100000000000000.5, {"locale": "en", "max-fraction-digits": 5}], "100,000,000,000,001"],
    [["number-format", 1234.5, {"locale": "xx-unknown-tag-zz"}], "DEFAULT"],
    [["number-format", 1234.5, {"locale": "fa"}], "\u06f1\u066c\u06f2\u06f3\u06f4\u066b\u06f5"],
    [["number-format", "5", {}], {"$error": true}],
    [["number-format", 5, {"locale": 3}], {"$error": true}],
    [["number-format", 5, {"max-fraction-digits": "2"}], {"$error": true}],
    [["number-format", 5, {"currency": "USD", "unit": "meter"}], null],
    [["number-format", 5], null]
  ])json");
  // An unknown locale must format like no locale at all. That text is computed here because the
  // table cannot state it in advance; rows marked DEFAULT take it as their expected value.
  const std::u16string defaultText = formatNumber(1234.5, {});
  for (const auto& row : rows) {
    ExpressionParser parser;
    Json expected = row[1] == "DEFAULT" ? Json(testing::str(defaultText)) : row[1];
    EXPECT_EQ(outcome(parser.parse(row[0])(EvalContext())), expected) << row[0].dump();
  }
  // The two null rows again, this time through one parser, to check their warnings and the order
  // of these.
  ExpressionParser parser;
  parser.parse(Json::parse(R"(["number-format", 5, {"currency": "USD", "unit": "meter"}])"));
  parser.parse(Json::parse(R"(["number-format", 5])"));
  EXPECT_EQ(parser.warnings(), (std::vector<std::string>{"number-format: currency and unit exclude each other",
                                                         "number-format needs a number and options"}));
}

TEST(StyleNumberFormat, IntegerDigitsAndTheCache) {
  EXPECT_EQ(integerDigits(1000), 3);
  EXPECT_EQ(integerDigits(10000), 5);
  // A value below one still counts one integer digit, and so does NaN.
  EXPECT_EQ(integerDigits(0.5), 1);
  EXPECT_EQ(integerDigits(NAN), 1);
  // The sign is not counted. With 15 integer digits no room is left for decimals.
  EXPECT_EQ(integerDigits(-1e14), 15);
  // Distinct settings: the cache grows to 32, then the next one empties it
  // and starts it again with one formatter.
  std::size_t largest = 0;
  bool restarted = false;
  // The remainder and the quotient of 4 make 40 different pairs, more than the 32 the cache holds.
  // The minimum stays at 3 or less and the maximum starts at 4, so the two never conflict.
  for (int digits = 0; digits < 40; ++digits) {
    NumberFormatOptions options;
    options.locale = "en";
    options.currency = "EUR";
    options.minFractionDigits = digits % 4;
    options.maxFractionDigits = 4 + digits / 4;
    // Formatters from earlier calls may already be cached, so the restart is recognised by the
    // drop from 32 to 1 and not by a fixed round.
    const std::size_t before = numberFormatCacheSize();
    (void)formatNumber(1, options);
    largest = std::max(largest, numberFormatCacheSize());
    if (before == 32 && numberFormatCacheSize() == 1) restarted = true;
  }
  EXPECT_EQ(largest, 32u);
  EXPECT_TRUE(restarted);
}

}  // namespace
}  // namespace tilevane
