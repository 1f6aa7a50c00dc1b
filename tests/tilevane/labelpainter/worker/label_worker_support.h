#pragma once
// Small themes and candidate lists for the label worker's tests.
#include <memory>
#include <string>
#include <vector>

#include "tilevane/label/symbol_instance.h"
#include "tilevane/labelpainter/text_style_memo.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace tilevane::labels::testing {

// Layer 0 a background, layers 1 and 2 symbol layers.
inline std::shared_ptr<const Theme> workerTheme() {
  const Json document = Json::parse(R"({"version": 8, "sources": {"s": {"type": "vector"}}, "layers": [
      {"id": "bg", "type": "background"},
      {"id": "cities", "type": "symbol", "source": "s", "source-layer": "l", "layout": {"text-field": "{name}"}},
      {"id": "roads", "type": "symbol", "source": "s", "source-layer": "l",
       "layout": {"text-field": "{name}", "symbol-placement": "line"}}]})");
  return ThemeReader().read(document);
}

inline std::shared_ptr<SymbolThemeLayer> symbolLayer(const std::shared_ptr<const Theme>& theme, int index) {
  return std::static_pointer_cast<SymbolThemeLayer>(theme->layers()[static_cast<std::size_t>(index)]);
}

// A point label of layer 1 at (x, y), with a style memo (as laid-out text
// has) unless `measured` is false.
inline SymbolInstance pointLabel(const std::shared_ptr<const Theme>& theme, std::u16string text, double x, double y,
                                 ExprValue properties, int featureIndex = 0, bool measured = true) {
  SymbolInstance s;
  s.layer = symbolLayer(theme, 1);
  s.layerIndex = 1;
  s.anchor = QPointF(x, y);
  s.text = std::move(text);
  s.properties = std::move(properties);
  s.geometryType = u"Point";
  s.featureId = ExprValue::integer(featureIndex + 100);
  s.sourceKey = TileKey(14, 10500, 6400);
  s.featureIndex = featureIndex;
  if (measured) s.styleMemo = std::make_shared<TextStyleMemo>(makeTextStyleMemo({}, s.text, false, 14));
  return s;
}

inline SymbolList listOf(std::vector<SymbolInstance> symbols) {
  return std::make_shared<const std::vector<SymbolInstance>>(std::move(symbols));
}

}  // namespace tilevane::labels::testing
