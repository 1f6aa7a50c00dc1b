// Style document ops: the theme a document reads into, label-language
// rewriting and attribution texts.
//   style.theme       {"document", "id"?} → {"id", "layers": [...], "globalStateKeys", "light", "messages"}
//   style.localize    {"document", "language"} → {"changed", "document"}
//   attribution.parse {"text"} → {"plainText", "spans": [{"text", "link"}]}
//   format.number     {"value", "locale"?, "currency"?, "unit"?, "minFractionDigits"?,
//                      "maxFractionDigits"?} → {"text"}
#include <algorithm>
#include <nlohmann/json.hpp>

#include "ops/style_theme_json.h"
#include "probe_registry.h"
#include "tilevane/style/attribution.h"
#include "tilevane/style/label_language.h"
#include "tilevane/style/number_format.h"
#include "tilevane/style/utf16.h"
#include "tilevane/style/theme_reader.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using namespace tilevane;

// Reads the document with a fresh reader for each request, so messages from one request cannot
// show up in the next. The answer is the theme's JSON with the messages added as its last key.
Json styleTheme(const Json& request) {
  const Json& document = orvanta::probe::requireField(request, "document");
  std::optional<std::string> id;
  // A missing id and a null id both leave the optional empty; a value of another type is refused
  // rather than converted.
  if (auto it = request.find("id"); it != request.end() && !it->is_null()) {
    if (!it->is_string()) throw ProbeError("\"id\" must be a text");
    id = it->get<std::string>();
  }
  Json messages = Json::array();
  // The callback appends to messages through a reference, so the array must outlive the reading
  // and is moved into the answer only after read has returned.
  ThemeReader reader([&messages](const std::string& m) { messages.push_back(m); });
  auto theme = reader.read(document, id);
  Json out = orvanta::probe::themeJson(*theme);
  out["messages"] = std::move(messages);
  return out;
}

// An empty result from localizeStyle means nothing was rewritten. The answer then carries the
// request's own document with changed set to false, so a caller can use the document field in both
// cases.
Json styleLocalize(const Json& request) {
  const Json& document = orvanta::probe::requireField(request, "document");
  const Json& language = orvanta::probe::requireField(request, "language");
  if (!language.is_string()) throw ProbeError("\"language\" must be a text");
  auto rewritten = localizeStyle(document, language.get<std::string>());
  return Json{{"changed", rewritten.has_value()}, {"document", rewritten ? *rewritten : document}};
}

// Goes over the text twice: spans gives the pieces in order, and parse gives the plain text as a
// whole. A piece without a link gets a null link, not a missing key.
Json attributionParse(const Json& request) {
  const Json& text = orvanta::probe::requireField(request, "text");
  if (!text.is_string()) throw ProbeError("\"text\" must be a text");
  Json spans = Json::array();
  for (const auto& span : StyleAttribution::spans(text.get<std::string>())) {
    spans.push_back(Json{{"text", span.text}, {"link", span.link ? Json(*span.link) : Json()}});
  }
  return Json{{"plainText", StyleAttribution::parse(text.get<std::string>()).plainText}, {"spans", std::move(spans)}};
}

// Options that are absent or null stay unset in NumberFormatOptions and are left to formatNumber.
// The two lambdas check and copy the optional fields, naming the offending key when a type is
// wrong.
Json formatNumberOp(const Json& request) {
  const Json& value = orvanta::probe::requireField(request, "value");
  if (!value.is_number()) throw ProbeError("\"value\" must be a number");
  NumberFormatOptions options;
  auto text = [&](const char* key, std::optional<std::string>& out) {
    if (auto it = request.find(key); it != request.end() && !it->is_null()) {
      if (!it->is_string()) throw ProbeError(std::string("\"") + key + "\" must be a text");
      out = it->get<std::string>();
    }
  };
  // A number written with a fraction, such as 2.0, is refused here, because the JSON library
  // stores it as floating point and not as an integer.
  auto digits = [&](const char* key, std::optional<int>& out) {
    if (auto it = request.find(key); it != request.end() && !it->is_null()) {
      if (!it->is_number_integer()) throw ProbeError(std::string("\"") + key + "\" must be an integer");
      // The value is clamped while still 64 bits wide, so the cast to int cannot overflow:
      // 5000000000 becomes 1000 and -5000 becomes -1000.
      out = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), -1000, 1000));
    }
  };
  text("locale", options.locale);
  text("currency", options.currency);
  text("unit", options.unit);
  digits("minFractionDigits", options.minFractionDigits);
  digits("maxFractionDigits", options.maxFractionDigits);
  // formatNumber gives UTF-16 text, while the JSON library holds its strings as UTF-8.
  return Json{{"text", utf16ToUtf8(formatNumber(value.get<double>(), options))}};
}

// Constructing these objects during static initialization is what ties each op name to its
// handler; nothing else in this namespace calls the handlers.
const orvanta::probe::ProbeRegistrar formatReg("format.number", formatNumberOp);
const orvanta::probe::ProbeRegistrar themeReg("style.theme", styleTheme);
const orvanta::probe::ProbeRegistrar localizeReg("style.localize", styleLocalize);
const orvanta::probe::ProbeRegistrar attributionReg("attribution.parse", attributionParse);

}  // namespace
