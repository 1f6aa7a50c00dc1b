#pragma once
// Internal: reading numbers out of JSON values that may hold anything.
#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace orvanta::json_numbers {

// The value as a double when it is a finite number (integers included).
inline std::optional<double> finite(const nlohmann::ordered_json& value) {
  if (!value.is_number()) return std::nullopt;
  const double x = value.get<double>();
  if (!std::isfinite(x)) return std::nullopt;
  return x;
}

// A finite number clamped to lo..hi; anything else gives `fallback`.
inline double clamped(const nlohmann::ordered_json& value, double lo, double hi, double fallback) {
  const auto x = finite(value);
  return x ? std::clamp(*x, lo, hi) : fallback;
}

// The member of an object, or null when absent (or when `object` is not one).
inline const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, const char* key) {
  static const nlohmann::ordered_json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

// Switches stored by older versions: on unless the boolean false, and on
// only for the boolean true.
inline bool onUnlessFalse(const nlohmann::ordered_json& value) { return !(value.is_boolean() && !value.get<bool>()); }
inline bool onlyIfTrue(const nlohmann::ordered_json& value) { return value.is_boolean() && value.get<bool>(); }

}  // namespace orvanta::json_numbers
