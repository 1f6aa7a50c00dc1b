#pragma once
// Style JSON to values and back.
#include <nlohmann/json.hpp>

#include "tilevane/style/expr_value.h"

namespace tilevane {

using Json = nlohmann::ordered_json;

// Deepest nesting of lists and maps read from style JSON; deeper parts read
// as null so that hostile documents cannot exhaust the stack.
inline constexpr int kMaxValueDepth = 128;

// A JSON value as written: integers stay integers (an unsigned beyond the
// 64-bit signed range becomes a double), objects become maps in member order.
ExprValue valueFromJson(const Json& json, int depth = 0);

// A value as JSON: colours as [r, g, b, a] doubles, non-finite numbers as
// {"$number": "NaN" | "Infinity" | "-Infinity"}, the error marker as the
// text "evalError".
Json valueToJson(const ExprValue& value);

}  // namespace tilevane
