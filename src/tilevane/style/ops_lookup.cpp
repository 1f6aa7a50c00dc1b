// Operators that read the evaluation context and bind or read variables.
#include <algorithm>
#include <array>

#include "tilevane/style/conversions.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"

namespace tilevane::ops {

namespace {

// "get" and "has" share their shapes: a literal name looks the property up
// directly; a computed name is read at run time; with an object operand the
// name is looked up in that map instead.
template <bool kHas>
NodePtr compileGetOrHas(ExpressionParser& p, const Json& list) {
  // "has" tests only whether an entry was found, not what it holds. "get" copies the found value
  // out and turns a miss into a default ExprValue, so a missing property is not an error in either
  // form.
  auto answer = [](const ExprValue* found) {
    if constexpr (kHas) return ExprValue::boolean(found != nullptr);
    else return found ? *found : ExprValue();
  };
  // This form returns before refProp and noteContextRead below, because it searches the map it is
  // given and not the feature's own properties. Both operands are evaluated before either type is
  // checked.
  if (list.size() >= 3) {
    NodePtr name = p.operand(list, 1);
    NodePtr object = p.operand(list, 2);
    return makeNode([name, object, answer](const EvalContext& c) {
      ExprValue n = name->eval(c);
      ExprValue o = object->eval(c);
      if (!n.isText() || !o.isMap()) return ExprValue::error();
      return answer(o.asMap().find(n.asText()));
    });
  }
  // The property reference is recorded for computed names too, with the raw JSON of the name
  // expression. A missing operand is recorded as a null Json.
  const Json* raw = rawOperand(list, 1);
  p.refProp(raw ? *raw : Json());
  p.noteContextRead();
  if (raw && raw->is_string()) {
    // Converting the literal name once here leaves only a map lookup for each evaluation.
    std::u16string key = utf8ToUtf16(raw->get_ref<const std::string&>());
    return makeNode([key = std::move(key), answer](const EvalContext& c) {
      return answer(c.propertyMap().find(key));
    });
  }
  NodePtr name = p.operand(list, 1);
  return makeNode([name, answer](const EvalContext& c) {
    ExprValue n = name->eval(c);
    if (!n.isText()) return ExprValue::error();
    return answer(c.propertyMap().find(n.asText()));
  });
}

// The operand is read raw and never passed to compile, so ["literal", ["get", "x"]] stays data
// instead of becoming a property lookup.
NodePtr compileLiteral(ExpressionParser&, const Json& list) {
  const Json* raw = rawOperand(list, 1);
  return constantNode(raw ? valueFromJson(*raw) : ExprValue());
}

// No single key can be given to refProp here, so the dependence on the whole property map is noted
// instead.
NodePtr compileProperties(ExpressionParser& p, const Json&) {
  p.noteReadsFeature();
  p.noteReadsAllProperties();
  p.noteContextRead();
  return makeNode([](const EvalContext& c) { return c.properties(); });
}

NodePtr compileId(ExpressionParser& p, const Json&) {
  p.noteReadsFeature();
  p.noteContextRead();
  return makeNode([](const EvalContext& c) { return c.id(); });
}

NodePtr compileGeometryType(ExpressionParser& p, const Json&) {
  p.noteReadsFeature();
  p.noteContextRead();
  return makeNode([](const EvalContext& c) { return c.geometryType(); });
}

// Notes a zoom read but no feature read, unlike id and geometry-type, which keeps the two kinds of
// dependence apart.
NodePtr compileZoom(ExpressionParser& p, const Json&) {
  p.noteReadsZoom();
  p.noteContextRead();
  return makeNode([](const EvalContext& c) { return ExprValue::number(c.zoom()); });
}

// The value is looked up while compiling and baked in as a constant, so a later change of the
// global state reaches the expression only by compiling it again.
NodePtr compileGlobalState(ExpressionParser& p, const Json& list) {
  if (list.size() != 2 || !list[1].is_string()) return p.unsupported("global-state needs one property name");
  const auto& name = list[1].get_ref<const std::string&>();
  // Noted before the lookup, so a key that is absent from the state now is recorded as a
  // dependency as well.
  p.noteGlobalStateKey(name);
  const ExprValue* value = p.globalState().asMap().find(utf8ToUtf16(name));
  return constantNode(value ? *value : ExprValue());
}

NodePtr compileFeatureState(ExpressionParser& p, const Json& list) {
  p.noteReadsFeature();
  p.noteReadsFeatureState();
  const Json* raw = rawOperand(list, 1);
  // No feature state is kept: a named state always reads as null.
  if (raw && raw->is_string()) return nullNode();
  // A computed name is evaluated only to check its type: text gives the same empty answer as a
  // literal name, anything else is an error.
  NodePtr name = p.operand(list, 1);
  return makeNode([name](const EvalContext& c) {
    return name->eval(c).isText() ? ExprValue() : ExprValue::error();
  });
}

NodePtr compileHeatmapDensity(ExpressionParser& p, const Json&) {
  p.noteReadsFeature();
  p.noteContextRead();
  return makeNode([](const EvalContext& c) {
    // Density falls back to 0 both outside a feature context and when the context carries no
    // density.
    return ExprValue::number(c.isFeatureContext() ? c.heatmapDensity().value_or(0.0) : 0.0);
  });
}

NodePtr compileZero(ExpressionParser&, const Json&) { return constantNode(ExprValue::number(0)); }
NodePtr compileNull(ExpressionParser&, const Json&) { return nullNode(); }

// A let's bindings get slots when compiled (a name bound twice keeps its
// first slot and takes the last value); evaluation puts the values in a frame
// on the stack and evaluates the body with it innermost.
NodePtr compileLet(ExpressionParser& p, const Json& list) {
  std::vector<std::u16string> names;
  std::vector<std::pair<std::size_t, NodePtr>> bindings;  // slot, value
  std::size_t i = 1;
  // Requiring an element after the name keeps a final string as the body. In ["let", "a", 1, "a"]
  // the pair at 1 and 2 is bound, then i is 3 and the last "a" is compiled as the body.
  while (i + 1 < list.size() && list[i].is_string()) {
    std::u16string name = utf8ToUtf16(list[i].get_ref<const std::string&>());
    auto found = std::find(names.begin(), names.end(), name);
    // Taken before push_back, which may invalidate the iterator. For a new name the distance
    // equals the current size, the index it is about to get: with names a and b, "c" gets slot 2
    // and a repeated "a" gets 0.
    const std::size_t slot = static_cast<std::size_t>(found - names.begin());
    if (found == names.end()) names.push_back(std::move(name));
    // Values are compiled before this let's scope is pushed, so a binding sees outer variables but
    // neither itself nor its siblings.
    bindings.emplace_back(slot, p.compile(list[i + 1]));
    i += 2;
  }
  if (bindings.empty()) return i < list.size() ? p.compile(list[i]) : nullNode();
  // Must be read before names is moved into the scope.
  const std::size_t slots = names.size();
  p.pushVarScope(std::move(names));
  NodePtr body = i < list.size() ? p.compile(list[i]) : nullNode();
  p.popVarScope();
  return makeNode([bindings = std::move(bindings), body, slots](const EvalContext& c) {
    constexpr std::size_t kOnStack = 4;
    std::array<ExprValue, kOnStack> onStack;
    // Up to four slots use the array; from five on the vector holds them all, and otherwise it
    // stays empty.
    std::vector<ExprValue> onHeap(slots > kOnStack ? slots : 0);
    ExprValue* values = slots > kOnStack ? onHeap.data() : onStack.data();
    // Values are evaluated with the outer context, matching the scope they were compiled in.
    // Source order makes the last value of a repeated name win. An error is stored like any other
    // value and does not end the let by itself.
    for (const auto& [slot, value] : bindings) values[slot] = value->eval(c);
    // The frame and its values live only for this call, so nothing may keep a pointer to them
    // after the body returns.
    const VarFrame frame{values, c.frame()};
    return body->eval(c.scoped(&frame));
  });
}

NodePtr compileVar(ExpressionParser& p, const Json& list) {
  const Json* raw = rawOperand(list, 1);
  std::u16string name = raw ? toStringValue(valueFromJson(*raw)) : std::u16string();
  p.noteContextRead();
  if (auto at = p.resolveVar(name)) {
    // The position found at compile time must match the run-time chain of frames, one per let with
    // bindings. For a variable of the outer of two nested lets, read in the inner body, hops is 1:
    // one step to the parent, then the slot is indexed.
    return makeNode([hops = at->hops, slot = at->slot](const EvalContext& c) {
      const VarFrame* frame = c.frame();
      for (std::size_t h = 0; h < hops && frame; ++h) frame = frame->parent;
      return frame ? frame->values[slot] : ExprValue();
    });
  }
  // Not bound by an enclosing let: only a caller's withVars can bind it.
  return makeNode([name = std::move(name)](const EvalContext& c) {
    const ExprValue* v = c.var(name);
    return v ? *v : ExprValue();
  });
}

}  // namespace

void addLookupOperators(OperatorTable& t) {
  t["literal"] = compileLiteral;
  t["get"] = compileGetOrHas<false>;
  t["has"] = compileGetOrHas<true>;
  t["properties"] = compileProperties;
  t["id"] = compileId;
  t["geometry-type"] = compileGeometryType;
  t["zoom"] = compileZoom;
  t["global-state"] = compileGlobalState;
  t["feature-state"] = compileFeatureState;
  t["heatmap-density"] = compileHeatmapDensity;
  t["line-progress"] = compileZero;
  t["accumulated"] = compileZero;
  t["elevation"] = compileNull;
  t["let"] = compileLet;
  t["var"] = compileVar;
}

}  // namespace tilevane::ops
