/*
 * Rewrites a style so that its labels prefer names in one language. localizeStyle visits the
 * layers, and localizeLayer first replaces resolved-locale expressions with the language and then
 * passes the text-field of symbol layers to localizeTextField. That function turns template
 * strings and zoom functions into expressions, checks with nameCount that a name property can
 * reach the result, and lets wrapSmallest insert the translation lookups. Inputs are never
 * modified: nullopt means nothing changed, and copies are made when the first change turns up.
 */
#include "tilevane/style/label_language.h"

#include <vector>
#include <nlohmann/json.hpp>

#include "tilevane/style/conversions.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {

// Deepest nesting searched; deeper values are left as written so that hostile
// documents cannot exhaust the stack.
constexpr int kMaxDepth = 128;

bool isNameKey(const Json& key) {
  if (!key.is_string()) return false;
  const auto& k = key.get_ref<const std::string&>();
  // Accepts name, name:en and name_en, but not names or ref.
  return k == "name" || k.rfind("name:", 0) == 0 || k.rfind("name_", 0) == 0;
}

bool isNameGet(const Json& value) {
  // A get with a further argument has size 3 and does not count.
  return value.is_array() && value.size() == 2 && value[0] == "get" && isNameKey(value[1]);
}

std::string operatorOf(const Json& array) {
  return !array.empty() && array[0].is_string() ? array[0].get<std::string>() : std::string();
}

// Argument indices whose values can become the expression's result.
std::vector<std::size_t> valuePositions(const Json& array) {
  std::vector<std::size_t> out;
  const std::size_t n = array.size();
  const std::string op = operatorOf(array);
  auto every = [&](std::size_t from, std::size_t below) {
    for (std::size_t i = from; i < below; i += 2) out.push_back(i);
  };
  if (op == "coalesce" || op == "concat" || op == "format" || op == "upcase" || op == "downcase" ||
      op == "to-string" || op == "string") {
    for (std::size_t i = 1; i < n; ++i) out.push_back(i);
  } else if (op == "slice") {
    if (n > 1) out.push_back(1);
  } else if (op == "case") {
    // Outputs of a case sit at even indices, after their conditions. A complete case has an even
    // size: ["case", c1, a, c2, b, fallback] has size 6 and gives 2, 4 and 5.
    every(2, n);
    if (n % 2 == 0 && n > 0) out.push_back(n - 1);
  } else if (op == "match") {
    // Outputs of a match start at 3, after the input and the first label. A complete match has an
    // odd size: with two labels it is 7, which gives 3, 5 and 6.
    every(3, n);
    if (n % 2 == 1 && n > 2) out.push_back(n - 1);
  } else if (op == "step") {
    every(2, n);
  } else if (op == "interpolate" || op == "interpolate-hcl" || op == "interpolate-lab") {
    every(4, n);
  } else if (op == "let") {
    if (n > 1) {
      // Bound values count too, since the body can return them. Stopping below n - 1 keeps the
      // body from being listed twice.
      every(2, n - 1);
      out.push_back(n - 1);
    }
  }
  return out;
}

// Counts the name lookups whose values can become the result; a name used only in a condition or
// as a match input is not counted. Callers just test for more than zero.
std::size_t nameCount(const Json& value, int depth = 0) {
  if (!value.is_array() || value.empty() || depth > kMaxDepth) return 0;
  if (isNameGet(value)) return 1;
  std::size_t count = 0;
  for (std::size_t p : valuePositions(value)) count += nameCount(value[p], depth + 1);
  return count;
}

Json preferTranslation(const Json& expression, const std::string& language) {
  return Json::array({"coalesce", Json::array({"get", "name:" + language}), Json::array({"get", "name_" + language}),
                      expression});
}

struct Wrapped {
  Json value;
  bool whole;  // the expression itself came back inside one preference
};

// Puts the translation lookup around the smallest part that yields the name, so surrounding text
// and operators still apply. The expression must have a nameCount above zero at this depth;
// otherwise children is empty and children.front() below is invalid. Recursing only into children
// that passed the same test keeps this true.
Wrapped wrapSmallest(const Json& expression, const std::string& language, int depth = 0) {
  if (isNameGet(expression) || depth > kMaxDepth) return {preferTranslation(expression, language), true};
  std::vector<std::size_t> children;
  for (std::size_t p : valuePositions(expression)) {
    if (nameCount(expression[p], depth + 1) > 0) children.push_back(p);
  }
  const std::string op = operatorOf(expression);
  // A single name-bearing child is rewritten in place: ["upcase", ["get", "name"]] keeps upcase
  // outside, so the translation is upper-cased too. The listed operators yield one of their
  // arguments, so their children are handled separately.
  if (children.size() == 1 || op == "case" || op == "match" || op == "step" || op == "coalesce" || op == "string") {
    Json copy = expression;
    bool allWrappedWhole = children.size() > 1;
    for (std::size_t p : children) {
      Wrapped child = wrapSmallest(expression[p], language, depth + 1);
      copy[p] = std::move(child.value);
      if (!child.whole) allWrappedWhole = false;
    }
    // When several children all came back whole, one lookup around the original replaces the
    // separate ones. ["coalesce", ["get", "name:en"], ["get", "name"]] thus becomes the last
    // argument of a single outer coalesce instead of holding two nested ones.
    if (allWrappedWhole) return {preferTranslation(expression, language), true};
    return {std::move(copy), false};
  }
  // Several names are combined here, so translating each would repeat the same text. One lookup
  // replaces the combination as a whole.
  if (op != "concat" || (children.front() == 1 && children.back() == expression.size() - 1)) {
    return {preferTranslation(expression, language), true};
  }
  // Only the stretch from the first to the last name is replaced. For ["concat", "(", name, " / ",
  // name_en, ")"] the children are 2 and 4, so both brackets stay outside and the lookup falls
  // back to an inner concat of the middle three.
  Json out = Json::array();
  for (std::size_t i = 0; i < children.front(); ++i) out.push_back(expression[i]);
  Json middle = Json::array({"concat"});
  for (std::size_t i = children.front(); i <= children.back(); ++i) middle.push_back(expression[i]);
  out.push_back(preferTranslation(middle, language));
  for (std::size_t i = children.back() + 1; i < expression.size(); ++i) out.push_back(expression[i]);
  return {std::move(out), false};
}

// A placeholder as a half-open byte range that includes its braces; key is the text between them.
struct TemplateToken {
  std::size_t begin, end;
  std::string key;
};

std::vector<TemplateToken> tokensOf(const std::string& text) {
  std::vector<TemplateToken> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && text[j] != '{' && text[j] != '}') ++j;
    // Empty braces and unclosed ones stay literal text. A second opening brace restarts the scan
    // there, so "{a{name}" yields just the token name.
    if (j < text.size() && text[j] == '}' && j > i + 1) {
      tokens.push_back(TemplateToken{i, j + 1, text.substr(i + 1, j - i - 1)});
      i = j + 1;
    } else {
      i = j;
    }
  }
  return tokens;
}

// Splits "{name} ({ref})" into ["concat", ["get", "name"], " (", ["get", "ref"], ")"]. A lone
// token gives the bare get, and a text without tokens comes back as a string, which
// localizeTextField leaves alone.
Json templateExpression(const Json& text) {
  const auto& s = text.get_ref<const std::string&>();
  const auto tokens = tokensOf(s);
  if (tokens.empty()) return text;
  std::vector<Json> parts;
  std::size_t at = 0;
  for (const auto& token : tokens) {
    if (token.begin > at) parts.emplace_back(s.substr(at, token.begin - at));
    parts.push_back(Json::array({"get", token.key}));
    at = token.end;
  }
  if (at < s.size()) parts.emplace_back(s.substr(at));
  if (parts.size() == 1) return parts[0];
  Json out = Json::array({"concat"});
  for (auto& part : parts) out.push_back(std::move(part));
  return out;
}

bool bothNumbers(const std::string& a, const std::string& b) { return parseNumber(a) && parseNumber(b); }
bool bothColors(const std::string& a, const std::string& b) {
  return toColor(ExprValue::textUtf8(a)) && toColor(ExprValue::textUtf8(b));
}

// Converts a zoom function with text outputs into a step expression, or gives nullopt for shapes
// it does not cover, which leaves the field as written.
std::optional<Json> zoomFunctionExpression(const Json& object) {
  if (object.contains("property")) return std::nullopt;
  auto type = object.find("type");
  const bool hasType = type != object.end();
  if (hasType && *type != "exponential" && *type != "interval") return std::nullopt;
  const bool interval = hasType && *type == "interval";
  auto stops = object.find("stops");
  if (stops == object.end() || !stops->is_array() || stops->empty()) return std::nullopt;
  Json result = Json::array({"step", Json::array({"zoom"})});
  const Json* previous = nullptr;
  for (const auto& stop : *stops) {
    if (!stop.is_array() || stop.size() < 2 || !stop[0].is_number() || !stop[1].is_string()) return std::nullopt;
    if (!interval && previous) {
      const auto& a = (*previous)[1].get_ref<const std::string&>();
      const auto& b = stop[1].get_ref<const std::string&>();
      // Neighbouring outputs that both read as numbers or as colours could be blended, and a step
      // would jump between them instead. The interval type does not blend, so it skips this test.
      if (bothNumbers(a, b) || bothColors(a, b)) return std::nullopt;
    }
    // A step has no input before its first output, so the zoom of the first stop is dropped. Stops
    // [0, "{name_en}"] and [10, "{name}"] give ["step", ["zoom"], ["get", "name_en"], 10, ["get",
    // "name"]].
    if (previous) result.push_back(stop[0]);
    result.push_back(templateExpression(stop[1]));
    previous = &stop;
  }
  // With one stop the output is the same at every zoom, so no step is needed.
  if (result.size() == 3) return result[2];
  return result;
}

// nullopt when nothing changed.
std::optional<Json> foldLocale(const Json& value, const std::string& language, int depth = 0) {
  if (depth > kMaxDepth) return std::nullopt;
  if (value.is_array()) {
    if (value.empty()) return std::nullopt;
    // The content of a literal is data, so an array in it that looks like an operator must stay
    // untouched.
    if (value[0] == "literal") return std::nullopt;
    if (value[0] == "resolved-locale") return Json::array({"literal", language});
    std::optional<Json> copy;
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto folded = foldLocale(value[i], language, depth + 1);
      if (!folded) continue;
      if (!copy) copy = value;
      (*copy)[i] = std::move(*folded);
    }
    return copy;
  }
  if (value.is_object()) {
    std::optional<Json> copy;
    for (const auto& [key, item] : value.items()) {
      auto folded = foldLocale(item, language, depth + 1);
      if (!folded) continue;
      if (!copy) copy = value;
      (*copy)[key] = std::move(*folded);
    }
    return copy;
  }
  return std::nullopt;
}

std::optional<Json> localizeLayer(const Json& layer, const std::string& language) {
  std::optional<Json> copy;
  for (const char* key : {"filter", "layout", "paint"}) {
    auto it = layer.find(key);
    if (it == layer.end()) continue;
    auto folded = foldLocale(*it, language);
    if (!folded) continue;
    if (!copy) copy = layer;
    (*copy)[key] = std::move(*folded);
  }
  auto type = layer.find("type");
  if (type != layer.end() && *type == "symbol") {
    // Reads the folded copy if there is one; starting again from layer would undo the
    // resolved-locale replacement in the layout.
    const Json& source = copy ? *copy : layer;
    auto layout = source.find("layout");
    if (layout != source.end() && layout->is_object() && layout->contains("text-field")) {
      auto field = localizeTextField((*layout)["text-field"], language);
      if (field) {
        Json newLayout = *layout;
        newLayout["text-field"] = std::move(*field);
        if (!copy) copy = layer;
        (*copy)["layout"] = std::move(newLayout);
      }
    }
  }
  return copy;
}

}  // namespace

std::optional<Json> localizeTextField(const Json& value, const std::string& language) {
  Json expression;
  if (value.is_string()) {
    expression = templateExpression(value);
  } else if (value.is_object()) {
    auto converted = zoomFunctionExpression(value);
    if (!converted) return std::nullopt;
    expression = std::move(*converted);
  } else {
    expression = value;
  }
  if (expression.is_array() && nameCount(expression) > 0) return wrapSmallest(expression, language).value;
  return std::nullopt;
}

// For another language, start again from the document as it was before localizing: here
// resolved-locale has already become a literal, and a second pass would wrap the inserted lookups
// once more.
std::optional<Json> localizeStyle(const Json& document, const std::string& language) {
  if (language.empty() || !document.is_object()) return std::nullopt;
  auto layers = document.find("layers");
  if (layers == document.end() || !layers->is_array()) return std::nullopt;
  std::optional<Json> newLayers;
  for (std::size_t i = 0; i < layers->size(); ++i) {
    const Json& item = (*layers)[i];
    // Entries that are not objects are skipped but keep their place, so indices in newLayers match
    // those in layers.
    if (!item.is_object()) continue;
    auto rewritten = localizeLayer(item, language);
    if (!rewritten) continue;
    if (!newLayers) newLayers = *layers;
    (*newLayers)[i] = std::move(*rewritten);
  }
  if (!newLayers) return std::nullopt;
  Json out = document;
  out["layers"] = std::move(*newLayers);
  return out;
}

}  // namespace tilevane
