// Arithmetic and mathematical functions. Every operand must be a number (NaN
// and infinities included); results are doubles.
#include <cmath>
#include <limits>

#include "tilevane/style/operators.h"

namespace tilevane::ops {

namespace {

// Folds from left to right starting at `initial`, which is also the result when there are no
// operands. The first operand that is not a number ends the fold with an error and later ones are
// not evaluated. For "*" with 2, 3, 4 the accumulator goes 1, 2, 6, 24.
template <typename Fold>
NodePtr foldNumbers(ExpressionParser& p, const Json& list, double initial, Fold fold) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands), initial, fold](const EvalContext& c) {
    double acc = initial;
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (!v.isNumber()) return ExprValue::error();
      acc = fold(acc, v.toDouble());
    }
    return ExprValue::number(acc);
  });
}

template <typename F>
NodePtr unary(ExpressionParser& p, const Json& list, F f) {
  NodePtr a = p.operand(list, 1);
  return makeNode([a, f](const EvalContext& c) {
    ExprValue v = a->eval(c);
    if (!v.isNumber()) return ExprValue::error();
    return ExprValue::number(f(v.toDouble()));
  });
}

// Reads just the operands at 1 and 2; further ones are not looked at. When the first is not a
// number the second is never evaluated.
template <typename F>
NodePtr binary(ExpressionParser& p, const Json& list, F f) {
  NodePtr a = p.operand(list, 1);
  NodePtr b = p.operand(list, 2);
  return makeNode([a, b, f](const EvalContext& c) {
    ExprValue x = a->eval(c);
    if (!x.isNumber()) return ExprValue::error();
    ExprValue y = b->eval(c);
    if (!y.isNumber()) return ExprValue::error();
    return ExprValue::number(f(x.toDouble(), y.toDouble()));
  });
}

double minOf(double a, double b) {
  // NaN has to be tested first because comparisons with it are false, and the final choice would
  // otherwise depend on operand order. Once the accumulator is NaN it stays NaN through the rest
  // of the fold.
  if (std::isnan(a) || std::isnan(b)) return NAN;
  if (a == b) return std::signbit(a) ? a : b;  // -0 is below 0
  return a < b ? a : b;
}

double maxOf(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return NAN;
  // Zeros of either sign compare equal, so the sign bit decides: for -0 and 0 this picks 0, in
  // whichever order they come.
  if (a == b) return std::signbit(a) ? b : a;
  return a > b ? a : b;
}

NodePtr compilePlus(ExpressionParser& p, const Json& l) {
  return foldNumbers(p, l, 0.0, [](double a, double b) { return a + b; });
}
NodePtr compileTimes(ExpressionParser& p, const Json& l) {
  return foldNumbers(p, l, 1.0, [](double a, double b) { return a * b; });
}
NodePtr compileMin(ExpressionParser& p, const Json& l) {
  // Infinity is the neutral start, since no number is above it. It is also what "min" returns
  // without operands.
  return foldNumbers(p, l, std::numeric_limits<double>::infinity(), minOf);
}
NodePtr compileMax(ExpressionParser& p, const Json& l) {
  // Mirrors compileMin with negative infinity, which any number other than NaN replaces or equals.
  return foldNumbers(p, l, -std::numeric_limits<double>::infinity(), maxOf);
}
NodePtr compileMinus(ExpressionParser& p, const Json& l) {
  // A list of two holds the operator and one operand, which means negation. Writing -x and not 0 -
  // x turns 0 into -0. Other lengths go to the two-operand form.
  if (l.size() == 2) return unary(p, l, [](double x) { return -x; });
  return binary(p, l, [](double a, double b) { return a - b; });
}
NodePtr compileDivide(ExpressionParser& p, const Json& l) {
  // Division by zero follows floating-point rules: 1 / 0 is infinity and 0 / 0 is NaN. Both are
  // numbers, so no error is returned.
  return binary(p, l, [](double a, double b) { return a / b; });
}
NodePtr compileRemainder(ExpressionParser& p, const Json& l) {
  // The result of fmod takes the sign of the dividend, so -5 % 3 is -2, and a zero divisor gives
  // NaN.
  return binary(p, l, [](double a, double b) { return std::fmod(a, b); });
}
NodePtr compilePower(ExpressionParser& p, const Json& l) {
  return binary(p, l, [](double a, double b) { return std::pow(a, b); });
}

// The expression passed in must use the name x, the parameter of the generated lambda. Each use
// defines one compile function with the signature the operator table expects.
#define TILEVANE_UNARY(fn, expr) \
  NodePtr fn(ExpressionParser& p, const Json& l) { return unary(p, l, [](double x) { return expr; }); }
// Arguments outside a function's domain give NaN or an infinity and not an error: sqrt(-1) is NaN
// and ln(0) is negative infinity. Angles are in radians. round takes halves away from zero, so
// -2.5 becomes -3.
TILEVANE_UNARY(compileAbs, std::fabs(x))
TILEVANE_UNARY(compileCeil, std::ceil(x))
TILEVANE_UNARY(compileFloor, std::floor(x))
TILEVANE_UNARY(compileRound, std::round(x))
TILEVANE_UNARY(compileSqrt, std::sqrt(x))
TILEVANE_UNARY(compileSin, std::sin(x))
TILEVANE_UNARY(compileCos, std::cos(x))
TILEVANE_UNARY(compileTan, std::tan(x))
TILEVANE_UNARY(compileAsin, std::asin(x))
TILEVANE_UNARY(compileAcos, std::acos(x))
TILEVANE_UNARY(compileAtan, std::atan(x))
TILEVANE_UNARY(compileLn, std::log(x))
// Written as ln(x) / ln(base), so log10(1000) is 2.9999999999999996.
TILEVANE_UNARY(compileLog10, std::log(x) / 2.302585092994046)
TILEVANE_UNARY(compileLog2, std::log(x) / 0.6931471805599453)
#undef TILEVANE_UNARY

NodePtr compileE(ExpressionParser&, const Json&) { return constantNode(ExprValue::number(2.718281828459045)); }
NodePtr compilePi(ExpressionParser&, const Json&) { return constantNode(ExprValue::number(3.141592653589793)); }
// Same literal as the divisor in compileLog2, so the constant and the operator agree to the last
// bit.
NodePtr compileLn2(ExpressionParser&, const Json&) { return constantNode(ExprValue::number(0.6931471805599453)); }

}  // namespace

// The constants e, pi and ln2 are registered as operators too, and their compile functions ignore
// whatever else is in the list.
void addMathOperators(OperatorTable& t) {
  t["+"] = compilePlus;
  t["*"] = compileTimes;
  t["-"] = compileMinus;
  t["/"] = compileDivide;
  t["%"] = compileRemainder;
  t["^"] = compilePower;
  t["min"] = compileMin;
  t["max"] = compileMax;
  t["abs"] = compileAbs;
  t["ceil"] = compileCeil;
  t["floor"] = compileFloor;
  t["round"] = compileRound;
  t["sqrt"] = compileSqrt;
  t["sin"] = compileSin;
  t["cos"] = compileCos;
  t["tan"] = compileTan;
  t["asin"] = compileAsin;
  t["acos"] = compileAcos;
  t["atan"] = compileAtan;
  t["ln"] = compileLn;
  t["log10"] = compileLog10;
  t["log2"] = compileLog2;
  t["e"] = compileE;
  t["pi"] = compilePi;
  t["ln2"] = compileLn2;
}

}  // namespace tilevane::ops
