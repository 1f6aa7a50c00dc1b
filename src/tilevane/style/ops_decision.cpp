// Negation, comparisons and the deciding operators all, any, case, match and
// coalesce.
#include <unordered_map>

#include "tilevane/style/operators.h"
#include "tilevane/style/value_rules.h"

namespace tilevane::ops {

namespace {

NodePtr compileNot(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  return makeNode([a](const EvalContext& c) {
    ExprValue v = a->eval(c);
    // There is no truthiness here: anything but a boolean gives the error marker.
    return v.isBool() ? ExprValue::boolean(!v.asBool()) : ExprValue::error();
  });
}

// One template serves both operators: comparing the result with kNegate keeps it for "==" and
// flips it for "!=". An error in either operand is returned rather than compared, so "!=" does not
// turn a failure into true.
template <bool kNegate>
NodePtr compileEquals(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  NodePtr b = p.operand(list, 2);
  return makeNode([a, b](const EvalContext& c) {
    ExprValue x = a->eval(c);
    if (x.isError()) return x;
    ExprValue y = b->eval(c);
    if (y.isError()) return y;
    return ExprValue::boolean(looseEquals(x, y) != kNegate);
  });
}

// With a literal number on the right, the node keeps the number itself by value, so evaluation
// needs neither a second node nor the JSON it came from.
template <OrderKind kKind>
NodePtr compileOrder(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  const Json* rawB = rawOperand(list, 2);
  if (rawB && rawB->is_number()) {
    // Against a literal number: convert it once and test operand 1 directly.
    const double n = rawB->get<double>();
    return makeNode([a, n](const EvalContext& c) {
      ExprValue x = a->eval(c);
      if (!x.isNumber()) return ExprValue::error();
      return ExprValue::boolean(compareDoubles(kKind, x.toDouble(), n));
    });
  }
  NodePtr b = p.operand(list, 2);
  return makeNode([a, b](const EvalContext& c) {
    ExprValue x = a->eval(c);
    ExprValue y = b->eval(c);
    return order(kKind, x, y, ExprValue::error());
  });
}

// Stops at the first false, so order matters: false followed by a text gives false, while the text
// first gives the error marker. With no operands the result is true.
NodePtr compileAll(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (!v.isBool()) return ExprValue::error();
      if (!v.asBool()) return v;
    }
    return ExprValue::boolean(true);
  });
}

// Mirror image of compileAll: the first true ends the search, a non-boolean met before it gives
// the error marker, and no operands give false.
NodePtr compileAny(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (!v.isBool()) return ExprValue::error();
      if (v.asBool()) return v;
    }
    return ExprValue::boolean(false);
  });
}

NodePtr compileCase(ExpressionParser& p, const Json& list) {
  std::vector<std::pair<NodePtr, NodePtr>> branches;
  std::size_t i = 1;
  // Reads condition and output in pairs while both exist. ["case", c, o, f] has four elements: the
  // loop takes 1 and 2 and stops at i = 3, which is the fallback; without f, i equals the size and
  // the fallback is null.
  for (; i + 1 < list.size(); i += 2) branches.emplace_back(p.compile(list[i]), p.compile(list[i + 1]));
  NodePtr fallback = i < list.size() ? p.compile(list[i]) : nullNode();
  return makeNode([branches = std::move(branches), fallback](const EvalContext& c) {
    for (const auto& [condition, output] : branches) {
      ExprValue v = condition->eval(c);
      // A condition that is not a boolean ends the whole operator, without trying later branches
      // or the fallback. Only the output of the chosen branch is evaluated.
      if (!v.isBool()) return ExprValue::error();
      if (v.asBool()) return output->eval(c);
    }
    return fallback->eval(c);
  });
}

NodePtr compileCoalesce(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      // An error is not null, so it is returned as it stands and hides the operands after it.
      if (!v.isNull()) return v;
    }
    return ExprValue();
  });
}

// Builds a hash table from label to output index at compile time, so evaluation costs one lookup
// however many labels there are. Labels are taken as raw JSON values, not compiled as expressions.
NodePtr compileMatch(ExpressionParser& p, const Json& list) {
  if (list.size() < 4) return p.unsupported("match needs input and fallback");
  NodePtr input = p.compile(list[1]);
  const std::size_t last = list.size() - 1;
  std::unordered_map<ExprValue, std::size_t, ValueHash> labels;
  std::vector<NodePtr> outputs;
  // Pairs end before the last element, which is the fallback: with five elements last is 4, so the
  // loop takes the label at 2 and the output at 3 and then stops.
  for (std::size_t i = 2; i + 1 < last; i += 2) {
    outputs.push_back(p.compile(list[i + 1]));
    const std::size_t index = outputs.size() - 1;
    // Keys pass through matchKey here and again at lookup; both sides must use it or equal values
    // could miss each other. A repeated label overwrites the earlier entry, so the later output
    // wins.
    auto add = [&](const Json& label) { labels[matchKey(valueFromJson(label))] = index; };
    if (list[i].is_array()) {
      // An array lists several labels that share one output, so it cannot itself serve as a
      // list-valued label.
      for (const auto& label : list[i]) add(label);
    } else {
      add(list[i]);
    }
  }
  NodePtr fallback = p.compile(list[last]);
  return makeNode([input, labels = std::move(labels), outputs = std::move(outputs), fallback](const EvalContext& c) {
    ExprValue v = input->eval(c);
    auto it = labels.find(matchKey(v));
    if (it != labels.end()) return outputs[it->second]->eval(c);
    // An unmatched error is passed on, so the fallback does not cover up a failed input.
    if (v.isError()) return v;
    return fallback->eval(c);
  });
}

}  // namespace

void addDecisionOperators(OperatorTable& t) {
  t["!"] = compileNot;
  t["=="] = compileEquals<false>;
  t["!="] = compileEquals<true>;
  t["<"] = compileOrder<OrderKind::Less>;
  t["<="] = compileOrder<OrderKind::LessEqual>;
  t[">"] = compileOrder<OrderKind::Greater>;
  t[">="] = compileOrder<OrderKind::GreaterEqual>;
  t["all"] = compileAll;
  t["any"] = compileAny;
  t["case"] = compileCase;
  t["coalesce"] = compileCoalesce;
  t["match"] = compileMatch;
}

}  // namespace tilevane::ops
