#pragma once

// One typed value of the key-value store as a backup file carries it:
// {"t": <tag>, "v": <value>}, the tag naming the store type ("string",
// "bool", "int", "double" or "strings").

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/storage/key_value_store.h"

namespace orvanta {

class StoredValue {
 public:
  explicit StoredValue(PreferenceValue value) : value_(std::move(value)) {}

  const PreferenceValue& value() const { return value_; }
  // "string", "bool", "int", "double" or "strings".
  std::string_view tag() const;

  nlohmann::ordered_json toJson() const;
  // None unless `json` is an object with a known text "t" and a "v" of that
  // kind. An "int" takes a number's integer part (towards zero) and fails
  // outside the 64-bit range; a "double" takes any number.
  static std::optional<StoredValue> parse(const nlohmann::ordered_json& json);

  friend bool operator==(const StoredValue&, const StoredValue&) = default;

 private:
  PreferenceValue value_;
};

// Keys with their values, in the order they were collected or read.
using StoredValues = std::vector<std::pair<std::string, StoredValue>>;

}  // namespace orvanta
