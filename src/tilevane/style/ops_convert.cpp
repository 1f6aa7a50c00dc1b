// Conversions and type tests: to-string, to-number, to-boolean, to-color,
// typeof and the assertions string, number, boolean, object and array.
#include <cmath>

#include "tilevane/style/conversions.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/operators.h"

namespace tilevane::ops {

namespace {

// Declared ahead because the two functions call each other: a list inside a list is named by the
// same rules.
std::u16string typeName(const ExprValue& v);

// Names a list by its common item type and its length: two texts give "array<string, 2>", a number
// and a text give "array<value, 2>", and an empty list gives "array<value, 0>". Nested lists share
// a type only if their full names agree, so inner lists of different lengths make the outer item
// type "value".
std::u16string listTypeName(const ValueList& items) {
  std::u16string item;
  bool same = !items.empty();
  for (std::size_t i = 0; i < items.size() && same; ++i) {
    std::u16string name = typeName(items[i]);
    if (i == 0) item = std::move(name);
    else if (name != item) same = false;
  }
  std::u16string out = u"array<";
  out += same ? item : u"value";
  out += u", ";
  // The digits are ASCII, so each char widens to UTF-16 unchanged.
  for (char ch : formatInteger(static_cast<std::int64_t>(items.size()))) out.push_back(static_cast<char16_t>(ch));
  out.push_back(u'>');
  return out;
}

std::u16string typeName(const ExprValue& v) {
  switch (v.kind()) {
    case ValueKind::Null: return u"null";
    case ValueKind::Boolean: return u"boolean";
    // The two numeric kinds share one name, so a list mixing integers and doubles still counts as
    // uniform.
    case ValueKind::Integer:
    case ValueKind::Double: return u"number";
    case ValueKind::Text: return u"string";
    case ValueKind::Color: return u"color";
    case ValueKind::List: return listTypeName(v.asList());
    case ValueKind::Map: return u"object";
    case ValueKind::Error: return u"error";
  }
  return u"value";
}

NodePtr compileToString(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  return makeNode([a](const EvalContext& c) {
    ExprValue v = a->eval(c);
    // A text goes back as it is, without the length check; converted values pass through
    // textResult, which turns an overlong text into the error marker.
    if (v.isError() || v.isText()) return v;
    return textResult(toStringValue(v));
  });
}

NodePtr compileToBoolean(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  return makeNode([a](const EvalContext& c) {
    ExprValue v = a->eval(c);
    // Errors leave before toBoolean, so a failed operand is never reported as true or false.
    if (v.isError()) return v;
    return ExprValue::boolean(toBoolean(v));
  });
}

// Takes the first operand that converts; the later ones are fallbacks and are not evaluated after
// a success. An error ends the search at once instead of moving on, and with no convertible
// operand the result is the error marker.
NodePtr compileToNumber(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      switch (v.kind()) {
        case ValueKind::Error: return v;
        // Null counts as a successful 0, so a fallback after a null operand is not reached.
        case ValueKind::Null: return ExprValue::number(0);
        case ValueKind::Integer:
        case ValueKind::Double:
          // A number that is NaN or infinite is passed over in favour of the next operand.
          if (std::isfinite(v.toDouble())) return ExprValue::number(v.toDouble());
          break;
        case ValueKind::Text:
          // A text that parseNumber refuses, such as "12px", also leads to the next operand.
          if (auto d = parseNumber(std::u16string_view(v.asText()))) return ExprValue::number(*d);
          break;
        case ValueKind::Boolean: return ExprValue::number(v.asBool() ? 1 : 0);
        default: break;
      }
    }
    return ExprValue::error();
  });
}

NodePtr compileToColor(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      // An error stops the search here, whereas a value that merely is no colour lets the next
      // operand try.
      if (v.isError() || v.isColor()) return v;
      if (auto color = toColor(v)) return ExprValue::color(*color);
    }
    return ExprValue::error();
  });
}

NodePtr compileTypeof(ExpressionParser& p, const Json& list) {
  NodePtr a = p.operand(list, 1);
  return makeNode([a](const EvalContext& c) {
    ExprValue v = a->eval(c);
    if (v.isError()) return v;
    return ExprValue::text(typeName(v));
  });
}

// Returns the first operand that already has the wanted kind, without converting anything.
// Operands of other kinds are skipped, but an error is returned immediately.
template <ValueKind kKind>
NodePtr compileAssertion(ExpressionParser& p, const Json& list) {
  auto operands = p.operandsFrom(list, 1);
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (v.isError()) return v;
      // Double stands for numbers in general, so integers must pass too; comparing kinds directly
      // would reject them.
      if constexpr (kKind == ValueKind::Double) {
        if (v.isNumber()) return v;
      } else {
        if (v.kind() == kKind) return v;
      }
    }
    return ExprValue::error();
  });
}

// Handles three forms: operands alone, an item type before them, or an item type and a length
// before them. `first` marks where the operands begin, after any arguments recognised here.
NodePtr compileArray(ExpressionParser& p, const Json& list) {
  std::optional<ValueKind> itemKind;
  std::optional<double> length;
  std::size_t first = 1;
  // At least one element must follow the type name; in a two-element list the text is itself the
  // operand. An unknown type name also stays an operand.
  if (list.size() >= 3 && list[1].is_string()) {
    const auto& t = list[1].get_ref<const std::string&>();
    if (t == "string") itemKind = ValueKind::Text;
    else if (t == "number") itemKind = ValueKind::Double;
    else if (t == "boolean") itemKind = ValueKind::Boolean;
    if (itemKind) first = 2;
  }
  // The fourth element ensures that an operand remains after the length: in ["array", "number", 3]
  // the 3 is the operand. A null length is consumed but sets no limit.
  if (itemKind && list.size() >= 4) {
    const Json& l = list[2];
    if (l.is_null()) {
      first = 3;
    } else if (l.is_number()) {
      const double d = l.get<double>();
      // Just whole, non-negative numbers are lengths; others stay among the operands.
      if (d >= 0 && std::trunc(d) == d) {
        length = d;
        first = 3;
      }
    }
  }
  auto operands = p.operandsFrom(list, first);
  return makeNode([operands = std::move(operands), itemKind, length](const EvalContext& c) {
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (v.isError()) return v;
      if (!v.isList()) continue;
      const auto& items = v.asList();
      if (length && static_cast<double>(items.size()) != *length) continue;
      bool ok = true;
      if (itemKind) {
        // An empty list passes whatever the item type is, since no item contradicts it.
        for (const auto& item : items) {
          bool match = *itemKind == ValueKind::Double ? item.isNumber() : item.kind() == *itemKind;
          if (!match) {
            ok = false;
            break;
          }
        }
      }
      if (ok) return v;
    }
    return ExprValue::error();
  });
}

}  // namespace

void addConversionOperators(OperatorTable& t) {
  t["to-string"] = compileToString;
  t["to-number"] = compileToNumber;
  t["to-boolean"] = compileToBoolean;
  t["to-color"] = compileToColor;
  t["typeof"] = compileTypeof;
  t["string"] = compileAssertion<ValueKind::Text>;
  t["number"] = compileAssertion<ValueKind::Double>;
  t["boolean"] = compileAssertion<ValueKind::Boolean>;
  t["object"] = compileAssertion<ValueKind::Map>;
  t["array"] = compileArray;
}

}  // namespace tilevane::ops
