#include <string>

#include <gtest/gtest.h>

#include "core/json/json_nesting.h"

namespace orvanta {
namespace {

TEST(JsonNesting, CountsBracketsOutsideStringsOnly) {
  struct Case {
    std::string text;
    int maxDepth;
    bool within;
  };
  const Case cases[] = {
      {"", 0, true},
      {"1", 0, true},
      {"[]", 0, false},
      {"[]", 1, true},
      {R"({"a": [{"b": []}]})", 3, false},
      {R"({"a": [{"b": []}]})", 4, true},
      {R"(["[[[[", "{{{{"])", 1, true},          // brackets in strings
      {R"(["\"[[[[", "\\", [1]])", 2, true},     // escaped quote and backslash
      {R"(["\"", [[1]]])", 2, false},            // the string ends after \"
      {"[[]][[]][[]]", 2, true},                 // siblings do not add up
      {std::string(100000, '['), 64, false},     // unclosed, deep
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jsonNestingWithin(c.text, c.maxDepth), c.within) << c.text.substr(0, 40) << " at " << c.maxDepth;
  }
}

}  // namespace
}  // namespace orvanta
