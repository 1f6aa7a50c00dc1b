#pragma once
// The comparison rules shared by filters and expression comparisons: loose
// equality, ordering of numbers and texts, and the normalisation of values
// used as set and map keys.
#include "tilevane/style/expr_value.h"

namespace tilevane {

enum class OrderKind : std::uint8_t { Less = 0, LessEqual = 1, Greater = 2, GreaterEqual = 3 };

// Numbers by their double values (NaN equals nothing); otherwise plain value
// equality.
bool looseEquals(const ExprValue& a, const ExprValue& b) noexcept;

// Two numbers or two texts compared with `kind`; any other pair gives
// `fallback`.
ExprValue order(OrderKind kind, const ExprValue& a, const ExprValue& b, const ExprValue& fallback);
bool compareDoubles(OrderKind kind, double a, double b) noexcept;

// A finite number without a fraction becomes the equal integer (when it fits
// 64 bits), any other number a double; other values are unchanged.
ExprValue matchKey(const ExprValue& v) noexcept;

}  // namespace tilevane
