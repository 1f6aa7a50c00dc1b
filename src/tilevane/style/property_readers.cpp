/*
 * Readers that turn a style value into a property holder by trying cheap forms first: an absent
 * value gives a constant holder of the fallback, and a literal of the expected form gives a
 * constant holder of that literal. What remains goes to parser_ together with a test of the result
 * type, and the compiled expression is wrapped with the fallback. Texts with {key} tokens take a
 * path of their own: they are split into tokens once, when the property is read, and joined with
 * feature properties at each evaluation. The readers share one parser, which also collects the
 * feature keys that are read, so code building nodes by hand has to report its reads there.
 */
#include "tilevane/style/property_readers.h"

#include <map>
#include <nlohmann/json.hpp>

#include "tilevane/style/conversions.h"
#include "tilevane/style/expression_operators.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace accepts {
bool isNumber(const ExprValue& v) { return v.isNumber(); }
bool isString(const ExprValue& v) { return v.isText(); }
bool isBool(const ExprValue& v) { return v.isBool(); }
bool isColor(const ExprValue& v) { return toColor(v).has_value(); }
// Takes a lone number as well as a list, because padding() wraps a number result into a list after
// evaluation.
bool isPadding(const ExprValue& v) { return asNumber(v).has_value() || asNumberList(v).has_value(); }
bool isStringList(const ExprValue& v) { return asStringList(v).has_value(); }
}  // namespace accepts

// Decides whether an array is an expression or a plain list of texts: ["get", "font"] starts with
// an operator and is compiled, ["Regular", "Bold"] does not and can become a constant list. An
// operator absent from this set would make stringList() read an all-text expression as a literal.
// The set is built on the first call and shared afterwards.
const std::set<std::string>& expressionOperators() {
  static const std::set<std::string> names{
      "literal", "get", "has", "properties", "id", "geometry-type", "zoom", "global-state", "let", "var", "!", "==",
      "!=", "<", "<=", ">", ">=", "all", "any", "case", "match", "coalesce", "within", "distance", "step",
      "interpolate", "interpolate-hcl", "interpolate-lab", "in", "index-of", "at", "slice", "length", "to-string",
      "to-number", "to-boolean", "to-color", "typeof", "string", "number", "boolean", "object", "array",
      "semiliteral", "image", "format", "number-format", "concat", "join", "split", "upcase", "downcase",
      "is-supported-script", "resolved-locale", "collator", "rgb", "rgba", "to-rgba", "+", "*", "-", "/", "%", "^",
      "abs", "ceil", "floor", "round", "sqrt", "ln", "log2", "log10", "sin", "cos", "tan", "asin", "acos", "atan",
      "min", "max", "e", "pi", "ln2", "feature-state", "heatmap-density", "line-progress", "accumulated",
      "elevation"};
  return names;
}

namespace {

bool startsWithOperator(const Json& array) {
  return !array.empty() && array[0].is_string() && expressionOperators().count(array[0].get<std::string>()) > 0;
}

// True for an empty array too, so callers that need at least one number test for emptiness
// themselves.
bool allNumbers(const Json& array) {
  for (const auto& item : array) {
    if (!item.is_number()) return false;
  }
  return true;
}

std::vector<double> numbersOf(const Json& array) {
  std::vector<double> out;
  out.reserve(array.size());
  for (const auto& item : array) out.push_back(item.get<double>());
  return out;
}

// Gives nullopt both for a value that is not a text and for a text that is no colour, so callers
// can hand either case on to the parser.
std::optional<Color> colorOfText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return toColor(ExprValue::textUtf8(value.get_ref<const std::string&>()));
}

// Offsets count UTF-16 units and end is exclusive: in "{name} st" the token has begin 0, end 6 and
// key "name".
struct Token {
  std::size_t begin, end;  // of the whole "{key}"
  std::u16string key;
};

// Non-overlapping tokens left to right: "{", one or more characters other
// than braces, "}".
std::vector<Token> findTokens(const std::u16string& text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != u'{') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && text[j] != u'{' && text[j] != u'}') ++j;
    if (j < text.size() && text[j] == u'}' && j > i + 1) {
      tokens.push_back(Token{i, j + 1, text.substr(i + 1, j - i - 1)});
      i = j + 1;
    } else {
      // No token starts here: the braces are empty, the text ended, or another "{" came first.
      // Resuming at j rather than behind it lets that brace open a token, so "{a{b}" still yields
      // "b". As j is at least i + 1, the scan always moves forward.
      i = j;
    }
  }
  return tokens;
}

// A legacy function's stop outputs given as single texts become one-item lists.
Json bracketStringOutputs(const Json& object) {
  // Works on a copy, so the style's own JSON stays as it was. A stop [5, "A"] becomes [5, ["A"]],
  // and a text default is wrapped the same way, giving outputs the list form that stringList()
  // asks the parser for. Outputs that are not texts are left alone.
  Json copy = object;
  auto stops = copy.find("stops");
  if (stops != copy.end() && stops->is_array()) {
    for (auto& stop : *stops) {
      if (stop.is_array() && stop.size() > 1 && stop[1].is_string()) stop[1] = Json::array({stop[1]});
    }
  }
  auto fallback = copy.find("default");
  if (fallback != copy.end() && fallback->is_string()) *fallback = Json::array({*fallback});
  return copy;
}

bool hasBrace(const Json& value) {
  return value.is_string() && value.get_ref<const std::string&>().find('{') != std::string::npos;
}

}  // namespace

// The fallback travels into the holder along with the compiled expression, while a literal number
// needs none. The interpolated flag matters only on the parser path.
DoubleProp PropertyReaders::number(const Json* value, double fallback, bool interpolated) {
  if (!value) return DoubleProp::constant(fallback);
  if (value->is_number()) return DoubleProp::constant(value->get<double>());
  return DoubleProp(parser_.parseForProperty(*value, accepts::isNumber, nullptr, interpolated), fallback);
}

std::optional<DoubleProp> PropertyReaders::optionalNumber(const Json* value) {
  if (!value) return std::nullopt;
  return number(value, 0);
}

// Differs from optionalNumber() in passing interpolated as false to the parser.
std::optional<DoubleProp> PropertyReaders::sortKey(const Json* value) {
  if (!value) return std::nullopt;
  return number(value, 0, false);
}

// The flag tells whether the compiled value reads the zoom. Absent and literal values cannot, so
// they go through number() and report false; the rest is compiled here because number() would not
// hand back the readsZoom flag.
std::pair<DoubleProp, bool> PropertyReaders::numberReadingZoom(const Json* value, double fallback) {
  if (!value || value->is_number()) return {number(value, fallback), false};
  CompiledProperty compiled = parser_.parseForProperty(*value, accepts::isNumber);
  return {DoubleProp(compiled, fallback), compiled.readsZoom};
}

// A literal [1, 2, 3] gives three constant holders. Anything else, including an empty array,
// becomes a single holder from number(), so the result is never empty.
std::vector<DoubleProp> PropertyReaders::numbers(const Json* value, double fallback) {
  if (value && value->is_array() && !value->empty() && allNumbers(*value)) {
    std::vector<DoubleProp> out;
    for (const auto& item : *value) out.push_back(DoubleProp::constant(item.get<double>()));
    return out;
  }
  return {number(value, fallback)};
}

ColorProp PropertyReaders::color(const Json* value, const Color& fallback) {
  if (!value) return ColorProp::constant(fallback);
  if (auto c = colorOfText(*value)) return ColorProp::constant(*c);
  return ColorProp(parser_.parseForProperty(*value, accepts::isColor), fallback);
}

std::pair<ColorProp, bool> PropertyReaders::colorReadingZoom(const Json* value) {
  constexpr Color kBlackColor{0, 0, 0, 1};
  // Same split as in numberReadingZoom(): only a value that has to be compiled can report a zoom
  // read. The fallback is opaque black in both branches.
  if (!value || colorOfText(*value)) return {color(value, kBlackColor), false};
  CompiledProperty compiled = parser_.parseForProperty(*value, accepts::isColor);
  return {ColorProp(compiled, kBlackColor), compiled.readsZoom};
}

std::vector<ColorProp> PropertyReaders::colors(const Json* value, const Color& fallback) {
  if (value && value->is_array() && !value->empty() && !startsWithOperator(*value)) {
    std::vector<ColorProp> out;
    for (const auto& item : *value) {
      auto c = colorOfText(item);
      // One entry that is no literal colour discards the whole list, and the value is then read as
      // a single colour by color(). ["red", "blue"] gives two holders; ["red", 5] goes to the
      // parser as a whole.
      if (!c) {
        out.clear();
        break;
      }
      out.push_back(ColorProp::constant(*c));
    }
    if (!out.empty()) return out;
  }
  return {color(value, fallback)};
}

BoolProp PropertyReaders::boolean(const Json* value, bool fallback) {
  if (!value) return BoolProp::constant(fallback);
  if (value->is_boolean()) return BoolProp::constant(value->get<bool>());
  return BoolProp(parser_.parseForProperty(*value, accepts::isBool), fallback);
}

// accept and enumValues apply only to values that the parser compiles; a literal text is taken as
// written. The fallback is moved on each path that uses it, and only one path runs per call.
StringProp PropertyReaders::string(const Json* value, std::u16string fallback, AcceptsFn accept,
                                   const std::set<std::string>* enumValues) {
  if (!value) return StringProp::constant(std::move(fallback));
  if (value->is_string()) {
    if (!hasBrace(*value)) return StringProp::constant(utf8ToUtf16(value->get_ref<const std::string&>()));
    // A brace makes the text depend on the feature, so it becomes a compiled node instead of a
    // constant. The zoom flag is false because a template reads nothing but properties. A text
    // such as "{}" has a brace but no token, and its node is simply constant.
    NodePtr node = tokenTemplate(value->get_ref<const std::string&>());
    return StringProp(CompiledProperty{CompiledExpression(node), false, false}, std::move(fallback));
  }
  return StringProp(parser_.parseForProperty(*value, std::move(accept), enumValues), std::move(fallback));
}

NodePtr PropertyReaders::tokenTemplate(const std::string& utf8) {
  std::u16string text = utf8ToUtf16(utf8);
  std::vector<Token> tokens = findTokens(text);
  if (tokens.empty()) return constantNode(ExprValue::text(std::move(text)));
  // The parser never sees these tokens as an expression, so the reads are reported by hand.
  // Without this its record would lack the keys the template looks up during evaluation.
  parser_.noteReadsFeature();
  for (const auto& token : tokens) parser_.noteReadKey(utf16ToUtf8(token.key));
  // The text is exactly one token, as in "{name}", so there is nothing to join and the property's
  // text is returned directly. A missing property gives an empty text.
  if (tokens.size() == 1 && tokens[0].begin == 0 && tokens[0].end == text.size()) {
    return ops::makeNode([key = tokens[0].key](const EvalContext& c) {
      const ExprValue* v = c.propertyMap().find(key);
      return v ? toStringExpr(*v) : ExprValue::text(u"");
    });
  }
  // There is always one more piece than there are keys, with empty pieces where tokens touch each
  // other or an end of the text. "A {x} B {y}" splits into "A ", " B " and "" with keys x and y;
  // for x = 1 and no y the result is "A 1 B ". The evaluation loop relies on this when it reads
  // pieces[i + 1].
  std::vector<std::u16string> pieces;
  std::vector<std::u16string> keys;
  std::size_t at = 0;
  for (const auto& token : tokens) {
    pieces.push_back(text.substr(at, token.begin - at));
    keys.push_back(token.key);
    at = token.end;
  }
  pieces.push_back(text.substr(at));
  return ops::makeNode([pieces = std::move(pieces), keys = std::move(keys)](const EvalContext& c) {
    std::u16string out = pieces[0];
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (const ExprValue* v = c.propertyMap().find(keys[i])) appendStringValue(out, *v);
      out += pieces[i + 1];
    }
    return ops::textResult(std::move(out));
  });
}

// Plain texts and expressions go through string(); only a function object with a stops array is
// handled here. Its outputs may themselves contain tokens, so evaluation takes two steps: the
// function picks an output text, then the template compiled for that text fills in the properties.
StringProp PropertyReaders::tokenString(const Json* value) {
  if (!value || !value->is_object()) return string(value, u"", [](const ExprValue&) { return true; });
  auto stops = value->find("stops");
  if (stops == value->end() || !stops->is_array()) return string(value, u"", [](const ExprValue&) { return true; });
  std::map<std::u16string, NodePtr> templates;
  // Templates are keyed by the complete output text, so an output repeated in several stops is
  // compiled once. The brace test is false for anything but a text, which makes the get_ref calls
  // below valid.
  auto addTemplate = [&](const Json& text) {
    if (!hasBrace(text)) return;
    std::u16string key = utf8ToUtf16(text.get_ref<const std::string&>());
    if (!templates.count(key)) templates.emplace(std::move(key), tokenTemplate(text.get_ref<const std::string&>()));
  };
  for (const auto& stop : *stops) {
    if (stop.is_array() && stop.size() > 1) addTemplate(stop[1]);
  }
  auto fallback = value->find("default");
  if (fallback != value->end()) addTemplate(*fallback);
  CompiledProperty compiled = parser_.parseForProperty(*value, [](const ExprValue&) { return true; });
  // No output has a brace, so the compiled function can be used without the lookup step.
  if (templates.empty()) return StringProp(compiled, u"");
  NodePtr function = compiled.expression.node();
  NodePtr node = ops::makeNode([function, templates = std::move(templates)](const EvalContext& c) {
    ExprValue v = function->eval(c);
    // With stops [[0, "{name}"], [10, "x"]], a result of "{name}" is found in the map and replaced
    // by the feature's name, while "x" has no template and passes through unchanged, as do results
    // that are not texts.
    if (v.isText()) {
      auto it = templates.find(v.asText());
      if (it != templates.end()) return it->second->eval(c);
    }
    return v;
  });
  // The wrapper reads the zoom exactly when the function does, so that flag is carried over.
  return StringProp(CompiledProperty{CompiledExpression(node), compiled.readsZoom, false}, u"");
}

NumListProp PropertyReaders::numList(const Json* value, std::vector<double> fallback, bool interpolated,
                                     std::optional<std::size_t> length) {
  if (!value) return NumListProp::constant(std::move(fallback));
  if (value->is_array() && !value->empty() && allNumbers(*value)) {
    // A literal of the wrong length is reported rather than thrown, and the fallback is used: for
    // length 2, [1, 2, 3] is reported as "[1, 2, 3] is not a list of 2 numbers".
    if (length && value->size() != *length) {
      std::string written = "[";
      for (std::size_t i = 0; i < value->size(); ++i) written += (i ? ", " : "") + ops::jsonAsWritten((*value)[i]);
      parser_.unsupported(written + "] is not a list of " + std::to_string(*length) + " numbers");
      return NumListProp::constant(std::move(fallback));
    }
    return NumListProp::constant(numbersOf(*value));
  }
  // Computed lists are held to the same length as literals. The length is captured by value
  // because the test is handed to the parser, and the holder receives it as well.
  auto accept = [length](const ExprValue& v) { return asNumberList(v, length).has_value(); };
  CompiledProperty compiled = parser_.parseForProperty(*value, accept, nullptr, interpolated);
  return NumListProp(compiled.expression, std::move(fallback), compiled.zoomOnly, length);
}

std::optional<NumListProp> PropertyReaders::optionalNumList(const Json* value) {
  if (!value) return std::nullopt;
  return numList(value, {0, 0}, true, 2);
}

// The result is always given as a list: a literal 5 becomes [5] and an absent value [2]. An empty
// array passes allNumbers() but is turned away by numList()'s literal branch and so reaches the
// parser.
NumListProp PropertyReaders::padding(const Json* value) {
  if (!value) return NumListProp::constant({2});
  if (value->is_number()) return NumListProp::constant({value->get<double>()});
  if (value->is_array() && allNumbers(*value)) return numList(value, {2});
  CompiledProperty compiled = parser_.parseForProperty(*value, accepts::isPadding);
  NodePtr function = compiled.expression.node();
  NodePtr node = ops::makeNode([function](const EvalContext& c) {
    ExprValue v = function->eval(c);
    // An expression may yield a lone number, which isPadding accepts; wrapping it here gives the
    // holder the same one-item list as a literal number.
    return v.isNumber() ? ExprValue::list({v}) : v;
  });
  return NumListProp(CompiledExpression(node), {2}, compiled.zoomOnly);
}

AnchorOffsetsProp PropertyReaders::anchorOffsets(const Json* value) {
  // A literal list starts with a text that is no operator, such as ["top", [0, 1]]. If parse()
  // cannot read it as pairs, the value still goes to the parser below.
  if (value && value->is_array() && !value->empty() && (*value)[0].is_string() && !startsWithOperator(*value)) {
    if (auto pairs = AnchorOffsetsProp::parse(valueFromJson(*value))) return AnchorOffsetsProp::constant(*pairs);
  }
  // An absent value is passed on as JSON null, so this reader has no separate branch for it and
  // takes no fallback from the caller.
  CompiledProperty compiled = parser_.parseForProperty(value ? *value : Json());
  return AnchorOffsetsProp(compiled.expression, compiled.zoomOnly);
}

StringListProp PropertyReaders::stringList(const Json* value, std::vector<std::u16string> fallback) {
  if (!value) return StringListProp::constant(std::move(fallback));
  if (value->is_string()) return StringListProp::constant({utf8ToUtf16(value->get_ref<const std::string&>())});
  if (value->is_array() && !value->empty() && !startsWithOperator(*value)) {
    std::vector<std::u16string> texts;
    for (const auto& item : *value) {
      // A single entry that is not a text rules out the literal reading; the emptied list then
      // sends the whole array to the parser.
      if (!item.is_string()) {
        texts.clear();
        break;
      }
      texts.push_back(utf8ToUtf16(item.get_ref<const std::string&>()));
    }
    if (!texts.empty()) return StringListProp::constant(std::move(texts));
  }
  // Only legacy function objects have outputs to wrap; expression arrays are compiled as they are.
  const Json source = value->is_object() ? bracketStringOutputs(*value) : *value;
  CompiledProperty compiled = parser_.parseForProperty(source, accepts::isStringList);
  return StringListProp(compiled.expression, std::move(fallback), compiled.zoomOnly);
}

}  // namespace tilevane
