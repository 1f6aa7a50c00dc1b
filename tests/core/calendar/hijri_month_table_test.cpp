/*
 * Checks the table of announced Hijri month starts, from the single entry up to lookups by region.
 * Entries validate and normalise their own fields; the table then groups them by region, sorts
 * them by month and refuses duplicates or day counts that 29- and 30-day months cannot fill.
 * Lookups are either exact, with no result on a miss, or nearest, which settles on an entry of the
 * same region.
 */
#include <gtest/gtest.h>

#include "core/calendar/calendar_errors.h"
#include "core/calendar/hijri_month_table.h"

namespace orvanta {
namespace {

TEST(HijriMonthTable, OfficialTableLookups) {
  const auto& table = HijriMonthTable::iranOfficial();
  const auto& entries = table.entriesFor("IR");
  ASSERT_EQ(entries.size(), 85u);  // 1440/1 .. 1447/1, the announced months
  EXPECT_EQ(entries.front().monthIndex(), hijriMonthIndex(1440, 1));
  EXPECT_EQ(entries.back().monthIndex(), hijriMonthIndex(1447, 1));
  EXPECT_EQ(entries.front().source(), kOfficialHijriSource);

  // The lower-case code finds the entries stored under IR.
  const auto ramadan = table.find("ir", 1446, 9);
  ASSERT_TRUE(ramadan);
  EXPECT_EQ(ramadan->start(), IsoDates::of(2025, 3, 2));
  EXPECT_FALSE(table.find("IR", 1447, 2));
  EXPECT_FALSE(table.find("SA", 1446, 9));
  EXPECT_TRUE(table.entriesFor("sa").empty());

  // A month before the table gives its first entry, and one after it gives the last. An unknown
  // region still gives nothing, because nearness does not cross regions.
  EXPECT_EQ(table.findNearest("IR", 1439, 5)->start(), IsoDates::of(2018, 9, 11));
  EXPECT_EQ(table.findNearest("IR", 1452, 1)->monthIndex(), hijriMonthIndex(1447, 1));
  EXPECT_EQ(table.findNearest("IR", 1446, 9)->start(), IsoDates::of(2025, 3, 2));
  EXPECT_FALSE(table.findNearest("SA", 1446, 9));
  EXPECT_FALSE(HijriMonthTable::empty().findNearest("IR", 1446, 9));
}

TEST(HijriMonthTable, AcceptsGapsThatMonthsCanFillAndRejectsTheRest) {
  // From 11 September to 9 November is 59 days for two months, inside the possible 58 to 60, so
  // the absent 1440/2 is allowed.
  const HijriMonthTable gap({HijriMonthStart(IsoDates::of(2018, 9, 11), 1440, 1), HijriMonthStart(IsoDates::of(2018, 11, 9), 1440, 3)});
  EXPECT_EQ(gap.entriesFor("IR").size(), 2u);

  struct Case {
    std::vector<HijriMonthStart> entries;
    std::string message;
  };
  // The first case leaves 62 days for two months, over the limit of 60. The second lists months
  // out of order and writes the region as "ir ", which still counts as IR and so repeats 1440/2.
  // The third leaves 27 days, under the minimum of 29.
  const std::vector<Case> cases = {
      {{HijriMonthStart(IsoDates::of(2018, 9, 11), 1440, 1), HijriMonthStart(IsoDates::of(2018, 11, 12), 1440, 3)},
       "Inconsistent Hijri table for IR: 62 days for 2 month(s)."},
      {{HijriMonthStart(IsoDates::of(2018, 10, 11), 1440, 2), HijriMonthStart(IsoDates::of(2018, 9, 11), 1440, 1),
        HijriMonthStart(IsoDates::of(2018, 10, 8), 1440, 2, "ir ")},
       "Duplicate Hijri month 1440/2 for IR."},
      {{HijriMonthStart(IsoDates::of(2018, 9, 11), 1440, 1), HijriMonthStart(IsoDates::of(2018, 10, 8), 1440, 2)},
       "Inconsistent Hijri table for IR: 27 days for 1 month(s)."},
  };
  for (const auto& c : cases) {
    try {
      HijriMonthTable table(c.entries);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const CalendarArgumentError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(HijriMonthTable, KeepsRegionsApartAndInFirstSeenOrder) {
  // SA comes first because it was seen first, although its months arrive out of order. Both
  // regions hold 1446/9 with different days, so a mixed-up lookup would show.
  const HijriMonthTable table({HijriMonthStart(IsoDates::of(2025, 3, 1), 1446, 9, "sa"),
                               HijriMonthStart(IsoDates::of(2025, 3, 2), 1446, 9, " IR "),
                               HijriMonthStart(IsoDates::of(2025, 1, 31), 1446, 8, "SA")});
  EXPECT_EQ(table.regions(), (std::vector<std::string>{"SA", "IR"}));
  ASSERT_EQ(table.entriesFor("SA").size(), 2u);
  EXPECT_EQ(table.entriesFor("SA")[0].hijriMonth(), 8);  // sorted by month
  EXPECT_EQ(table.find("IR", 1446, 9)->start(), IsoDates::of(2025, 3, 2));
}

TEST(HijriMonthStart, ValidatesInOrder) {
  // Runs make and returns the argument name carried by either error type, or an empty string when
  // nothing was thrown.
  const auto argumentOf = [](auto&& make) -> std::string {
    try {
      make();
    } catch (const CalendarArgumentError& e) {
      return e.argument();
    } catch (const CalendarRangeError& e) {
      return e.argument();
    }
    return "";
  };
  // These calls are wrong in several fields at once, so the name reported shows which check runs
  // first: a blank region or source comes before the month, and the month before the year.
  EXPECT_EQ(argumentOf([] { HijriMonthStart(IsoDates::of(2025, 3, 2), 0, 13, "  "); }), "regionCode");
  EXPECT_EQ(argumentOf([] { HijriMonthStart(IsoDates::of(2025, 3, 2), 0, 13, "IR", " "); }), "source");
  EXPECT_EQ(argumentOf([] { HijriMonthStart(IsoDates::of(2025, 3, 2), 0, 13); }), "hijriMonth");
  EXPECT_EQ(argumentOf([] { HijriMonthStart(IsoDates::of(2025, 3, 2), 10000, 12); }), "hijriYear");
  EXPECT_EQ(HijriMonthStart(IsoDates::of(2025, 3, 2), 1446, 9, " ir\t").regionCode(), "IR");
}

}  // namespace
}  // namespace orvanta
