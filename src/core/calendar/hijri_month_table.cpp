/*
 * Keeps announced month starts grouped by region and answers exact and nearest lookups on them.
 * Each HijriMonthStart checks its own fields when built; the table constructor then groups the
 * entries, refuses repeated months, sorts each region and checks the distance between neighbours.
 * The lookups go through entriesFor() and search by bisection, so they depend on that sorting. The
 * built-in table passes through the same constructor and checks.
 */
#include "core/calendar/hijri_month_table.h"

#include <algorithm>
#include <array>

#include "core/calendar/calendar_errors.h"

namespace orvanta {

namespace {

std::string_view trimmed(std::string_view text) {
  // The set of blanks is spelled out, so the result does not depend on the locale.
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string upperRegionCode(std::string_view code) {
  std::string result(code);
  // Bytes outside a to z stay as they are, including those of multi-byte UTF-8 characters.
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// The region code is stored trimmed and upper-cased, so " ir " becomes "IR", while the source is
// only tested for being blank and keeps its surrounding spaces. The error texts quote the
// arguments as they were passed in.
HijriMonthStart::HijriMonthStart(IsoDay start, int hijriYear, int hijriMonth, std::string_view regionCode,
                                 std::string_view source)
    : _regionCode(upperRegionCode(trimmed(regionCode))),
      _hijriYear(hijriYear),
      _hijriMonth(hijriMonth),
      _start(start),
      _source(source) {
  if (_regionCode.empty()) throw CalendarArgumentError("regionCode", "must not be empty (got \"" + std::string(regionCode) + "\")");
  if (trimmed(_source).empty()) throw CalendarArgumentError("source", "must not be empty (got \"" + std::string(source) + "\")");
  if (hijriMonth < 1 || hijriMonth > 12) throw outOfRange("hijriMonth", hijriMonth, 1, 12);
  if (hijriYear < 1 || hijriYear > 9999) throw outOfRange("hijriYear", hijriYear, 1, 9999);
}

// Entries may come in any order and with regions mixed. An exception leaves no half-built table
// behind, since it ends the construction.
HijriMonthTable::HijriMonthTable(const std::vector<HijriMonthStart>& entries) {
  for (const auto& entry : entries) {
    auto region = std::find_if(_regions.begin(), _regions.end(),
                               [&](const auto& r) { return r.first == entry.regionCode(); });
    if (region == _regions.end()) {
      _regions.emplace_back(entry.regionCode(), std::vector<HijriMonthStart>{});
      // Adding a region can move the vector's storage and invalidate iterators, so the position is
      // taken again from the end.
      region = std::prev(_regions.end());
    }
    for (const auto& existing : region->second) {
      // Duplicates must be refused before the distance check, which could not tell two equal
      // months with the same start from a valid pair: 0 days for 0 months would pass.
      if (existing.monthIndex() == entry.monthIndex()) {
        throw CalendarArgumentError("entries", "Duplicate Hijri month " + std::to_string(entry.hijriYear()) + "/" +
                                                   std::to_string(entry.hijriMonth()) + " for " +
                                                   entry.regionCode() + ".");
      }
    }
    region->second.push_back(entry);
  }
  for (auto& [code, list] : _regions) {
    // Sorting has to come before the neighbour check below, and find(), findNearest() and the
    // users of entriesFor() rely on the order as well.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.monthIndex() < b.monthIndex(); });
    for (std::size_t i = 1; i < list.size(); ++i) {
      const long long months = list[i].monthIndex() - list[i - 1].monthIndex();
      const long long days = IsoDates::daysBetween(list[i - 1].start(), list[i].start());
      // Entries need not be adjacent months: a step of one month allows 29 or 30 days, a step of
      // two allows 58 to 60. The limits add up along the list, so checking neighbours covers more
      // distant pairs too.
      if (days < 29 * months || days > 30 * months) {
        throw CalendarArgumentError("entries", "Inconsistent Hijri table for " + code + ": " + std::to_string(days) +
                                                   " days for " + std::to_string(months) + " month(s).");
      }
    }
  }
}

const HijriMonthTable& HijriMonthTable::empty() {
  // Built on first use and shared for the rest of the program, so callers can hold the reference.
  static const HijriMonthTable table;
  return table;
}

const HijriMonthTable& HijriMonthTable::iranOfficial() {
  // Gregorian date of day 1 of every officially announced month. Later months
  // are not listed until they are announced; the converter extrapolates them
  // and marks them as estimated.
  struct Row {
    int hijriYear, hijriMonth, year, month, day;
  };
  // A new row has to be 29 or 30 days after the row of the month before it. The last two show the
  // pattern: 1446/12 on 2025-05-28 and 1447/1 on 2025-06-27 are 30 days apart.
  static constexpr Row kRows[] = {
      {1440, 1, 2018, 9, 11},  {1440, 2, 2018, 10, 11}, {1440, 3, 2018, 11, 9},  {1440, 4, 2018, 12, 9},
      {1440, 5, 2019, 1, 8},   {1440, 6, 2019, 2, 7},   {1440, 7, 2019, 3, 8},   {1440, 8, 2019, 4, 7},
      {1440, 9, 2019, 5, 7},   {1440, 10, 2019, 6, 5},  {1440, 11, 2019, 7, 4},  {1440, 12, 2019, 8, 3},
      {1441, 1, 2019, 9, 1},   {1441, 2, 2019, 9, 30},  {1441, 3, 2019, 10, 30}, {1441, 4, 2019, 11, 28},
      {1441, 5, 2019, 12, 28}, {1441, 6, 2020, 1, 27},  {1441, 7, 2020, 2, 25},  {1441, 8, 2020, 3, 26},
      {1441, 9, 2020, 4, 25},  {1441, 10, 2020, 5, 24}, {1441, 11, 2020, 6, 23}, {1441, 12, 2020, 7, 22},
      {1442, 1, 2020, 8, 21},  {1442, 2, 2020, 9, 19},  {1442, 3, 2020, 10, 18}, {1442, 4, 2020, 11, 17},
      {1442, 5, 2020, 12, 16}, {1442, 6, 2021, 1, 15},  {1442, 7, 2021, 2, 13},  {1442, 8, 2021, 3, 15},
      {1442, 9, 2021, 4, 14},  {1442, 10, 2021, 5, 13}, {1442, 11, 2021, 6, 12}, {1442, 12, 2021, 7, 12},
      {1443, 1, 2021, 8, 10},  {1443, 2, 2021, 9, 8},   {1443, 3, 2021, 10, 8},  {1443, 4, 2021, 11, 7},
      {1443, 5, 2021, 12, 6},  {1443, 6, 2022, 1, 4},   {1443, 7, 2022, 2, 3},   {1443, 8, 2022, 3, 4},
      {1443, 9, 2022, 4, 3},   {1443, 10, 2022, 5, 3},  {1443, 11, 2022, 6, 1},  {1443, 12, 2022, 7, 1},
      {1444, 1, 2022, 7, 30},  {1444, 2, 2022, 8, 29},  {1444, 3, 2022, 9, 28},  {1444, 4, 2022, 10, 27},
      {1444, 5, 2022, 11, 26}, {1444, 6, 2022, 12, 25}, {1444, 7, 2023, 1, 23},  {1444, 8, 2023, 2, 22},
      {1444, 9, 2023, 3, 23},  {1444, 10, 2023, 4, 22}, {1444, 11, 2023, 5, 21}, {1444, 12, 2023, 6, 20},
      {1445, 1, 2023, 7, 19},  {1445, 2, 2023, 8, 18},  {1445, 3, 2023, 9, 17},  {1445, 4, 2023, 10, 17},
      {1445, 5, 2023, 11, 15}, {1445, 6, 2023, 12, 15}, {1445, 7, 2024, 1, 13},  {1445, 8, 2024, 2, 11},
      {1445, 9, 2024, 3, 12},  {1445, 10, 2024, 4, 10}, {1445, 11, 2024, 5, 10}, {1445, 12, 2024, 6, 8},
      {1446, 1, 2024, 7, 7},   {1446, 2, 2024, 8, 6},   {1446, 3, 2024, 9, 5},   {1446, 4, 2024, 10, 5},
      {1446, 5, 2024, 11, 3},  {1446, 6, 2024, 12, 3},  {1446, 7, 2025, 1, 2},   {1446, 8, 2025, 1, 31},
      {1446, 9, 2025, 3, 2},   {1446, 10, 2025, 3, 31}, {1446, 11, 2025, 4, 29}, {1446, 12, 2025, 5, 28},
      {1447, 1, 2025, 6, 27},
  };
  // The lambda runs once, on the first call. A duplicate or inconsistent row in kRows therefore
  // shows up as an exception from that call and not at compile time.
  static const HijriMonthTable table = [] {
    std::vector<HijriMonthStart> entries;
    entries.reserve(std::size(kRows));
    for (const auto& row : kRows) {
      // Region and source come from the constructor's default arguments, which is what files these
      // rows under "IR".
      entries.emplace_back(IsoDates::of(row.year, row.month, row.day), row.hijriYear, row.hijriMonth);
    }
    return HijriMonthTable(entries);
  }();
  return table;
}

// The reference points into this table and must not outlive it. An unknown region gets a shared
// static list, so the result can be kept by reference in that case too.
const std::vector<HijriMonthStart>& HijriMonthTable::entriesFor(std::string_view regionCode) const {
  static const std::vector<HijriMonthStart> kNone;
  const std::string code = upperRegionCode(regionCode);
  for (const auto& [region, list] : _regions) {
    if (region == code) return list;
  }
  return kNone;
}

std::optional<HijriMonthStart> HijriMonthTable::find(std::string_view regionCode, int year, int month) const {
  const auto& list = entriesFor(regionCode);
  const int index = hijriMonthIndex(year, month);
  // Finds the first entry not before the month, which is the wanted one only if its index is
  // equal. The year and month are not range-checked: 1446/13 has the same index as 1447/1 and
  // finds that entry.
  auto it = std::lower_bound(list.begin(), list.end(), index,
                             [](const HijriMonthStart& e, int i) { return e.monthIndex() < i; });
  if (it != list.end() && it->monthIndex() == index) return *it;
  return std::nullopt;
}

std::optional<HijriMonthStart> HijriMonthTable::findNearest(std::string_view regionCode, int year, int month) const {
  const auto& list = entriesFor(regionCode);
  if (list.empty()) return std::nullopt;
  const int index = hijriMonthIndex(year, month);
  // Finds the first entry after the month, so the one before it is the last at or before. In the
  // built-in table 1450/1 gives 1447/1, and 1439/12, which precedes all rows, gives 1440/1.
  auto it = std::upper_bound(list.begin(), list.end(), index,
                             [](int i, const HijriMonthStart& e) { return i < e.monthIndex(); });
  if (it == list.begin()) return list.front();
  return *std::prev(it);
}

std::vector<std::string> HijriMonthTable::regions() const {
  std::vector<std::string> result;
  for (const auto& [region, _] : _regions) result.push_back(region);
  return result;
}

}  // namespace orvanta
