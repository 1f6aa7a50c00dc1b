#include "core/calendar/hijri_month_offsets.h"

#include <algorithm>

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
  for (const auto& item : items) set(item.monthIndex(), item.offset());
}

const HijriMonthOffsets& HijriMonthOffsets::none() {
  static const HijriMonthOffsets empty;
  return empty;
}

void HijriMonthOffsets::set(int monthIndex, int offset) {
  auto entry = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e.first == monthIndex; });
  if (entry != _entries.end()) {
    entry->second = offset;
  } else {
    _entries.emplace_back(monthIndex, offset);
  }
  auto sorted = std::lower_bound(_sorted.begin(), _sorted.end(), std::make_pair(monthIndex, -1000));
  if (sorted != _sorted.end() && sorted->first == monthIndex) {
    sorted->second = offset;
  } else {
    _sorted.insert(sorted, {monthIndex, offset});
  }
}

std::optional<int> HijriMonthOffsets::offsetForIndex(int monthIndex) const {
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
  const HijriMonthOffset item(year, month, offset);
  HijriMonthOffsets copy = *this;
  copy.set(item.monthIndex(), item.offset());
  return copy;
}

nlohmann::ordered_json HijriMonthOffsets::toJson() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& [index, offset] : _entries) {
    list.push_back(nlohmann::ordered_json{{"year", index / 12 + 1}, {"month", index % 12 + 1}, {"offset", offset}});
  }
  return list;
}

namespace {
std::optional<long long> integerAt(const nlohmann::ordered_json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<long long>();
}
}  // namespace

HijriMonthOffsets HijriMonthOffsets::fromJson(const nlohmann::ordered_json& json) {
  HijriMonthOffsets result;
  if (!json.is_array()) return result;
  for (const auto& item : json) {
    if (!item.is_object()) continue;
    const auto year = integerAt(item, "year");
    const auto month = integerAt(item, "month");
    auto offsetIt = item.find("offset");
    const bool offsetMissing = offsetIt == item.end() || offsetIt->is_null();
    const auto offset = integerAt(item, offsetMissing ? "value" : "offset");
    if (!year || !month || !offset) continue;
    if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *offset < -3 || *offset > 3) continue;
    result.set(static_cast<int>(*year * 12 + *month - 13), static_cast<int>(*offset));
  }
  return result;
}

}  // namespace orvanta
