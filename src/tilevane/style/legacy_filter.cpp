// Layer filters: tells expression filters from the older filter syntax,
// compiles the older syntax, and wraps expression filters so that only an
// exact true passes.
#include <unordered_set>

#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"
#include "tilevane/style/value_rules.h"

namespace tilevane::ops {

namespace {

// Decides by shape which syntax a filter uses. An array whose first element is not text counts as
// an expression, so a false result on a non-empty array guarantees a text operator at index 0;
// compileFilter and compileLegacy read it without checking again.
bool isExpressionFilter(const Json& filter, int depth) {
  if (!filter.is_array() || filter.empty()) return false;
  if (!filter[0].is_string()) return true;
  const auto& op = filter[0].get_ref<const std::string&>();
  const std::size_t n = filter.size();
  auto isText = [&](std::size_t i, const char* t) { return filter[i].is_string() && filter[i] == t; };
  if (op == "has") return n >= 2 && !isText(1, "$id") && !isText(1, "$type");
  // ["in", "class", "road"] is legacy, while ["in", "road", ["literal", ["road"]]] has an array in
  // third place and is an expression.
  if (op == "in") return n >= 3 && (!filter[1].is_string() || filter[2].is_array());
  if (op == "!in" || op == "!has" || op == "none") return false;
  // ["==", "class", "road"] is legacy and ["==", ["get", "class"], "road"] is an expression.
  // Lengths other than three count as expressions, so compileLegacy sees comparisons with exactly
  // three elements.
  if (op == "==" || op == "!=" || op == ">" || op == ">=" || op == "<" || op == "<=") {
    return n != 3 || filter[1].is_array() || filter[2].is_array();
  }
  // One legacy child makes the whole combination legacy. Booleans fit both syntaxes and decide
  // nothing, and a combination without children is an expression. At the depth limit the answer is
  // legacy, which ends this recursion.
  if (op == "any" || op == "all") {
    if (depth >= kMaxExpressionDepth) return false;
    for (std::size_t i = 1; i < n; ++i) {
      const Json& child = filter[i];
      if (child.is_boolean()) continue;
      if (!child.is_array() || !isExpressionFilter(child, depth + 1)) return false;
    }
    return true;
  }
  return true;
}

enum class KeyKind { Property, Type, Id };

struct LegacyKey {
  KeyKind kind = KeyKind::Property;
  std::u16string name;
};

// A missing or non-text key yields a Property key with an empty name instead of an error.
LegacyKey legacyKey(const Json& filter) {
  LegacyKey key;
  if (filter.size() > 1 && filter[1].is_string()) {
    const auto& k = filter[1].get_ref<const std::string&>();
    if (k == "$type") key.kind = KeyKind::Type;
    else if (k == "$id") key.kind = KeyKind::Id;
    else key.name = utf8ToUtf16(k);
  }
  return key;
}

// The value a legacy key reads; nullptr for an absent property.
inline const ExprValue* legacyValue(const EvalContext& c, const LegacyKey& key) {
  switch (key.kind) {
    case KeyKind::Type: return &c.geometryType();
    case KeyKind::Id: return &c.id();
    default: return c.propertyMap().find(key.name);
  }
}

// Tells the parser at compile time what the node will read later. "$type" and "$id" are not
// entries of the property map, so they add no key name.
void refLegacyKey(ExpressionParser& p, const LegacyKey& key) {
  p.noteReadsFeature();
  if (key.kind == KeyKind::Property) p.noteReadKey(utf16ToUtf8(key.name));
}

// Stands in for an absent property. Being a long-lived object returned by reference, it lets the
// callers choose between it and a found value without a copy.
const ExprValue& nullValue() {
  static const ExprValue v;
  return v;
}

// Needs a non-empty array with a legacy operator first, which compileFilter has established.
// Settings are decided here once, so the returned nodes do no parsing of the filter during
// evaluation.
NodePtr compileLegacy(ExpressionParser& p, const Json& filter) {
  const auto& op = filter[0].get_ref<const std::string&>();
  p.noteContextRead();
  if (op == "all" || op == "any" || op == "none") {
    std::vector<NodePtr> children;
    // Children go back through compileFilter, so each picks its own syntax: in ["all", ["==",
    // "class", "road"], [">", ["zoom"], 10]] the first is legacy and the second an expression.
    for (std::size_t i = 1; i < filter.size(); ++i) children.push_back(compileFilter(p, filter[i]));
    if (op == "all") {
      return makeNode([children = std::move(children)](const EvalContext& c) {
        for (const auto& child : children) {
          ExprValue v = child->eval(c);
          if (!(v.isBool() && v.asBool())) return ExprValue::boolean(false);
        }
        return ExprValue::boolean(true);
      });
    }
    // "any" and "none" share one loop and differ in the result: the first true child gives true
    // for "any" and false for "none". With no true child the results swap, so ["none"] alone
    // passes.
    const bool any = op == "any";
    return makeNode([children = std::move(children), any](const EvalContext& c) {
      for (const auto& child : children) {
        ExprValue v = child->eval(c);
        if (v.isBool() && v.asBool()) return ExprValue::boolean(any);
      }
      return ExprValue::boolean(!any);
    });
  }

  LegacyKey key = legacyKey(filter);
  if (op == "has" || op == "!has") {
    const bool want = op == "has";
    // A geometry type counts as always present, so "has" is constantly true and "!has" constantly
    // false.
    if (key.kind == KeyKind::Type) return constantNode(ExprValue::boolean(want));
    if (key.kind == KeyKind::Id) {
      p.noteReadsFeature();
      // The negation binds before the comparison: for a null id, "!has" compares false with false
      // and passes.
      return makeNode([want](const EvalContext& c) { return ExprValue::boolean(!c.id().isNull() == want); });
    }
    // This branch returns before refLegacyKey runs, so the property has to be reported here.
    p.refProp(Json(utf16ToUtf8(key.name)));
    return makeNode([key = std::move(key), want](const EvalContext& c) {
      return ExprValue::boolean(c.propertyMap().contains(key.name) == want);
    });
  }

  refLegacyKey(p, key);
  if (op == "in" || op == "!in") {
    // Listed values and the value read both pass through matchKey, which has to stay the same on
    // both sides for lookups to hit. An absent property is looked up as null.
    std::unordered_set<ExprValue, ValueHash> set;
    for (std::size_t i = 2; i < filter.size(); ++i) set.insert(matchKey(valueFromJson(filter[i])));
    const bool want = op == "in";
    return makeNode([key = std::move(key), set = std::move(set), want](const EvalContext& c) {
      const ExprValue* v = legacyValue(c, key);
      return ExprValue::boolean((set.count(matchKey(v ? *v : nullValue())) > 0) == want);
    });
  }

  const ExprValue value = filter.size() > 2 ? valueFromJson(filter[2]) : ExprValue();
  if (op == "==" || op == "!=") {
    const bool negate = op == "!=";
    return makeNode([key = std::move(key), value, negate](const EvalContext& c) {
      const ExprValue* v = legacyValue(c, key);
      return ExprValue::boolean(looseEquals(v ? *v : nullValue(), value) != negate);
    });
  }
  OrderKind kind = op == "<" ? OrderKind::Less : op == "<=" ? OrderKind::LessEqual
                 : op == ">" ? OrderKind::Greater : OrderKind::GreaterEqual;
  // Against a number, a property that is absent or not a number fails the test; text such as "12"
  // is not converted.
  if (value.isNumber() && key.kind == KeyKind::Property) {
    const double n = value.toDouble();
    return makeNode([key = std::move(key), n, kind](const EvalContext& c) {
      const ExprValue* v = c.propertyMap().find(key.name);
      return ExprValue::boolean(v && v->isNumber() && compareDoubles(kind, v->toDouble(), n));
    });
  }
  // Handles "$type", "$id" and limits that are not numbers; an absent property is ordered as null.
  return makeNode([key = std::move(key), value, kind](const EvalContext& c) {
    const ExprValue* v = legacyValue(c, key);
    return order(kind, v ? *v : nullValue(), value, ExprValue::boolean(false));
  });
}

// Has to list each operator that compileLegacy handles: one left out here would turn its filter
// into a constant true.
bool isLegacyOperator(const std::string& op) {
  static const std::unordered_set<std::string> names = {"all", "any", "none", "has", "!has", "==", "!=",
                                                        "<",   "<=",  ">",    ">=",  "in",   "!in"};
  return names.count(op) > 0;
}

}  // namespace

// Null, values of other types and empty arrays pass every feature.
NodePtr compileFilter(ExpressionParser& p, const Json& filter) {
  if (filter.is_null()) return constantNode(ExprValue::boolean(true));
  if (filter.is_boolean()) return constantNode(ExprValue::boolean(filter.get<bool>()));
  if (!filter.is_array() || filter.empty()) return constantNode(ExprValue::boolean(true));
  if (isExpressionFilter(filter, 0)) {
    NodePtr expression = p.compile(filter);
    // A constant expression folds into a constant node under the same exact-true rule, so a
    // constant 1 or "true" becomes false.
    if (const ExprValue* v = expression->constantValue()) {
      return constantNode(ExprValue::boolean(v->isBool() && v->asBool()));
    }
    return makeNode([expression](const EvalContext& c) {
      ExprValue v = expression->eval(c);
      return ExprValue::boolean(v.isBool() && v.asBool());
    });
  }
  // Only the legacy operators reach here: every other first element is read
  // as expression syntax above.
  if (!isLegacyOperator(filter[0].get_ref<const std::string&>())) return constantNode(ExprValue::boolean(true));
  // Legacy combinations recurse through this function, so each legacy level takes one nesting
  // step. Past the limit the filter matches nothing, and the refused step is not given back.
  if (!p.enterNesting()) return constantNode(ExprValue::boolean(false));
  NodePtr node = compileLegacy(p, filter);
  p.leaveNesting();
  return node;
}

}  // namespace tilevane::ops
