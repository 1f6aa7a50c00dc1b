#pragma once
// Helpers shared by the style tests: compile and evaluate JSON, and compare
// outcomes as JSON (the error marker as {"$error": true}).
#include <string>

#include "tilevane/style/conversions.h"
#include "tilevane/style/expression_parser.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/utf16.h"

namespace tilevane::testing {

inline Json outcome(const ExprValue& v) {
  if (v.isError()) return Json{{"$error", true}};
  return valueToJson(v);
}

inline EvalContext featureContext(const Json& properties = Json::object(), double zoom = 0,
                                  const char* geometryType = "Point", const Json& id = nullptr) {
  return EvalContext(zoom, valueFromJson(properties), utf8ToUtf16(geometryType), valueFromJson(id));
}

inline ExprValue evalJson(const Json& expression, const Json& properties = Json::object(), double zoom = 0) {
  ExpressionParser parser;
  return parser.parse(expression)(featureContext(properties, zoom));
}

inline std::string str(const std::u16string& s) { return utf16ToUtf8(s); }

}  // namespace tilevane::testing
