/*
 * Checks how CalendarConverter moves the starts of Hijri months when offsets are applied. A month
 * whose start is exactly its base start minus its wanted offset can serve as an anchor; months
 * between anchors are clamped so that lengths stay at 29 or 30 days. Fixed examples show which
 * correction gives way in a conflict, and a seeded random run then checks the same rules over the
 * whole supported range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/hijri_base_starts.h"
#include "calendar_printers.h"

namespace orvanta {
namespace {

constexpr auto kHijri = CalendarSystem::hijri;
std::int64_t dayNumber(int y, int m, int d) { return IsoDates::dayNumber(IsoDates::of(y, m, d)); }
std::int64_t startOf(const CalendarConverter& c, int y, int m) { return c.hijriMonthStartDayNumber(hijriMonthIndex(y, m)); }
// Searches the anchor list for the month's index; a month that was clamped away from its preferred
// day is absent from it.
bool isAnchor(const CalendarConverter& c, int y, int m) {
  const auto& anchors = c.shifts().anchors();
  return std::find(anchors.begin(), anchors.end(), hijriMonthIndex(y, m)) != anchors.end();
}

TEST(HijriMonthShifts, WithoutCorrectionsTheTableMonthsAreTheAnchorsAndNothingElseMoves) {
  const CalendarConverter converter;
  const auto& shifts = converter.shifts();
  EXPECT_EQ(shifts.anchors(), HijriBaseStarts(HijriMonthTable::iranOfficial(), "IR").tableIndexes());
  EXPECT_EQ(shifts.firstIndex(), hijriMonthIndex(1440, 1));
  // Seven years of twelve months plus 1447/1 make 85.
  EXPECT_EQ(shifts.size(), 85);
  for (std::int64_t i = shifts.firstIndex(); i < shifts.firstIndex() + shifts.size(); ++i) EXPECT_EQ(shifts.shiftAt(i), 0);
}

TEST(HijriMonthShifts, DefaultOffsetMovesEveryMonth) {
  const CalendarConverter plain;
  const CalendarConverter converter(HijriMonthTable::iranOfficial(), 1);
  // The list mixes months inside the table, just outside it and at both ends of the supported
  // range, since the default must reach months that have no table entry.
  for (int index : {0, hijriMonthIndex(1439, 12), hijriMonthIndex(1440, 1), hijriMonthIndex(1446, 9),
                    hijriMonthIndex(1447, 1), hijriMonthIndex(1500, 5), CalendarConverter::kLastMonthIndex}) {
    // A positive offset makes the month start earlier, hence the minus sign.
    EXPECT_EQ(converter.hijriMonthStartDayNumber(index), plain.hijriMonthStartDayNumber(index) - 1) << index;
  }
  EXPECT_EQ(converter.shifts().shiftAt(hijriMonthIndex(1446, 9)), -1);
}

TEST(HijriMonthShifts, ALaterOffsetMonthWinsAndAConflictingCorrectionIsClamped) {
  const HijriMonthOffsets offsets({HijriMonthOffset(1446, 9, 2), HijriMonthOffset(1446, 10, 0)});
  const CalendarConverter converter(HijriMonthTable::iranOfficial(), 0, offsets);
  EXPECT_TRUE(isAnchor(converter, 1446, 10));
  EXPECT_FALSE(isAnchor(converter, 1446, 9));
  EXPECT_TRUE(isAnchor(converter, 1446, 8));
  // Offset 2 asks for 28 February, but month 10 is anchored on 31 March, which would give month 9
  // 31 days. The start is clamped to 1 March, the earliest day that leaves 30, so the shift is -1
  // rather than -2.
  EXPECT_EQ(startOf(converter, 1446, 9), dayNumber(2025, 3, 1));
  EXPECT_EQ(converter.shifts().shiftAt(hijriMonthIndex(1446, 9)), -1);
  EXPECT_EQ(converter.fromIsoDate(IsoDates::of(2025, 3, 2), kHijri),
            (ConvertedDate{CalendarDate(kHijri, 1446, 9, 2), true}));
  EXPECT_EQ(converter.monthLength(kHijri, 1446, 8), (MonthLength{29, true}));
  EXPECT_EQ(converter.monthLength(kHijri, 1446, 9), (MonthLength{30, true}));
}

TEST(HijriMonthShifts, TheManualMonthHoldsAgainstTheTable) {
  const HijriMonthOffsets offsets({HijriMonthOffset(1446, 9, 3)});
  // The last argument names the month that must stay an anchor even when table months around it
  // disagree.
  const CalendarConverter converter(HijriMonthTable::iranOfficial(), 0, offsets, hijriMonthIndex(1446, 9));
  // The base start of 2 March minus 3 days.
  EXPECT_EQ(startOf(converter, 1446, 9), dayNumber(2025, 2, 27));
  // Month 8 starts on 31 January in the table, only 27 days before the forced start, so it cannot
  // stay an anchor. The conflict is spread over months 6 to 8 before it and 10 and 11 after it.
  for (auto [m, anchored] : {std::pair{5, true}, {6, false}, {7, false}, {8, false}, {10, false}, {11, false}, {12, true}}) {
    EXPECT_EQ(isAnchor(converter, 1446, m), anchored) << "1446/" << m;
  }
  // Months 9, 10 and 11 take 30 days each until the starts meet the table again at month 12.
  EXPECT_EQ(startOf(converter, 1446, 10), dayNumber(2025, 3, 29));
  EXPECT_EQ(startOf(converter, 1446, 11), dayNumber(2025, 4, 28));
  EXPECT_EQ(startOf(converter, 1446, 12), dayNumber(2025, 5, 28));
  for (int m = 4; m <= 12; ++m) {
    const int days = converter.monthLength(kHijri, 1446, m).days;
    EXPECT_TRUE(days == 29 || days == 30) << "1446/" << m << ": " << days;
  }
}

// Random corrections of every kind: wherever anchors and clamping reach,
// every month keeps 29 or 30 days, and every anchor starts exactly on its
// preferred day (base start minus the wanted offset).
TEST(HijriMonthShifts, EveryMonthHas29Or30DaysAndAnchorsKeepTheirPreferredStart) {
  // The fixed seed makes the generator give the same sequence on each run, so a failing round can
  // be repeated.
  std::mt19937 random(1446);
  const HijriBaseStarts base(HijriMonthTable::iranOfficial(), "IR");
  const int tableFirst = hijriMonthIndex(1440, 1);
  // Draws a month index from the table's span widened by spread months on both sides, so that
  // corrections also land just outside the table.
  const auto near = [&](int spread) {
    return std::uniform_int_distribution<int>(tableFirst - spread, tableFirst + 85 + spread)(random);
  };
  for (int round = 0; round < 40; ++round) {
    const int dayOffset = std::uniform_int_distribution<int>(-3, 3)(random);
    std::vector<HijriMonthOffset> items;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int k = 0; k < count; ++k) {
      // One round in four scatters its corrections over all supported months instead of near the
      // table.
      int index = round % 4 == 3 ? std::uniform_int_distribution<int>(0, CalendarConverter::kLastMonthIndex)(random)
                                 : near(24);
      items.emplace_back(index / 12 + 1, index % 12 + 1, std::uniform_int_distribution<int>(-3, 3)(random));
    }
    const HijriMonthOffsets offsets(items);
    std::optional<int> manual;
    // Even rounds have a manual month. In rounds divisible by 8 it is index 0, the edge where no
    // earlier month exists to absorb the shift.
    if (round % 2 == 0) manual = round % 8 == 0 ? 0 : near(40);
    const CalendarConverter converter(HijriMonthTable::iranOfficial(), dayOffset, offsets, manual);
    SCOPED_TRACE("round " + std::to_string(round));

    std::int64_t start = converter.hijriMonthStartDayNumber(0);
    int bad = 0;
    for (int i = 0; i < CalendarConverter::kLastMonthIndex; ++i) {
      const std::int64_t next = converter.hijriMonthStartDayNumber(i + 1);
      // The counter rises only for a bad length, and at most four are reported per round, so one
      // broken shift does not flood the output.
      if (next - start != 29 && next - start != 30 && ++bad < 5) ADD_FAILURE() << "month " << i << ": " << next - start;
      start = next;
    }
    // A month's own offset replaces the default instead of adding to it. The lookup goes through
    // offsets, so a month drawn twice is judged by the value the container kept.
    const auto preferred = [&](int i) { return base.at(i).dayNumber - offsets.offsetForIndex(i).value_or(dayOffset); };
    for (int anchor : converter.shifts().anchors()) {
      EXPECT_EQ(converter.hijriMonthStartDayNumber(anchor), preferred(anchor)) << "anchor " << anchor;
    }
    if (manual) {
      const auto& anchors = converter.shifts().anchors();
      // The manual month must be an anchor whatever the random corrections around it were.
      EXPECT_NE(std::find(anchors.begin(), anchors.end(), *manual), anchors.end());
    }
  }
}

}  // namespace
}  // namespace orvanta
