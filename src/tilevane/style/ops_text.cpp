// Text operators (concat, format, join, split, upcase, downcase, image), the
// fixed answers of the locale operators, and semiliteral.
#include "tilevane/style/conversions.h"
#include "tilevane/style/label_case.h"
#include "tilevane/style/operators.h"

namespace tilevane::ops {

namespace {

// Shared by concat and format. An operand's error is passed on as it is, while other values are
// appended in their string form, so numbers need no conversion by the style.
NodePtr concatOf(std::vector<NodePtr> operands) {
  return makeNode([operands = std::move(operands)](const EvalContext& c) {
    std::u16string out;
    for (const auto& o : operands) {
      ExprValue v = o->eval(c);
      if (v.isError()) return v;
      appendStringValue(out, v);
      // Checking after each append stops the growth early: the text passes the limit by at most
      // one operand before evaluation ends.
      if (out.size() > kMaxTextLength) return ExprValue::error();
    }
    return textResult(std::move(out));
  });
}

NodePtr compileConcat(ExpressionParser& p, const Json& list) { return concatOf(p.operandsFrom(list, 1)); }

NodePtr compileFormat(ExpressionParser& p, const Json& list) {
  // Only the plain text of a formatted value is kept: section options and
  // images are dropped.
  std::vector<NodePtr> operands;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Json& part = list[i];
    // Skipped parts are never compiled, so nothing they read is noted with the parser. ["format",
    // "A", {"font-scale": 2}, ["image", "x"], "B"] yields "AB".
    if (part.is_object()) continue;
    if (part.is_array() && !part.empty() && part[0].is_string() && part[0] == "image") continue;
    operands.push_back(p.compile(part));
  }
  return concatOf(std::move(operands));
}

// Stricter than concat: each list item must already be text, and a number among them makes the
// result an error.
NodePtr compileJoin(ExpressionParser& p, const Json& list) {
  NodePtr items = p.operand(list, 1);
  NodePtr separator = p.operand(list, 2);
  return makeNode([items, separator](const EvalContext& c) {
    ExprValue l = items->eval(c);
    ExprValue s = separator->eval(c);
    if (!l.isList() || !s.isText()) return ExprValue::error();
    std::u16string out;
    bool first = true;
    for (const auto& item : l.asList()) {
      if (!item.isText()) return ExprValue::error();
      // A flag is used because `out` may still be empty after the first item: joining "" and "a"
      // with "," must give ",a".
      if (!first) out += s.asText();
      first = false;
      out += item.asText();
      if (out.size() > kMaxTextLength) return ExprValue::error();
    }
    return textResult(std::move(out));
  });
}

NodePtr compileSplit(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  NodePtr separator = p.operand(list, 2);
  return makeNode([input, separator](const EvalContext& c) {
    ExprValue in = input->eval(c);
    ExprValue sep = separator->eval(c);
    if (!in.isText() || !sep.isText()) return ExprValue::error();
    const std::u16string& text = in.asText();
    const std::u16string& s = sep.asText();
    ValueList pieces;
    // An empty separator needs its own branch, because find would match at `start` each time
    // without moving it and the loop below would not end. Splitting goes by UTF-16 unit, so a
    // surrogate pair becomes two pieces, and empty text gives an empty list.
    if (s.empty()) {
      pieces.reserve(text.size());
      for (char16_t unit : text) pieces.push_back(ExprValue::text(std::u16string(1, unit)));
      return ExprValue::list(std::move(pieces));
    }
    // Splitting "a,,b" at "," finds matches at 1 and 2, giving "a" and an empty piece, and leaves
    // `start` at 3 for the tail "b".
    std::size_t start = 0;
    for (;;) {
      std::size_t pos = text.find(s, start);
      if (pos == std::u16string::npos) break;
      pieces.push_back(ExprValue::text(text.substr(start, pos - start)));
      start = pos + s.size();
    }
    // The tail is added even when empty, so the list has one piece more than there were matches:
    // "a," gives "a" and "", and empty text gives one empty piece.
    pieces.push_back(ExprValue::text(text.substr(start)));
    return ExprValue::list(std::move(pieces));
  });
}

template <bool kUpper>
NodePtr compileCase(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  return makeNode([input](const EvalContext& c) {
    ExprValue v = input->eval(c);
    if (!v.isText()) return ExprValue::error();
    return textResult(kUpper ? upperCaseLabel(v.asText()) : lowerCaseText(v.asText()));
  });
}

// An image is represented by its name alone; whether such an image exists is not checked here.
NodePtr compileImage(ExpressionParser& p, const Json& list) {
  NodePtr input = p.operand(list, 1);
  return makeNode([input](const EvalContext& c) {
    ExprValue v = input->eval(c);
    return v.isText() ? v : ExprValue::error();
  });
}

NodePtr compileTrue(ExpressionParser&, const Json&) { return constantNode(ExprValue::boolean(true)); }
NodePtr compileLocale(ExpressionParser&, const Json&) { return constantNode(ExprValue::text(u"en")); }
// The options of a collator are never compiled, so they add no dependencies.
NodePtr compileCollator(ExpressionParser&, const Json&) { return nullNode(); }

NodePtr compileSemiliteral(ExpressionParser& p, const Json& list) {
  if (list.size() != 2) return p.unsupported("semiliteral needs exactly one argument");
  const Json& value = list[1];
  // One array among the elements decides the reading. ["get", "x"] has none and stays a constant
  // list of two texts, whereas in [1, ["get", "x"]] each element is compiled and evaluated. Only
  // direct elements are examined.
  bool nested = false;
  if (value.is_array()) {
    for (const auto& item : value) nested = nested || item.is_array();
  }
  if (!nested) return constantNode(valueFromJson(value));
  std::vector<NodePtr> items;
  items.reserve(value.size());
  for (const auto& item : value) items.push_back(p.compile(item));
  return makeNode([items = std::move(items)](const EvalContext& c) {
    ValueList out;
    out.reserve(items.size());
    for (const auto& item : items) {
      ExprValue v = item->eval(c);
      // An error in one element replaces the whole list.
      if (v.isError()) return v;
      out.push_back(std::move(v));
    }
    return ExprValue::list(std::move(out));
  });
}

}  // namespace

void addTextOperators(OperatorTable& t) {
  t["concat"] = compileConcat;
  t["format"] = compileFormat;
  t["join"] = compileJoin;
  t["split"] = compileSplit;
  t["upcase"] = compileCase<true>;
  t["downcase"] = compileCase<false>;
  t["image"] = compileImage;
  t["is-supported-script"] = compileTrue;
  t["resolved-locale"] = compileLocale;
  t["collator"] = compileCollator;
  t["semiliteral"] = compileSemiliteral;
}

}  // namespace tilevane::ops
