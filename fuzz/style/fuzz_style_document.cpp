// Rewriting any JSON document for a label language and reading it into a
// theme, then evaluating every layer's filter and background colour, never
// crashes, hangs or exhausts memory.
#include <cstddef>
#include <cstdint>

#include "tilevane/style/label_language.h"
#include "tilevane/style/theme_reader.h"

using namespace tilevane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  auto localized = localizeStyle(json, "fa");
  ThemeReader reader([](const std::string&) {});
  auto theme = reader.read(localized ? *localized : json);
  (void)ThemeReader::idOf(json);
  const EvalContext context(5, emptyMap(), u"Polygon", ExprValue());
  for (const auto& layer : theme->layers()) (void)layer->matches(context);
  (void)theme->backgroundColor(3);
  return 0;
}
