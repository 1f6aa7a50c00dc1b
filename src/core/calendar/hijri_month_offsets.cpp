/*
 * Holds validated day corrections keyed by month index and moves them to and from JSON. The list
 * constructor, withOffset() and fromJson() each reduce their input to index and offset pairs and
 * hand them to assign(), which builds two views of the same data: _entries for output order and
 * _sorted for lookup and equality. The two must change together, so new ways of filling the object
 * should go through assign() as well.
 */
#include "core/calendar/hijri_month_offsets.h"

#include <algorithm>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "core/calendar/calendar_errors.h"

namespace orvanta {

HijriMonthOffset::HijriMonthOffset(int year, int month, int offset) : _year(year), _month(month), _offset(offset) {
  if (year < 1 || year > 9999) throw outOfRange("year", year, 1, 9999);
  if (month < 1 || month > 12) throw outOfRange("month", month, 1, 12);
  if (offset < -3 || offset > 3) throw outOfRange("offset", offset, -3, 3);
}

nlohmann::ordered_json HijriMonthOffset::toJson() const {
  return nlohmann::ordered_json{{"year", _year}, {"month", _month}, {"offset", _offset}};
}

HijriMonthOffsets::HijriMonthOffsets(const std::vector<HijriMonthOffset>& items) {
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(items.size());
  for (const auto& item : items) pairs.emplace_back(item.monthIndex(), item.offset());
  assign(pairs);
}

const HijriMonthOffsets& HijriMonthOffsets::none() {
  static const HijriMonthOffsets empty;
  return empty;
}

// The items must not be _entries itself, which is cleared first. Items (5,1), (3,0), (5,2) give
// _entries (5,2), (3,0) and _sorted (3,0), (5,2).
void HijriMonthOffsets::assign(const std::vector<std::pair<int, int>>& items) {
  _entries.clear();
  std::unordered_map<int, std::size_t> position;
  position.reserve(items.size());
  for (const auto& [index, offset] : items) {
    auto [it, added] = position.try_emplace(index, _entries.size());
    if (added) {
      _entries.emplace_back(index, offset);
    } else {
      _entries[it->second].second = offset;
    }
  }
  _sorted = _entries;
  std::sort(_sorted.begin(), _sorted.end());
}

std::optional<int> HijriMonthOffsets::offsetForIndex(int monthIndex) const {
  // The -1000 sorts below the allowed offsets -3..3, so the search lands on the month's own pair
  // if there is one.
  auto it = std::lower_bound(_sorted.begin(), _sorted.end(), std::make_pair(monthIndex, -1000));
  if (it != _sorted.end() && it->first == monthIndex) return it->second;
  return std::nullopt;
}

std::vector<int> HijriMonthOffsets::indexes() const {
  std::vector<int> result;
  result.reserve(_entries.size());
  for (const auto& [index, _] : _entries) result.push_back(index);
  return result;
}

HijriMonthOffsets HijriMonthOffsets::withOffset(int year, int month, int offset) const {
  // Building the item first applies the range checks before anything is copied. Appended last, it
  // wins over an earlier value for the month.
  const HijriMonthOffset item(year, month, offset);
  auto pairs = _entries;
  pairs.emplace_back(item.monthIndex(), item.offset());
  HijriMonthOffsets copy;
  copy.assign(pairs);
  return copy;
}

nlohmann::ordered_json HijriMonthOffsets::toJson() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& [index, offset] : _entries) {
    // Undoes year * 12 + month - 13: index 17279 gives 17279 / 12 + 1 = 1440 and 17279 % 12 + 1 =
    // 12. Years start at 1, so the index is never negative and plain division is enough.
    list.push_back(nlohmann::ordered_json{{"year", index / 12 + 1}, {"month", index % 12 + 1}, {"offset", offset}});
  }
  return list;
}

namespace {
std::optional<long long> integerAt(const nlohmann::ordered_json& object, const char* key) {
  auto it = object.find(key);
  // A number written with a fraction, such as 3.0, is not an integer here and leaves the item
  // skipped.
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}
}  // namespace

HijriMonthOffsets HijriMonthOffsets::fromJson(const nlohmann::ordered_json& json) {
  HijriMonthOffsets result;
  if (!json.is_array()) return result;
  std::vector<std::pair<int, int>> pairs;
  for (const auto& item : json) {
    if (!item.is_object()) continue;
    const auto year = integerAt(item, "year");
    const auto month = integerAt(item, "month");
    auto offsetIt = item.find("offset");
    const bool offsetMissing = offsetIt == item.end() || offsetIt->is_null();
    const auto offset = integerAt(item, offsetMissing ? "value" : "offset");
    if (!year || !month || !offset) continue;
    // The range test runs on the wide values, before the casts to int below could cut them.
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *offset < -3 || *offset > 3) continue;
    pairs.emplace_back(static_cast<int>(*year * 12 + *month - 13), static_cast<int>(*offset));
  }
  result.assign(pairs);
  return result;
}

}  // namespace orvanta
