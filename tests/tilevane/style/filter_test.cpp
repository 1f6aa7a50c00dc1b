// Layer filters in both syntaxes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "style_test_support.h"

namespace tilevane {
namespace {

// Runs layer filters, in legacy and in expression syntax, through ExpressionParser::parseFilter
// and checks which features they let through. A feature is three C strings, of which properties
// and id hold JSON text, so the string id 9 is written with its own quotes and a feature without
// an id says null. passes() turns one filter and one feature into a boolean for the table test.
// The other tests ask the parser what a filter reads and give it very deep nesting.
struct Feature {
  const char* properties;
  const char* geometryType;
  const char* id;
};

// Compiles the filter with a fresh parser and evaluates it against the one feature. The result has
// to be a real boolean: ["get", "a"] with a = 1 must come out as false, not as the number 1.
bool passes(const Json& filter, const Feature& f) {
  ExpressionParser parser;
  auto compiled = parser.parseFilter(filter);
  EvalContext context(0, valueFromJson(Json::parse(f.properties)), utf8ToUtf16(f.geometryType),
                      valueFromJson(Json::parse(f.id)));
  ExprValue v = compiled(context);
  EXPECT_TRUE(v.isBool()) << filter.dump();
  // EXPECT_TRUE records a failure but does not leave the function, so the type is tested again
  // before asBool() is called.
  return v.isBool() && v.asBool();
}

TEST(FilterTest, LegacyAndExpressionFilters) {
  // filter, then the features that pass and those that do not.
  struct Case {
    const char* filter;
    std::vector<Feature> pass;
    std::vector<Feature> fail;
  };
  // No properties and no id, to show how absent values behave: ["in", "x", null] passes because
  // the missing x counts as null, while ["<", "rank", 5] does not.
  const Feature none{"{}", "Point", "null"};
  // Comparisons keep types apart: class 1 matches 1.0 but not "1", and a rank of "3" is not below
  // 5.
  const std::vector<Case> cases = {
      {R"(["==", "class", 1])", {{R"({"class": 1})", "Point", "null"}, {R"({"class": 1.0})", "Point", "null"}},
       {{R"({"class": "1"})", "Point", "null"}, none}},
      {R"(["in", "class", 1, "a"])", {{R"({"class": 1.0})", "Point", "null"}, {R"({"class": "a"})", "Point", "null"}},
       {{R"({"class": "b"})", "Point", "null"}, none}},
      {R"(["!in", "class", 1, "a"])", {{R"({"class": "b"})", "Point", "null"}, none},
       {{R"({"class": 1})", "Point", "null"}}},
      {R"(["in", "x", null])", {none}, {{R"({"x": 0})", "Point", "null"}}},
      // Two elements read as expression syntax: the text "x" compared with null.
      {R"(["==", "x"])", {}, {none, {R"({"x": null})", "Point", "null"}}},
      {R"(["<", "name", "m"])", {{R"({"name": "Z"})", "Point", "null"}}, {{R"({"name": "n"})", "Point", "null"}, none}},
      {R"(["<", "rank", 5])", {{R"({"rank": 3})", "Point", "null"}}, {{R"({"rank": "3"})", "Point", "null"}, none}},
      {R"([">=", "$id", 5])", {{"{}", "Point", "7"}}, {{"{}", "Point", "\"9\""}, none}},
      {R"(["==", "$type", "Polygon"])", {{"{}", "Polygon", "null"}}, {none}},
      {R"(["!=", "$type", "Polygon"])", {none}, {{"{}", "Polygon", "null"}}},
      {R"(["has", "$type"])", {none}, {}},
      {R"(["!has", "$type"])", {}, {none}},
      {R"(["has", "$id"])", {{"{}", "Point", "0"}}, {none}},
      {R"(["!has", "$id"])", {none}, {{"{}", "Point", "\"a\""}}},
      {R"(["has", "a"])", {{R"({"a": null})", "Point", "null"}}, {none}},
      {R"(["!has", "a"])", {none}, {{R"({"a": 1})", "Point", "null"}}},
      {R"(["all"])", {none}, {}},
      {R"(["none"])", {none}, {}},
      {R"(["any"])", {}, {none}},
      {R"(["none", ["==", "a", 1], ["has", "b"]])", {none}, {{R"({"b": 1})", "Point", "null"}}},
      {R"(["all", ["==", "a", 1], [">=", ["get", "b"], 2]])", {{R"({"a": 1, "b": 2})", "Point", "null"}},
       {{R"({"a": 1, "b": 1})", "Point", "null"}, {R"({"a": 1, "b": "x"})", "Point", "null"}}},
      {R"(["any", true, ["==", ["get", "a"], 1]])", {none}, {}},
      {R"(["any", "x"])", {none}, {}},
      {R"(["==", ["get", "a"], 1])", {{R"({"a": 1})", "Point", "null"}}, {none}},
      {R"(["get", "a"])", {{R"({"a": true})", "Point", "null"}},
       {{R"({"a": 1})", "Point", "null"}, {R"({"a": "yes"})", "Point", "null"}, none}},
      {R"(["in", ["get", "a"], ["literal", [1, 2]]])", {{R"({"a": 2.0})", "Point", "null"}}, {none}},
      {"[]", {none}, {}},
      {"{}", {none}, {}},
      {"null", {none}, {}},
      {"false", {}, {none}},
      {"5", {none}, {}},
      {R"(["==", 1, 2, 3])", {}, {none}},
  };
  for (const auto& c : cases) {
    const Json filter = Json::parse(c.filter);
    for (const auto& f : c.pass) EXPECT_TRUE(passes(filter, f)) << c.filter << " with " << f.properties;
    for (const auto& f : c.fail) EXPECT_FALSE(passes(filter, f)) << c.filter << " with " << f.properties;
  }
}

// Property names land in readKeys(), but $type adds no entry, so the three conditions leave just
// class and kind.
TEST(FilterTest, LegacyFiltersRecordTheirKeys) {
  ExpressionParser parser;
  parser.parseFilter(Json::parse(R"(["all", ["==", "class", "a"], ["in", "kind", 1], ["has", "$type"]])"));
  EXPECT_EQ(parser.readKeys(), (std::set<std::string>{"class", "kind"}));
  EXPECT_TRUE(parser.readsFeature());

  // A new parser keeps the first filter's records out of this check. $id counts as reading the
  // feature although it names no property.
  ExpressionParser id;
  id.parseFilter(Json::parse(R"(["has", "$id"])"));
  EXPECT_TRUE(id.readsFeature());
  EXPECT_TRUE(id.readKeys().empty());

  ExpressionParser type;
  type.parseFilter(Json::parse(R"(["has", "$type"])"));
  EXPECT_FALSE(type.readsFeature());
}

TEST(FilterTest, DeepLegacyNestingIsBounded) {
  Json deep = Json::array({"==", "a", 1});
  for (int i = 0; i < 1000; ++i) {
    Json next = Json::array();
    next.push_back("all");
    // Moving hands the nest built so far to the new level; copying would repeat the whole nest in
    // every round.
    next.push_back(std::move(deep));
    next.push_back(Json::array({"has", "$type"}));
    deep = std::move(next);
  }
  ExpressionParser parser;
  auto compiled = parser.parseFilter(deep);
  // Only the result type is checked, not whether the filter passes.
  EXPECT_TRUE(compiled(EvalContext()).isBool());
}

}  // namespace
}  // namespace tilevane
