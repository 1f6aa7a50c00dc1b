// interpolate, interpolate-lab, interpolate-hcl and step.
#include <algorithm>
#include <cmath>

#include "tilevane/style/conversions.h"
#include "tilevane/style/interpolation.h"
#include "tilevane/style/operators.h"

namespace tilevane::ops {

namespace {

// Parallel vectors: outputs[i] belongs to inputs[i], except in compileStep, which puts the base
// output in front and shifts the outputs by one. The searches below rely on inputs being in
// ascending order.
struct Stops {
  std::vector<double> inputs;
  std::vector<NodePtr> outputs;
};

// (stop, output) pairs from element `first` on; a trailing element is ignored.
Stops readStops(ExpressionParser& p, const Json& list, std::size_t first) {
  Stops stops;
  for (std::size_t i = first; i + 1 < list.size(); i += 2) {
    // Stop inputs are fixed numbers read at compile time, while outputs are compiled and may
    // depend on the context.
    stops.inputs.push_back(stopNumber(list[i]));
    stops.outputs.push_back(p.compile(list[i + 1]));
  }
  return stops;
}

std::optional<double> numberOf(const Json& json) {
  return toNumber(valueFromJson(json));
}

// Shared by the three interpolate operators, which differ in the colour space handed to blend. An
// interpolation type not recognised here leaves base at 1 and no easing, which is linear.
NodePtr compileInterpolate(ExpressionParser& p, const Json& list, ColorSpace space) {
  // Five elements are the name, type, input and one full stop pair. That guarantees a stop, so
  // front() and back() below are valid.
  if (list.size() < 5) return p.unsupported("interpolate needs stops");
  double base = 1;
  Easing easing;
  const Json& type = list[1];
  if (type.is_array() && !type.empty() && type[0].is_string()) {
    const auto& name = type[0].get_ref<const std::string&>();
    if (name == "exponential") {
      auto b = type.size() > 1 ? numberOf(type[1]) : std::nullopt;
      base = b ? *b : 1;
    } else if (name == "cubic-bezier" && type.size() >= 5) {
      const double fallback[4] = {0, 0, 1, 1};
      double c[4];
      for (int k = 0; k < 4; ++k) {
        auto n = numberOf(type[static_cast<std::size_t>(k) + 1]);
        // Each control number that does not convert gets its own default; 0, 0, 1, 1 together
        // describe a straight line.
        c[k] = n ? *n : fallback[k];
      }
      easing = cubicBezier(c[0], c[1], c[2], c[3]);
    }
  }
  NodePtr input = p.compile(list[2]);
  Stops stops = readStops(p, list, 3);
  // With a single stop the output does not depend on the input, so its node is returned directly
  // and the input's type is not checked.
  if (stops.inputs.size() == 1) return stops.outputs[0];
  // A base of NaN counts as linear too: NaN powers would turn every factor to 0.
  const bool exponential = base != 1 && !std::isnan(base);
  // The inputs never change after compilation, so these are computed once instead of at each
  // evaluation.
  std::vector<double> inverse = exponential ? inverseDenominators(stops.inputs, base) : std::vector<double>{};
  return makeNode([input, stops = std::move(stops), inverse = std::move(inverse), exponential, base, easing,
                   space](const EvalContext& c) {
    const ExprValue v = input->eval(c);
    if (!v.isNumber()) return ExprValue::error();
    const double x = v.toDouble();
    // NaN matches no interval; without this it would run past the last stop.
    if (std::isnan(x)) return ExprValue::error();
    const auto& s = stops.inputs;
    // Outside the stops the end outputs hold and nothing is extrapolated. Past these two tests x
    // lies strictly between the first and last stop, so the search below ends in range and i - 1
    // is valid: with stops 0, 10 and 20 and x = 12, i ends at 2.
    if (x <= s.front()) return stops.outputs.front()->eval(c);
    if (x >= s.back()) return stops.outputs.back()->eval(c);
    std::size_t i = 1;
    while (s[i] < x) ++i;
    // Clamped before easing, so the curve gets a position within the interval; the eased value is
    // not clamped again.
    double t = std::clamp(intervalFactor(s, i - 1, exponential ? &inverse : nullptr, x, base), 0.0, 1.0);
    if (easing) t = easing(t);
    // Both neighbours are evaluated whatever the factor is. If blend returns nothing for the pair,
    // the result is the error marker.
    auto blended = blend(stops.outputs[i - 1]->eval(c), stops.outputs[i]->eval(c), space, t);
    return blended ? std::move(*blended) : ExprValue::error();
  });
}

// The operator table holds plain function pointers with two parameters, so each colour space needs
// its own wrapper.
NodePtr compileLinearInterpolate(ExpressionParser& p, const Json& list) {
  return compileInterpolate(p, list, ColorSpace::rgb);
}
NodePtr compileLabInterpolate(ExpressionParser& p, const Json& list) {
  return compileInterpolate(p, list, ColorSpace::lab);
}
NodePtr compileHclInterpolate(ExpressionParser& p, const Json& list) {
  return compileInterpolate(p, list, ColorSpace::hcl);
}

NodePtr compileStep(ExpressionParser& p, const Json& list) {
  if (list.size() < 3) return p.unsupported("step needs input and base output");
  NodePtr input = p.compile(list[1]);
  NodePtr baseOutput = p.compile(list[2]);
  Stops stops = readStops(p, list, 3);
  // Without stops the base output is the answer for any input, so its node replaces the operator.
  if (stops.inputs.empty()) return baseOutput;
  // With the base output at index 0, the number of stops reached is directly the output index.
  stops.outputs.insert(stops.outputs.begin(), baseOutput);
  return makeNode([input, stops = std::move(stops)](const EvalContext& c) {
    const ExprValue v = input->eval(c);
    if (!v.isNumber()) return ExprValue::error();
    const double x = v.toDouble();
    // Counts the stops at or below x. With stops 5 and 10, x = 4 gives 0 and the base output, x =
    // 5 gives 1 and the output of stop 5, and x = 12 gives 2.
    std::size_t k = 0;
    while (k < stops.inputs.size() && x >= stops.inputs[k]) ++k;
    return stops.outputs[k]->eval(c);
  });
}

}  // namespace

void addInterpolationOperators(OperatorTable& table) {
  table["interpolate"] = compileLinearInterpolate;
  table["interpolate-lab"] = compileLabInterpolate;
  table["interpolate-hcl"] = compileHclInterpolate;
  table["step"] = compileStep;
}

}  // namespace tilevane::ops
