// number-format: a number as locale-aware text with a currency or a unit.
#include <algorithm>
#include <cmath>

#include "tilevane/style/conversions.h"
#include "tilevane/style/number_format.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"

namespace tilevane::ops {

namespace {

// Compiled option expressions; a null pointer means the option was not given, which the evaluation
// helpers treat differently from one that fails to evaluate.
struct FormatOptions {
  NodePtr locale, currency, unit, minDigits, maxDigits;
};

// A missing key and an explicit JSON null both count as not given.
NodePtr option(ExpressionParser& p, const Json& options, const char* key) {
  auto it = options.find(key);
  if (it == options.end() || it->is_null()) return nullptr;
  return p.compile(*it);
}

// A text option: nullopt when not given, error when given but not a text.
bool textOption(const NodePtr& node, const EvalContext& c, std::optional<std::string>& out) {
  // Success with `out` left unset, so the formatter sees the option as absent.
  if (!node) return true;
  ExprValue v = node->eval(c);
  if (!v.isText()) return false;
  out = utf16ToUtf8(v.asText());
  return true;
}

// Follows the contract of textOption, for whole numbers. Fractions are cut toward zero: 2.9 gives
// 2, and 1e9 is first bounded to 1000.
bool digitsOption(const NodePtr& node, const EvalContext& c, std::optional<int>& out) {
  if (!node) return true;
  auto n = asNumber(node->eval(c));
  if (!n) return false;
  // Counts far outside 0..20 are clamped by the formatter anyway; bounding
  // them here keeps the conversion to int defined.
  out = static_cast<int>(std::trunc(std::clamp(*n, -1000.0, 1000.0)));
  return true;
}

NodePtr compileNumberFormat(ExpressionParser& p, const Json& list) {
  if (list.size() != 3 || !list[2].is_object()) return p.unsupported("number-format needs a number and options");
  const Json& options = list[2];
  // Applies the same null rule as option(), so "unit": null beside a currency is not a conflict.
  auto given = [&](const char* key) {
    auto it = options.find(key);
    return it != options.end() && !it->is_null();
  };
  // Decided from the keys while compiling, before any option has a value, so the pair is refused
  // whatever the two expressions would evaluate to.
  if (given("currency") && given("unit")) return p.unsupported("number-format: currency and unit exclude each other");
  NodePtr input = p.compile(list[1]);
  FormatOptions o{option(p, options, "locale"), option(p, options, "currency"), option(p, options, "unit"),
                  option(p, options, "min-fraction-digits"), option(p, options, "max-fraction-digits")};
  return makeNode([input, o](const EvalContext& c) {
    auto value = asNumber(input->eval(c));
    if (!value) return ExprValue::error();
    NumberFormatOptions options;
    // Options are evaluated in this order and the first that fails skips the rest. One bad option
    // makes the whole result an error instead of falling back to a default.
    if (!textOption(o.locale, c, options.locale) || !textOption(o.currency, c, options.currency) ||
        !textOption(o.unit, c, options.unit) || !digitsOption(o.minDigits, c, options.minFractionDigits) ||
        !digitsOption(o.maxDigits, c, options.maxFractionDigits)) {
      return ExprValue::error();
    }
    return ExprValue::text(formatNumber(*value, options));
  });
}

}  // namespace

void addNumberFormatOperators(OperatorTable& table) { table["number-format"] = compileNumberFormat; }

}  // namespace tilevane::ops
