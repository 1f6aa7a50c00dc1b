// Membership and position operators on lists and texts: in, index-of, at,
// slice, length. Text positions count code points, except the from-index of
// index-of, which counts UTF-16 code units.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "tilevane/style/conversions.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"
#include "tilevane/style/value_rules.h"

namespace tilevane::ops {

namespace {

// Kinds that can be searched for; lists, maps, colours and errors are not among them.
bool isScalarNeedle(const ExprValue& v) { return v.isNull() || v.isText() || v.isNumber() || v.isBool(); }

std::u16string needleText(const ExprValue& v) { return v.isNull() ? std::u16string(u"null") : toStringValue(v); }

// Start and end of a slice of a sequence of `length` elements.
std::pair<std::size_t, std::size_t> sliceRange(double length, double start, std::optional<double> end) {
  // Negative indexes count from the end, and results are limited to 0 through length. For length
  // 5, -2 becomes 3, -9 becomes 0 and 9 becomes 5.
  auto clampIndex = [length](double i) {
    i = std::trunc(i);
    if (i < 0) i = std::max(length + i, 0.0);
    else i = std::min(i, length);
    return i;
  };
  const double s = clampIndex(start);
  double e = end ? clampIndex(*end) : length;
  // An end before the start gives an empty range, so callers can subtract the two without wrapping
  // below zero.
  if (e < s) e = s;
  return {static_cast<std::size_t>(s), static_cast<std::size_t>(e)};
}

// Recognises a haystack written as ["literal", [...]], whose items are known at compile time.
// Checking the size first keeps the two element reads in bounds.
bool isLiteralList(const Json* raw) {
  return raw && raw->is_array() && raw->size() >= 2 && (*raw)[0].is_string() && (*raw)[0] == "literal" &&
         (*raw)[1].is_array();
}

// A literal list becomes a hash set, so each evaluation is one lookup; any other haystack is
// evaluated and scanned. In the set case both items and needle go through matchKey, while the scan
// compares with looseEquals.
NodePtr compileIn(ExpressionParser& p, const Json& list) {
  NodePtr needle = p.operand(list, 1);
  const Json* rawHaystack = rawOperand(list, 2);
  if (isLiteralList(rawHaystack)) {
    std::unordered_set<ExprValue, ValueHash> set;
    for (const auto& item : (*rawHaystack)[1]) set.insert(matchKey(valueFromJson(item)));
    return makeNode([needle, set = std::move(set)](const EvalContext& c) {
      ExprValue v = needle->eval(c);
      // Membership is tested before the needle's kind, so an unsearchable needle gives the error
      // marker only when it is not in the set.
      if (set.count(matchKey(v))) return ExprValue::boolean(true);
      return isScalarNeedle(v) ? ExprValue::boolean(false) : ExprValue::error();
    });
  }
  NodePtr haystack = p.operand(list, 2);
  return makeNode([needle, haystack](const EvalContext& c) {
    ExprValue v = needle->eval(c);
    if (v.isError()) return v;
    ExprValue h = haystack->eval(c);
    // A haystack that toBoolean takes as false contains nothing; this is decided before the
    // needle's kind is checked, so even a list as needle yields false here.
    if (!toBoolean(h)) return ExprValue::boolean(false);
    if (!isScalarNeedle(v)) return ExprValue::error();
    if (h.isList()) {
      for (const auto& item : h.asList()) {
        if (looseEquals(item, v)) return ExprValue::boolean(true);
      }
      return ExprValue::boolean(false);
    }
    // In a text, the needle's text form is searched as a substring.
    if (h.isText()) return ExprValue::boolean(h.asText().find(needleText(v)) != std::u16string::npos);
    return ExprValue::error();
  });
}

// Returns the position of the first match, or -1 if there is none. Lists compare items with
// looseEquals, and texts look for the needle's text form.
NodePtr compileIndexOf(ExpressionParser& p, const Json& list) {
  NodePtr needle = p.operand(list, 1);
  NodePtr haystack = p.operand(list, 2);
  NodePtr from = list.size() > 3 ? p.operand(list, 3) : nullptr;
  return makeNode([needle, haystack, from](const EvalContext& c) {
    ExprValue v = needle->eval(c);
    ExprValue h = haystack->eval(c);
    if (!isScalarNeedle(v) || !(h.isList() || h.isText())) return ExprValue::error();
    double start = 0;
    if (from) {
      auto f = asNumber(from->eval(c));
      if (!f) return ExprValue::error();
      start = std::trunc(*f);
    }
    if (h.isList()) {
      const auto& items = h.asList();
      const double length = static_cast<double>(items.size());
      // In a list a negative start counts from the end, so -2 in five items begins at 3; in a
      // text, below, it simply means the beginning.
      if (start < 0) start = std::max(length + start, 0.0);
      // Limited to the length while still a double, so that a huge start fits size_t; the loop
      // then runs zero times.
      for (auto i = static_cast<std::size_t>(std::min(start, length)); i < items.size(); ++i) {
        if (looseEquals(items[i], v)) return ExprValue::integer(static_cast<std::int64_t>(i));
      }
      return ExprValue::integer(-1);
    }
    const auto& text = h.asText();
    const double length = static_cast<double>(text.size());
    if (start < 0) start = 0;
    auto pos = text.find(needleText(v), static_cast<std::size_t>(std::min(start, length)));
    if (pos == std::u16string::npos) return ExprValue::integer(-1);
    // find reports UTF-16 units, so the text before the match is counted again in code points.
    // After a character of two units, the "b" of "ab" is at unit 3 but at position 2.
    return ExprValue::integer(static_cast<std::int64_t>(codePointCount(std::u16string_view(text).substr(0, pos))));
  });
}

NodePtr compileAt(ExpressionParser& p, const Json& list) {
  NodePtr index = p.operand(list, 1);
  NodePtr items = p.operand(list, 2);
  return makeNode([index, items](const EvalContext& c) {
    ExprValue i = index->eval(c);
    ExprValue l = items->eval(c);
    if (!i.isNumber() || !l.isList()) return ExprValue::error();
    const double d = i.toDouble();
    const auto& v = l.asList();
    // Written as a negation so that NaN is refused as well. Negative, fractional and too large
    // indexes give the error marker, and the size is checked before the cast.
    if (!(d >= 0) || d >= static_cast<double>(v.size()) || std::trunc(d) != d) return ExprValue::error();
    return v[static_cast<std::size_t>(d)];
  });
}

NodePtr compileSlice(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  NodePtr start = p.operand(list, 2);
  NodePtr end = list.size() > 3 ? p.operand(list, 3) : nullptr;
  return makeNode([input, start, end](const EvalContext& c) {
    ExprValue in = input->eval(c);
    auto s = asNumber(start->eval(c));
    if (!s) return ExprValue::error();
    std::optional<double> e;
    if (end) {
      e = asNumber(end->eval(c));
      // An end that is present but not a number is an error; only an absent end means the rest of
      // the sequence.
      if (!e) return ExprValue::error();
    }
    if (in.isText()) {
      std::u16string_view text(in.asText());
      // The range is computed in code points and then mapped to code units, so a cut never falls
      // inside a surrogate pair: the first element of a text may be two units long.
      auto [from, to] = sliceRange(static_cast<double>(codePointCount(text)), *s, e);
      const std::size_t a = codeUnitOffset(text, from);
      const std::size_t b = codeUnitOffset(text, to);
      return ExprValue::text(text.substr(a, b - a));
    }
    if (in.isList()) {
      const auto& items = in.asList();
      auto [from, to] = sliceRange(static_cast<double>(items.size()), *s, e);
      return ExprValue::list(ValueList(items.begin() + from, items.begin() + to));
    }
    return ExprValue::error();
  });
}

// Counts code points for a text and items for a list, the units that slice uses, so the result can
// serve as its end. Other kinds give the error marker.
NodePtr compileLength(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  return makeNode([input](const EvalContext& c) {
    ExprValue v = input->eval(c);
    if (v.isText()) return ExprValue::integer(static_cast<std::int64_t>(codePointCount(v.asText())));
    if (v.isList()) return ExprValue::integer(static_cast<std::int64_t>(v.asList().size()));
    return ExprValue::error();
  });
}

}  // namespace

void addListOperators(OperatorTable& t) {
  t["in"] = compileIn;
  t["index-of"] = compileIndexOf;
  t["at"] = compileAt;
  t["slice"] = compileSlice;
  t["length"] = compileLength;
}

}  // namespace tilevane::ops
