/*
 * Converts between style JSON and expression values by recursing over lists and maps. Reading
 * stops at kMaxValueDepth, while writing follows a value as deep as it goes. The two directions
 * are not exact inverses: a colour is written as four numbers and reads back as a list, the error
 * marker reads back as a text, and a non-finite number as a map.
 */
#include "tilevane/style/json_value.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "tilevane/style/number_text.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

ExprValue valueFromJson(const Json& json, int depth) {
  switch (json.type()) {
    case Json::value_t::boolean: return ExprValue::boolean(json.get<bool>());
    case Json::value_t::number_integer: return ExprValue::integer(json.get<std::int64_t>());
    // The parser stores non-negative integers as unsigned, so an ordinary 5 arrives here and still
    // becomes an integer. 9223372036854775808, one past the signed maximum, becomes a double.
    case Json::value_t::number_unsigned: {
      auto u = json.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return ExprValue::integer(static_cast<std::int64_t>(u));
      }
      return ExprValue::number(static_cast<double>(u));
    }
    case Json::value_t::number_float: return ExprValue::number(json.get<double>());
    case Json::value_t::string: return ExprValue::textUtf8(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      // The outermost container has depth 0, so 128 nested levels are kept and a list at depth 128
      // becomes null. Scalars at that depth are still read.
      if (depth >= kMaxValueDepth) return ExprValue();
      ValueList items;
      items.reserve(json.size());
      for (const auto& item : json) items.push_back(valueFromJson(item, depth + 1));
      return ExprValue::list(std::move(items));
    }
    case Json::value_t::object: {
      if (depth >= kMaxValueDepth) return ExprValue();
      MapBuilder builder;
      for (const auto& [key, item] : json.items()) builder.set(utf8ToUtf16(key), valueFromJson(item, depth + 1));
      return builder.build();
    }
    default: return ExprValue();
  }
}

Json valueToJson(const ExprValue& v) {
  switch (v.kind()) {
    case ValueKind::Null: return nullptr;
    case ValueKind::Boolean: return v.asBool();
    case ValueKind::Integer: return v.asInteger();
    case ValueKind::Double: {
      double d = v.toDouble();
      if (std::isfinite(d)) return d;
      // JSON has no literal for these, and the library would serialize a bare one as null, losing
      // which it was.
      return Json{{"$number", formatNumber(d)}};
    }
    case ValueKind::Text: return utf16ToUtf8(v.asText());
    case ValueKind::List: {
      Json out = Json::array();
      for (const auto& item : v.asList()) out.push_back(valueToJson(item));
      return out;
    }
    case ValueKind::Map: {
      Json out = Json::object();
      for (const auto& [key, item] : v.asMap().entries) out[utf16ToUtf8(key)] = valueToJson(item);
      return out;
    }
    case ValueKind::Color: {
      const Color& c = v.asColor();
      return Json::array({c.r, c.g, c.b, c.a});
    }
    case ValueKind::Error: return "evalError";
  }
  return nullptr;
}

}  // namespace tilevane
