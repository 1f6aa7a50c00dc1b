// The differential table: expressions and filters with the answers of the
// reference package (or, for the listed departures, this system's own
// answer), so that agreement is checked without Node.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "style_test_support.h"

namespace tilevane {
namespace {

// Compares two JSON trees by recursion. Numbers may differ by a relative 1e-13 and an integer
// matches the equal float, while texts, booleans and null must be equal and arrays agree in length
// and order.
bool sameJson(const Json& expected, const Json& actual) {
  if (expected.is_number() && actual.is_number()) {
    const double a = expected.get<double>();
    const double b = actual.get<double>();
    // The plain equality comes first for zeros and equal infinities, where the difference test has
    // no use. Since the tolerance scales with the larger value, zero matches only zero: 0 against
    // 1e-20 allows just 1e-33.
    return a == b || std::fabs(a - b) <= 1e-13 * std::max(std::fabs(a), std::fabs(b));
  }
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (!sameJson(expected[i], actual[i])) return false;
    }
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    if (expected.size() != actual.size()) return false;
    auto a = expected.begin();
    auto b = actual.begin();
    // Both objects are walked in step, so their keys must also come in the same order. The size
    // check above keeps b from running past its end.
    for (; a != expected.end(); ++a, ++b) {
      if (a.key() != b.key() || !sameJson(a.value(), b.value())) return false;
    }
    return true;
  }
  return expected == actual;
}

TEST(StyleOracleFixtureTest, AgreesWithTheReferenceTable) {
  std::ifstream in(ORVANTA_FIXTURES_DIR "/style/expression_cases.json");
  ASSERT_TRUE(in) << "missing fixture";
  const Json table = Json::parse(in);
  std::vector<EvalContext> contexts;
  for (const auto& f : table["features"]) {
    contexts.emplace_back(0, valueFromJson(f["properties"]), utf8ToUtf16(f["geometryType"].get<std::string>()),
                          valueFromJson(f["id"]));
  }
  // An empty case list would let the loop below pass without checking a thing.
  ASSERT_FALSE(table["cases"].empty());
  for (const auto& c : table["cases"]) {
    ExpressionParser parser(table["globals"]);
    const auto& context = contexts.at(c["feature"].get<std::size_t>());
    Json actual;
    if (c["kind"] == "filter") {
      ExprValue v = parser.parseFilter(c["json"])(context);
      // A filter result that is no boolean, an error included, counts as false.
      actual = Json{{"value", v.isBool() && v.asBool()}};
    } else {
      ExprValue v = parser.parse(c["json"])(context);
      // Evaluation errors fold into one tag, so the table fixes that a case fails but not with
      // which text.
      actual = v.isError() ? Json{{"error", "evalError"}} : Json{{"value", valueToJson(v)}};
    }
    EXPECT_TRUE(sameJson(c["expected"], actual))
        << c["kind"] << " " << c["json"].dump() << " feature " << c["feature"] << "\n  expected "
        << c["expected"].dump() << "\n  actual   " << actual.dump();
  }
}

}  // namespace
}  // namespace tilevane
