/*
 * Checks how per-month day offsets are read from JSON, stored, looked up and written back. Reading
 * drops bad items one by one instead of failing, while direct construction and withOffset throw on
 * values out of range. Items keep the order in which their months were first seen, which matters
 * for indexes and toJson but not for equality.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"
#include "core/calendar/hijri_month_offsets.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;

// Counts months from 1/1 as index 0, so 1446/9 gives 1446 * 12 + 9 - 13 = 17348.
int hijriIndex(int year, int month) { return year * 12 + month - 13; }

TEST(HijriMonthOffsets, ReadsTheFeedFormSkippingWhatIsNotValid) {
  const auto offsets = HijriMonthOffsets::fromJson(Json::parse(
      R"([{"year": 1446, "month": 9, "value": 1}, {"year": 1446, "month": 9, "offset": 5}, "x"])"));
  // The second item names the same month, but its offset of 5 is out of range, so it is skipped
  // and does not displace the 1.
  EXPECT_EQ(offsets.indexes(), std::vector<int>{17348});
  EXPECT_EQ(offsets.offsetFor(1446, 9), 1);

  // A null offset falls back to value, which is how month 11 gets 3. Skipped are the
  // floating-point 1.0, the year given as text, year 0, month 13, the offset -4, a year too large
  // for int, and items that are not objects.
  const auto mixed = HijriMonthOffsets::fromJson(Json::parse(R"([
      {"year": 1446, "month": 10, "offset": -2},
      {"year": 1446, "month": 11, "offset": null, "value": 3},
      {"year": 1446, "month": 12, "offset": 1.0},
      {"year": "1447", "month": 1, "offset": 1},
      {"year": 0, "month": 1, "offset": 1},
      {"year": 1447, "month": 13, "offset": 1},
      {"year": 1447, "month": 2, "offset": -4},
      {"year": 99999999999999, "month": 2, "offset": 1},
      {"year": 1446, "month": 10, "offset": 2},
      [1446, 9, 1], null])"));
  EXPECT_EQ(mixed.indexes(), (std::vector<int>{hijriIndex(1446, 10), hijriIndex(1446, 11)}));
  EXPECT_EQ(mixed.offsetFor(1446, 10), 2);  // the later item wins, in the first one's place
  EXPECT_EQ(mixed.offsetFor(1446, 11), 3);

  // A single object is not taken as a one-item list; any top level other than an array reads as
  // empty here.
  EXPECT_TRUE(HijriMonthOffsets::fromJson(Json::parse(R"({"year": 1446, "month": 9, "offset": 1})")).empty());
  EXPECT_TRUE(HijriMonthOffsets::fromJson(Json("text")).empty());
}

TEST(HijriMonthOffsets, WritesWhatItReadsInMapOrder) {
  const auto offsets = HijriMonthOffsets({HijriMonthOffset(1446, 10, -1), HijriMonthOffset(1446, 9, 2)});
  EXPECT_EQ(offsets.toJson().dump(),
            R"([{"year":1446,"month":10,"offset":-1},{"year":1446,"month":9,"offset":2}])");
  EXPECT_EQ(HijriMonthOffsets::fromJson(offsets.toJson()), offsets);
  // Equality is by content, not by order.
  EXPECT_EQ(offsets, HijriMonthOffsets({HijriMonthOffset(1446, 9, 2), HijriMonthOffset(1446, 10, -1)}));
  EXPECT_NE(offsets, offsets.withOffset(1446, 9, 1));

  const auto changed = offsets.withOffset(1447, 1, 3);
  EXPECT_EQ(changed.offsetFor(1447, 1), 3);
  EXPECT_FALSE(offsets.offsetFor(1447, 1));
  EXPECT_THROW(offsets.withOffset(1447, 1, 4), CalendarRangeError);
  EXPECT_THROW(HijriMonthOffset(1446, 0, 1), CalendarRangeError);
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

// A feed can list every month of the supported years, and list them again:
// each month keeps its first position and takes its last value.
TEST(HijriMonthOffsets, LongFeedListsKeepFirstPositionsAndLastValues) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  constexpr int kMonths = 9664 * 12;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = kMonths - 1; i >= 0; --i) {
      // The second pass overwrites the 1 of the first with 0 to -3. Months run downwards, so the
      // last month must stay at the front and index 0 at the back.
      list.push_back({{"year", i / 12 + 1}, {"month", i % 12 + 1}, {"offset", pass == 0 ? 1 : -(i % 4)}});
    }
  }
  const HijriMonthOffsets offsets = HijriMonthOffsets::fromJson(list);
  ASSERT_EQ(offsets.size(), std::size_t(kMonths));
  const std::vector<int> indexes = offsets.indexes();
  EXPECT_EQ(indexes.front(), kMonths - 1);
  EXPECT_EQ(indexes.back(), 0);
  for (int i : {0, 1, 2, 3, 17352, kMonths - 1}) {
    // For index 17352 the expected value is a stored 0, which must stay distinct from a month
    // without an offset.
    EXPECT_EQ(offsets.offsetForIndex(i), std::optional<int>(-(i % 4))) << i;
  }
}

}  // namespace
}  // namespace orvanta
