#pragma once
// Internal: turns one style property value (absent, a literal, a legacy
// function object or an expression array) into a property holder. Literals of
// the expected form become constant holders that evaluate nothing; everything
// else is compiled by the layer's parser, which records what it reads. A JSON
// null counts as absent. Readers never throw except through the compiler
// (StyleCompileError for a malformed legacy function).
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tilevane/style/expression_parser.h"
#include "tilevane/style/property_holders.h"

namespace tilevane {

namespace accepts {
bool isNumber(const ExprValue& v);
bool isString(const ExprValue& v);
bool isBool(const ExprValue& v);
bool isColor(const ExprValue& v);
bool isPadding(const ExprValue& v);
bool isStringList(const ExprValue& v);
}  // namespace accepts

class PropertyReaders {
 public:
  explicit PropertyReaders(ExpressionParser& parser) : parser_(parser) {}

  DoubleProp number(const Json* value, double fallback, bool interpolated = true);
  std::optional<DoubleProp> optionalNumber(const Json* value);
  std::optional<DoubleProp> sortKey(const Json* value);
  std::pair<DoubleProp, bool> numberReadingZoom(const Json* value, double fallback);
  std::vector<DoubleProp> numbers(const Json* value, double fallback);

  ColorProp color(const Json* value, const Color& fallback);
  std::pair<ColorProp, bool> colorReadingZoom(const Json* value);
  std::vector<ColorProp> colors(const Json* value, const Color& fallback);

  BoolProp boolean(const Json* value, bool fallback);

  StringProp string(const Json* value, std::u16string fallback, AcceptsFn accept = accepts::isString,
                    const std::set<std::string>* enumValues = nullptr);
  // text-field and icon-image: texts with {key} tokens, also inside legacy
  // function stops.
  StringProp tokenString(const Json* value);

  NumListProp numList(const Json* value, std::vector<double> fallback, bool interpolated = true,
                      std::optional<std::size_t> length = std::nullopt);
  std::optional<NumListProp> optionalNumList(const Json* value);
  NumListProp padding(const Json* value);
  AnchorOffsetsProp anchorOffsets(const Json* value);
  StringListProp stringList(const Json* value, std::vector<std::u16string> fallback);

  // The compiled token template of a text: its literal pieces joined with the
  // text values of the named feature properties.
  NodePtr tokenTemplate(const std::string& text);

 private:
  ExpressionParser& parser_;
};

}  // namespace tilevane
