#pragma once
// Officially announced lunar month starts, per region. Outside the table the
// converter extrapolates with the tabular calendar.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/calendar/iso_dates.h"

namespace orvanta {

// The month index of a lunar month: year * 12 + month - 13 (1/1 is 0); index
// order is chronological order.
constexpr int hijriMonthIndex(int year, int month) { return year * 12 + month - 13; }

// The page of the authority that announces the official month starts.
inline constexpr std::string_view kOfficialHijriSource = "https://calendar.ut.ac.ir/";

// One official month start.
class HijriMonthStart {
 public:
  // `start` is reduced to its ISO day. Throws CalendarArgumentError naming
  // "regionCode" or "source" when blank, then CalendarRangeError naming
  // "hijriMonth" (1..12) or "hijriYear" (1..9999).
  HijriMonthStart(IsoDay start, int hijriYear, int hijriMonth, std::string_view regionCode = "IR",
                  std::string_view source = kOfficialHijriSource);

  const std::string& regionCode() const { return _regionCode; }
  int hijriYear() const { return _hijriYear; }
  int hijriMonth() const { return _hijriMonth; }
  int monthIndex() const { return hijriMonthIndex(_hijriYear, _hijriMonth); }
  IsoDay start() const { return _start; }
  const std::string& source() const { return _source; }

  friend bool operator==(const HijriMonthStart&, const HijriMonthStart&) = default;

 private:
  std::string _regionCode;
  int _hijriYear;
  int _hijriMonth;
  IsoDay _start;
  std::string _source;
};

class HijriMonthTable {
 public:
  // Throws CalendarArgumentError for a month given twice in a region
  // ("Duplicate Hijri month 1440/3 for IR.") and for neighbouring entries that
  // 29- and 30-day months cannot join ("Inconsistent Hijri table for IR: 62
  // days for 2 month(s).").
  explicit HijriMonthTable(const std::vector<HijriMonthStart>& entries = {});

  static const HijriMonthTable& empty();
  // The built-in official table of region "IR".
  static const HijriMonthTable& iranOfficial();

  // The region's entries in month-index order; the code is upper-cased (not
  // trimmed) before the lookup. Empty for an unknown region.
  const std::vector<HijriMonthStart>& entriesFor(std::string_view regionCode) const;
  std::optional<HijriMonthStart> find(std::string_view regionCode, int year, int month) const;
  // The last entry at or before the month, or the first entry for a month
  // before all of them; nothing when the region has no entries.
  std::optional<HijriMonthStart> findNearest(std::string_view regionCode, int year, int month) const;

  // Regions in the order in which they first appeared.
  std::vector<std::string> regions() const;

  friend bool operator==(const HijriMonthTable&, const HijriMonthTable&) = default;

 private:
  std::vector<std::pair<std::string, std::vector<HijriMonthStart>>> _regions;
};

// Upper-cases ASCII letters.
std::string upperRegionCode(std::string_view code);

}  // namespace orvanta
