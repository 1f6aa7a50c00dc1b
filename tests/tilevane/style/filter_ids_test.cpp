// Filter interning.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "tilevane/style/filter_ids.h"

namespace tilevane {
namespace {

using Json = nlohmann::ordered_json;

TEST(FilterIdsTest, IdsFollowTheCompactJsonText) {
  FilterIds ids;
  EXPECT_EQ(ids.intern(Json::parse(R"(["==", "a", 1])")), 0);
  EXPECT_EQ(ids.intern(Json::parse(R"([ "==",  "a", 1 ])")), 0);  // same text once compacted
  EXPECT_EQ(ids.intern(Json::parse(R"(["==", "a", 1.0])")), 1);  // 1.0 keeps its point
  EXPECT_EQ(ids.intern(nullptr), 2);                              // a layer without a filter
  EXPECT_EQ(ids.intern(Json::parse(R"({"b": 1, "a": 2})")), 3);
  EXPECT_EQ(ids.intern(Json::parse(R"({"a": 2, "b": 1})")), 4);  // member order counts
  EXPECT_EQ(*ids.source(1), R"(["==","a",1.0])");
  EXPECT_EQ(*ids.source(2), "null");
  EXPECT_EQ(ids.source(5), nullptr);
  // A second style reuses known texts and continues the numbering.
  EXPECT_EQ(ids.intern(Json::parse(R"(["==","a",1.0])")), 1);
  EXPECT_EQ(ids.intern(Json::parse(R"(["has", "x"])")), 5);
}

TEST(FilterIdsTest, UnencodableValuesGetNoId) {
  FilterIds ids;
  EXPECT_FALSE(ids.intern(Json::array({"==", "a", NAN})));
  EXPECT_FALSE(ids.intern(Json::array({"==", "a", std::string("\xff")})));
  EXPECT_EQ(ids.size(), 0u);
  EXPECT_EQ(ids.intern(Json::array()), 0);
}

}  // namespace
}  // namespace tilevane
