// Style expression ops: evaluate an expression or a filter against one
// feature context.
//   expr.eval   {"expression", "zoom", "properties", "geometryType", "id",
//                "featureState"?, "globals"?, "geometry"?, "tile"?} → {"value"} | {"error": "evalError"}
//               "geometry": parts as [x0, y0, x1, y1, ...] in tile units of
//               "tile" {"z", "x", "y", "extent"?}; with them the context is a
//               feature context (for within and distance).
//   filter.eval {"filter", same context} → {"value": bool}
#include "probe_registry.h"

#include <nlohmann/json.hpp>
#include "tilevane/style/eval_context.h"
#include "tilevane/style/expression_parser.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/utf16.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;

// Builds the context for both ops. An absent or null zoom, properties or geometryType takes a
// default (0, an empty map, an empty text), while a wrong type is an error and not a silent
// default.
tilevane::EvalContext contextOf(const Json& request) {
  double zoom = 0;
  if (auto it = request.find("zoom"); it != request.end() && !it->is_null()) {
    if (!it->is_number()) throw ProbeError("\"zoom\" must be a number");
    zoom = it->get<double>();
  }
  tilevane::ExprValue properties = tilevane::emptyMap();
  if (auto it = request.find("properties"); it != request.end() && !it->is_null()) {
    if (!it->is_object()) throw ProbeError("\"properties\" must be an object");
    properties = tilevane::valueFromJson(*it);
  }
  std::u16string geometryType;
  if (auto it = request.find("geometryType"); it != request.end() && !it->is_null()) {
    if (!it->is_string()) throw ProbeError("\"geometryType\" must be a text");
    geometryType = tilevane::utf8ToUtf16(it->get<std::string>());
  }
  // Any JSON value is accepted as the id; without the field it stays a default-constructed value.
  tilevane::ExprValue id;
  if (auto it = request.find("id"); it != request.end()) id = tilevane::valueFromJson(*it);
  auto geometry = request.find("geometry");
  // Without geometry the context is a plain one and "tile" is not looked at, even if present.
  if (geometry == request.end() || geometry->is_null()) return tilevane::EvalContext(zoom, properties, geometryType, id);
  // Coordinates mean nothing without their tile, so "tile" becomes required here. Its z, x and y
  // must exist, or at() throws; an omitted extent leaves the default of FeatureGeometry.
  const Json& tile = orvanta::probe::requireField(request, "tile");
  auto feature = std::make_shared<tilevane::FeatureGeometry>();
  feature->z = tile.at("z").get<std::int32_t>();
  feature->x = tile.at("x").get<std::int32_t>();
  feature->y = tile.at("y").get<std::int32_t>();
  if (tile.contains("extent")) feature->extent = tile.at("extent").get<std::int32_t>();
  feature->type = geometryType;
  auto parts = std::make_shared<std::vector<std::vector<float>>>();
  for (const auto& part : *geometry) parts->push_back(part.get<std::vector<float>>());
  feature->parts = std::move(parts);
  return tilevane::FeatureEvalContext(zoom, properties, geometryType, id, std::move(feature), std::nullopt);
}

// The globals go to the parser's constructor and not into the context, so they are in place before
// the expression is parsed.
Json globalsOf(const Json& request) {
  auto it = request.find("globals");
  if (it == request.end() || it->is_null()) return Json::object();
  if (!it->is_object()) throw ProbeError("\"globals\" must be an object");
  return *it;
}

// Parses first and builds the context second, so a bad expression is reported before a bad
// context. Only a failed evaluation becomes "evalError"; an exception from the parser leaves this
// op uncaught.
Json exprEval(const Json& request) {
  const Json& expression = orvanta::probe::requireField(request, "expression");
  tilevane::ExpressionParser parser(globalsOf(request));
  auto compiled = parser.parse(expression);
  auto value = compiled(contextOf(request));
  if (value.isError()) return Json{{"error", "evalError"}};
  return Json{{"value", tilevane::valueToJson(value)}};
}

Json filterEval(const Json& request) {
  const Json& filter = orvanta::probe::requireField(request, "filter");
  tilevane::ExpressionParser parser(globalsOf(request));
  auto compiled = parser.parseFilter(filter);
  auto value = compiled(contextOf(request));
  // A result that is not a boolean counts as false: a filter that yields the number 1 does not
  // match. The type test also guards asBool.
  return Json{{"value", value.isBool() && value.asBool()}};
}

// The two ops differ in how they parse and report; the request's context has the same form for
// both.
const orvanta::probe::ProbeRegistrar exprReg("expr.eval", exprEval);
const orvanta::probe::ProbeRegistrar filterReg("filter.eval", filterEval);

}  // namespace
