/*
 * Decides equality, order and key form for expression values. Numbers meet as doubles whether
 * stored as integer or double, texts compare by code units, and matchKey brings whole doubles to
 * integer form so that both spellings of a number give one key.
 */
#include "tilevane/style/value_rules.h"

#include <cmath>

#include "tilevane/style/number_text.h"

namespace tilevane {

bool looseEquals(const ExprValue& a, const ExprValue& b) noexcept {
  // Integer 1 equals double 1.0 here.
  if (a.isNumber() && b.isNumber()) return a.toDouble() == b.toDouble();
  return a == b;
}

// With NaN on either side all four kinds give false.
bool compareDoubles(OrderKind kind, double a, double b) noexcept {
  switch (kind) {
    case OrderKind::Less: return a < b;
    case OrderKind::LessEqual: return a <= b;
    case OrderKind::Greater: return a > b;
    default: return a >= b;
  }
}

ExprValue order(OrderKind kind, const ExprValue& a, const ExprValue& b, const ExprValue& fallback) {
  if (a.isNumber() && b.isNumber()) return ExprValue::boolean(compareDoubles(kind, a.toDouble(), b.toDouble()));
  // By code units U+1F600 sorts before U+FF01, because its first unit is D83D.
  if (a.isText() && b.isText()) {
    // std::u16string compares by UTF-16 code units, a proper prefix first.
    int c = a.asText().compare(b.asText());
    bool r = false;
    switch (kind) {
      case OrderKind::Less: r = c < 0; break;
      case OrderKind::LessEqual: r = c <= 0; break;
      case OrderKind::Greater: r = c > 0; break;
      default: r = c >= 0; break;
    }
    return ExprValue::boolean(r);
  }
  return fallback;
}

ExprValue matchKey(const ExprValue& v) noexcept {
  if (v.isDouble()) {
    double d = v.toDouble();
    // Infinity equals its own truncation, so it has to be ruled out separately. 3.0 becomes
    // integer 3; 2.5 stays a double.
    if (std::isfinite(d) && std::trunc(d) == d) {
      // A whole double beyond 64 bits yields no integer and falls through unchanged.
      if (auto i = truncateToInt64(d)) return ExprValue::integer(*i);
    }
    return v;
  }
  if (v.isInteger()) return v;
  return v;
}

}  // namespace tilevane
