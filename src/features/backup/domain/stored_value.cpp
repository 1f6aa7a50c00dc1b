/*
 * Converts one typed preference value to and from its tagged JSON form. Writing takes the tag from
 * the variant's active alternative, and reading lets the tag choose which JSON kind is acceptable,
 * so the type travels with the value instead of being inferred from it.
 */
#include "features/backup/domain/stored_value.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// The integer part of a JSON number, or none outside the 64-bit range.
std::optional<std::int64_t> integerPart(const Json& v) {
  // Tested before the signed case because is_number_integer() is also true for unsigned values,
  // and 2^63 would then wrap to a negative number.
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return std::int64_t(n);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  // -2.7 becomes -2, and 1e3, which the parser holds as a double, becomes 1000.
  const double d = std::trunc(v.get<double>());
  // 2^63 is exactly representable; every double below it and at or above
  // -2^63 converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  // The negated range test also refuses NaN, which fails both comparisons and must not reach the
  // cast.
  if (!(d >= -kLimit && d < kLimit)) return std::nullopt;
  return std::int64_t(d);
}

}  // namespace

std::string_view StoredValue::tag() const {
  // The case numbers follow the order of the alternatives in PreferenceValue; reordering that
  // variant would change the tags written to files.
  switch (value_.index()) {
    case 0: return "string";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "double";
    default: return "strings";
  }
}

Json StoredValue::toJson() const {
  Json json = Json::object();
  json["t"] = std::string(tag());
  json["v"] = std::visit([](const auto& v) { return Json(v); }, value_);
  return json;
}

std::optional<StoredValue> StoredValue::parse(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto tagIt = json.find("t");
  const auto valueIt = json.find("v");
  if (tagIt == json.end() || !tagIt->is_string() || valueIt == json.end()) return std::nullopt;
  const std::string& tag = tagIt->get_ref<const std::string&>();
  const Json& v = *valueIt;
  if (tag == "string") {
    if (!v.is_string()) return std::nullopt;
    return StoredValue(v.get<std::string>());
  }
  if (tag == "bool") {
    if (!v.is_boolean()) return std::nullopt;
    return StoredValue(v.get<bool>());
  }
  if (tag == "int") {
    if (!v.is_number()) return std::nullopt;
    const auto n = integerPart(v);
    if (!n) return std::nullopt;
    return StoredValue(*n);
  }
  if (tag == "double") {
    if (!v.is_number()) return std::nullopt;
    // A whole number such as 3 is accepted and becomes 3.0.
    return StoredValue(v.get<double>());
  }
  if (tag == "strings") {
    if (!v.is_array()) return std::nullopt;
    std::vector<std::string> list;
    list.reserve(v.size());
    for (const auto& item : v) {
      // One element that is not text refuses the whole list rather than shortening it.
      if (!item.is_string()) return std::nullopt;
      list.push_back(item.get<std::string>());
    }
    return StoredValue(std::move(list));
  }
  return std::nullopt;
}

}  // namespace orvanta
