// Legacy property functions: zoom and property functions with stops,
// identity functions and composite (zoom and property) functions, compiled
// into the same nodes as expressions. Stop outputs are literal values.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "tilevane/style/conversions.h"
#include "tilevane/style/interpolation.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/utf16.h"
#include "tilevane/style/value_rules.h"

namespace tilevane::ops {

namespace {

// Treats an explicit null like a missing member. The pointer refers into the object and is valid
// as long as that object is unchanged.
const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

ColorSpace legacyColorSpace(const Json& object) {
  const Json* space = member(object, "colorSpace");
  if (space && space->is_string()) {
    if (*space == "hcl") return ColorSpace::hcl;
    if (*space == "lab") return ColorSpace::lab;
  }
  return ColorSpace::rgb;
}

// Falls back to 1, which the stop functions treat as the linear case.
double legacyBase(const Json& object) {
  const Json* base = member(object, "base");
  if (!base) return 1;
  auto n = toNumber(valueFromJson(*base));
  return n ? *n : 1;
}

// The property a function reads, nullopt for the zoom. A property that is not
// a text makes the function (and so the layer) unreadable.
std::optional<std::u16string> legacyProperty(ExpressionParser& p, const Json& object) {
  const Json* property = member(object, "property");
  if (!property) return std::nullopt;
  if (!property->is_string()) throw StyleCompileError("legacy function property must be a text");
  // The name is reported to the parser as written, then converted to UTF-16, the form in which the
  // property map is searched.
  p.refProp(*property);
  return utf8ToUtf16(property->get_ref<const std::string&>());
}

// Invalid UTF-8 is replaced while dumping, because the strict default would throw in the middle of
// building the message.
NodePtr unsupportedFunction(ExpressionParser& p, const Json& object) {
  return p.unsupported("unsupported legacy function " + object.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The input of a stop function: the zoom, or the property's value (null when
// the feature lacks it).
struct InputOf {
  std::optional<std::u16string> property;
  ExprValue operator()(const EvalContext& c) const {
    if (!property) return ExprValue::number(c.zoom());
    const ExprValue* v = c.propertyMap().find(*property);
    return v ? *v : ExprValue();
  }
};

// Accepts numbers, booleans as 1 or 0, and numeric text. NaN and infinities are refused; a NaN key
// would break the ordering of the level map in compileComposite.
std::optional<double> zoomNumber(const Json& zoom) {
  std::optional<double> n;
  if (zoom.is_number()) n = zoom.get<double>();
  else if (zoom.is_boolean()) n = zoom.get<bool>() ? 1.0 : 0.0;
  else if (zoom.is_string()) n = parseNumber(std::string_view(zoom.get_ref<const std::string&>()));
  if (n && !std::isfinite(*n)) return std::nullopt;
  return n;
}

// Returns the upper index of the interval that holds x: for stops 0, 5, 10 both x = 5 and x = 7
// give 2, so a stop belongs to the interval it starts. There is no bounds check. Callers must
// first handle x at or outside the two end stops, which also covers a single stop.
std::size_t firstAbove(const std::vector<double>& stops, double x) {
  std::size_t i = 1;
  while (stops[i] <= x) ++i;
  return i;
}

NodePtr compileStopFunction(ExpressionParser& p, const Json& object, const Json& stops);
NodePtr compileFunction(ExpressionParser& p, const Json& object, const AcceptsFn& accepts, bool interpolated);

// Splits a zoom-and-property function into one property function per zoom, then combines their
// results by zoom. Stops ({zoom 5, value 0}, 1), ({zoom 5, value 10}, 3) and ({zoom 10, value 0},
// 2) become level 5 with [[0, 1], [10, 3]] and level 10 with [[0, 2]].
NodePtr compileComposite(ExpressionParser& p, const Json& object, const Json& stops, bool interpolated) {
  std::map<double, Json> levels;
  for (const auto& stop : stops) {
    // Malformed stops and stops without a usable zoom are skipped; a missing "value" becomes a
    // null input instead.
    if (!stop.is_array() || stop.size() < 2 || !stop[0].is_object()) continue;
    auto zoomIt = stop[0].find("zoom");
    auto zoom = zoomIt == stop[0].end() ? std::optional<double>() : zoomNumber(*zoomIt);
    if (!zoom) continue;
    auto valueIt = stop[0].find("value");
    Json pair = Json::array({valueIt == stop[0].end() ? Json() : *valueIt, stop[1]});
    // An existing level is kept and extended, so stops of one zoom may be scattered and still keep
    // their written order. The map sorts the zooms, as firstAbove needs.
    auto [it, _] = levels.emplace(*zoom, Json::array());
    it->second.push_back(std::move(pair));
  }
  if (levels.empty()) return unsupportedFunction(p, object);
  p.noteReadsZoom();
  p.noteContextRead();
  std::vector<double> zooms;
  std::vector<NodePtr> functions;
  for (auto& [zoom, pairs] : levels) {
    // Copying the whole object carries "property", "type", "default", "base" and "colorSpace" into
    // each level; just the stops are replaced. The same base then also shapes the blend between
    // zooms.
    Json level = object;
    level["stops"] = std::move(pairs);
    zooms.push_back(zoom);
    functions.push_back(compileFunction(p, level, {}, true));
  }
  if (zooms.size() == 1) return functions[0];
  const double base = legacyBase(object);
  const ColorSpace space = legacyColorSpace(object);
  const bool exponential = base != 1;
  std::vector<double> inverse = exponential ? inverseDenominators(zooms, base) : std::vector<double>{};
  return makeNode([zooms = std::move(zooms), functions = std::move(functions), inverse = std::move(inverse),
                   exponential, base, space, interpolated](const EvalContext& c) {
    const double z = c.zoom();
    // Outside the zoom range the nearest level applies unblended. These returns also keep
    // firstAbove within its bounds.
    if (std::isnan(z) || z <= zooms.front()) return functions.front()->eval(c);
    if (z >= zooms.back()) return functions.back()->eval(c);
    const std::size_t i = firstAbove(zooms, z);
    // Without interpolation the lower level holds until the next zoom: with levels 5 and 10, zoom
    // 7 gives the result of level 5.
    if (!interpolated) return functions[i - 1]->eval(c);
    ExprValue lower = functions[i - 1]->eval(c);
    // A null from either level makes the result null, as there is nothing to blend.
    if (lower.isNull()) return ExprValue();
    ExprValue upper = functions[i]->eval(c);
    if (upper.isNull()) return ExprValue();
    const double t =
        std::clamp(intervalFactor(zooms, i - 1, exponential ? &inverse : nullptr, z, base), 0.0, 1.0);
    return blendOrHold(lower, upper, space, t);
  });
}

// Compiles stops over a single input, the zoom or one property. A type other than "categorical" or
// "interval" is handled as exponential. Stops are used in written order without sorting, so the
// interval search relies on ascending inputs.
NodePtr compileStopFunction(ExpressionParser& p, const Json& object, const Json& stops) {
  const Json* typeJson = member(object, "type");
  if (typeJson && !typeJson->is_string()) throw StyleCompileError("legacy function type must be a text");
  const std::string type = typeJson ? typeJson->get<std::string>() : "exponential";
  const double base = legacyBase(object);
  const ColorSpace space = legacyColorSpace(object);
  InputOf inputOf{legacyProperty(p, object)};
  if (!inputOf.property) p.noteReadsZoom();
  p.noteContextRead();
  const Json* defaultJson = member(object, "default");
  const ExprValue fallback = defaultJson ? valueFromJson(*defaultJson) : ExprValue();
  const bool categorical = type == "categorical";

  std::vector<double> inputs;
  std::vector<ExprValue> outputs;
  std::unordered_map<ExprValue, ExprValue, ValueHash> byKey;
  for (const auto& stop : stops) {
    if (!stop.is_array() || stop.size() < 2) continue;
    const double input = stopNumber(stop[0]);
    // Categorical stops match by key, and emplace lets the first of two equal keys win. Here the
    // inputs list merely records that a usable stop exists, for the emptiness check below.
    if (categorical) {
      byKey.emplace(matchKey(valueFromJson(stop[0])), valueFromJson(stop[1]));
      inputs.push_back(input);
      continue;
    }
    // Drops a repeat of the previous input, which would form an interval of zero width. Stops [5,
    // "a"], [5, "b"], [10, "c"] keep "a" and "c". Inputs and outputs must grow together, as they
    // share indexes.
    if (!inputs.empty() && inputs.back() == input) continue;
    inputs.push_back(input);
    outputs.push_back(valueFromJson(stop[1]));
  }
  // Without a usable stop there is no front or back to read, so the default, or null, becomes the
  // constant result.
  if (inputs.empty()) return constantNode(fallback);
  if (categorical) {
    return makeNode([inputOf = std::move(inputOf), byKey = std::move(byKey), fallback](const EvalContext& c) {
      auto it = byKey.find(matchKey(inputOf(c)));
      return it == byKey.end() ? fallback : it->second;
    });
  }
  const bool interval = type == "interval";
  const bool exponential = !interval && base != 1;
  std::vector<double> inverse = exponential ? inverseDenominators(inputs, base) : std::vector<double>{};
  return makeNode([inputOf = std::move(inputOf), inputs = std::move(inputs), outputs = std::move(outputs),
                   inverse = std::move(inverse), fallback, interval, exponential, base, space](const EvalContext& c) {
    const ExprValue v = inputOf(c);
    // A missing property arrives as null and ends here, as does numeric text, which is not parsed.
    if (!v.isNumber()) return fallback;
    const double x = v.toDouble();
    // NaN lies in no interval; without this the search would run past the
    // last stop.
    if (std::isnan(x)) return fallback;
    // Numbers beyond the ends take the output of the nearest end stop, not the default.
    if (x <= inputs.front()) return outputs.front();
    if (x >= inputs.back()) return outputs.back();
    const std::size_t i = firstAbove(inputs, x);
    // The lower stop holds through its interval: for inputs 0, 10, 20 an x of 10 gives i = 2 and
    // so the output of stop 10.
    if (interval) return outputs[i - 1];
    const double t = std::clamp(intervalFactor(inputs, i - 1, exponential ? &inverse : nullptr, x, base), 0.0, 1.0);
    return blendOrHold(outputs[i - 1], outputs[i], space, t);
  });
}

// Passes the input through. The zoom is returned directly, without consulting "default" or
// accepts. For a property, a null or refused value gives the default, which is itself not tested
// with accepts.
NodePtr compileIdentity(ExpressionParser& p, const Json& object, const AcceptsFn& accepts) {
  InputOf inputOf{legacyProperty(p, object)};
  p.noteContextRead();
  if (!inputOf.property) {
    p.noteReadsZoom();
    return makeNode([](const EvalContext& c) { return ExprValue::number(c.zoom()); });
  }
  const Json* defaultJson = member(object, "default");
  const ExprValue fallback = defaultJson ? valueFromJson(*defaultJson) : ExprValue();
  return makeNode([inputOf = std::move(inputOf), fallback, accepts](const EvalContext& c) {
    ExprValue v = inputOf(c);
    if (v.isNull()) return fallback;
    if (accepts && !accepts(v)) return fallback;
    return v;
  });
}

// Picks the kind of function. Non-empty stops come before "type", so an identity function that has
// stops is compiled as a stop function.
NodePtr compileFunction(ExpressionParser& p, const Json& object, const AcceptsFn& accepts, bool interpolated) {
  if (!p.enterNesting()) return nullNode();
  // Gives the nesting step back on every return and also when a StyleCompileError passes through.
  // It is created after enterNesting succeeds, so a refused step is not given back.
  struct Leave {
    ExpressionParser& p;
    ~Leave() { p.leaveNesting(); }
  } leave{p};
  auto stopsIt = object.find("stops");
  if (stopsIt != object.end() && stopsIt->is_array() && !stopsIt->empty()) {
    // The first stop alone decides whether the function is composite; later stops without an
    // object input are then skipped by compileComposite.
    const Json& first = (*stopsIt)[0];
    if (first.is_array() && !first.empty() && first[0].is_object()) {
      return compileComposite(p, object, *stopsIt, interpolated);
    }
    return compileStopFunction(p, object, *stopsIt);
  }
  auto typeIt = object.find("type");
  if (typeIt != object.end() && *typeIt == "identity") return compileIdentity(p, object, accepts);
  // An object with none of these members is a plain literal, even if it has an empty "stops".
  // Unlike member(), contains counts an explicit null as present.
  if (!object.contains("type") && !object.contains("property") && !object.contains("default")) {
    return constantNode(valueFromJson(object));
  }
  return unsupportedFunction(p, object);
}

}  // namespace

// accepts affects identity functions, and interpolated affects the step between zoom levels of
// composite ones; plain stop functions use neither.
NodePtr compileLegacyFunction(ExpressionParser& parser, const Json& object, const AcceptsFn& accepts,
                              bool interpolated) {
  return compileFunction(parser, object, accepts, interpolated);
}

}  // namespace tilevane::ops
