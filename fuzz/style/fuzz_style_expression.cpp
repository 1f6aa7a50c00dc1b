// Compiling and evaluating arbitrary JSON as a style expression, a filter and
// a property never crashes, hangs or exhausts memory.
#include <cstddef>
#include <cstdint>

#include "tilevane/style/conversions.h"
#include "tilevane/style/expression_parser.h"
#include "tilevane/style/filter_ids.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/property_holders.h"

using namespace tilevane;

namespace {
// Holds a value of each JSON kind, including null, nested and non-ASCII ones, so lookups by these
// names can return any of them. It is built on first use and kept for the whole run.
const ExprValue& sampleProperties() {
  static const ExprValue properties = valueFromJson(Json::parse(
      R"({"n": 3, "f": 2.5, "s": "abc", "b": true, "c": "#ff0000", "arr": [1, 2, 3], "sarr": ["a", "b"],
          "o": {"k": [1, "x"]}, "u": "Ünï😀", "z": null})"));
  return properties;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;

  // The contexts vary the zoom (7.5 and a negative one), the geometry type and the id (integer and
  // text), beside a default one.
  const EvalContext contexts[] = {
      EvalContext(),
      EvalContext(7.5, sampleProperties(), u"Polygon", ExprValue::integer(42)),
      FeatureEvalContext(-1, sampleProperties(), u"Point", ExprValue::textUtf8("id"), nullptr, 0.5),
  };
  ExpressionParser parser(Json{{"mode", "dark"}});
  auto expression = parser.parse(json);
  auto filter = parser.parseFilter(json);
  auto property = parser.parseForProperty(json);
  // All five holders are built from the same parsed property, so at most some of them get a value
  // of the type they want; the others must cope with a mismatch.
  DoubleProp width(property, 1);
  ColorProp color(property, Color{0, 0, 0, 1});
  StringProp text(property, u"");
  NumListProp numbers(property.expression, {}, property.zoomOnly);
  AnchorOffsetsProp anchors(property.expression, property.zoomOnly);
  for (const auto& context : contexts) {
    // Everything is compiled once and evaluated in each context, so a result must not rely on the
    // context before it.
    ExprValue v = expression(context);
    (void)toStringValue(v);
    (void)toColor(v);
    (void)filter(context);
    (void)width.eval(context);
    (void)color.eval(context);
    (void)text.eval(context);
    (void)numbers.eval(context);
    (void)anchors.eval(context);
  }
  // Interns the raw document, not the compiled filter, so it also meets JSON that is no valid
  // filter.
  FilterIds ids;
  (void)ids.intern(json);
  return 0;
}
