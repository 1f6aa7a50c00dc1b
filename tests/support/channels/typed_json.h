#pragma once

// Channel values written as JSON in test fixtures.
//   null, true/false, "text"      as themselves
//   5                             int32 when it fits, else int64
//   5.0                           float64
//   {"$int64": 5}, {"$float64": 5}  force the kind
//   [ ... ]                       list
//   { ... }                       map with string keys, in the written order
// Header-only so tests of the app and of the host can both use it.

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/channels/codec/encodable_value.h"

namespace orvanta::channels::testing {

inline EncodableValue fromTypedJson(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
      return {};
    case nlohmann::ordered_json::value_t::boolean:
      return EncodableValue(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned:
      return EncodableValue::integer(j.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_float:
      return EncodableValue(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
      return EncodableValue(j.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
      EncodableList list;
      for (const auto& e : j) list.push_back(fromTypedJson(e));
      return list;
    }
    case nlohmann::ordered_json::value_t::object: {
      if (j.size() == 1 && j.contains("$int64")) return EncodableValue(j["$int64"].get<std::int64_t>());
      if (j.size() == 1 && j.contains("$float64")) return EncodableValue(j["$float64"].get<double>());
      EncodableMap map;
      for (const auto& [k, v] : j.items()) map.set(EncodableValue(k), fromTypedJson(v));
      return map;
    }
    default:
      throw std::invalid_argument("unsupported JSON value in a channel fixture");
  }
}

}  // namespace orvanta::channels::testing
