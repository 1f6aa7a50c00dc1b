// property.eval {"layerType", "key", "value"?, "section"?, context as expr.eval}
//   → {"value"}: the layer field the style key feeds, read from a one-layer
//   document (the value under both "paint" and "layout", or only under
//   "section" when given) and evaluated; an optional field left unset gives
//   {"value": null, "unset": true}; a key the layer type does not read gives
//   {"error": "unread"}.
//   The layer type "light" reads the key from the style's root "light" object
//   into the StyleLight field (no section).
// property.keys {"layerType"} → {"keys": [...]}: every style key the layer
//   type reads into a field.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "probe_registry.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/style/utf16.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using namespace tilevane;

// Writes the channels as stored, in the order red, green, blue, alpha, without rounding to 8 bits.
Json colorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
// The style engine holds texts as UTF-16 and JSON strings are UTF-8, so each entry is converted.
Json textsJson(const std::vector<std::u16string>& list) {
  Json out = Json::array();
  for (const auto& s : list) out.push_back(utf16ToUtf8(s));
  return out;
}

// One overload for each kind of property, chosen at compile time from the type of the layer's
// member. They must stay above the two templates below, which find them by ordinary lookup at the
// point of their own definition.
Json valueOf(DoubleProp& p, const EvalContext& c) { return p.eval(c); }
Json valueOf(ColorProp& p, const EvalContext& c) { return colorJson(p.eval(c)); }
Json valueOf(BoolProp& p, const EvalContext& c) { return p.eval(c); }
Json valueOf(StringProp& p, const EvalContext& c) { return utf16ToUtf8(p.eval(c)); }
Json valueOf(NumListProp& p, const EvalContext& c) { return p.eval(c); }
Json valueOf(StringListProp& p, const EvalContext& c) { return textsJson(p.eval(c)); }
// No offsets gives null, while an empty list gives []. Otherwise each entry becomes an anchor with
// its pair, so anchor "top" with x 1 and y 2 is written as ["top", [1, 2]].
Json valueOf(AnchorOffsetsProp& p, const EvalContext& c) {
  const auto& offsets = p.eval(c);
  if (!offsets) return nullptr;
  Json out = Json::array();
  for (const auto& o : *offsets) out.push_back(Json::array({utf16ToUtf8(o.anchor), Json::array({o.x, o.y})}));
  return out;
}
template <typename P>
Json valueOf(std::optional<P>& p, const EvalContext& c) {
  // The marker is an object, a form none of the overloads above produce, so propertyEval can
  // recognise it and turn it into its "unset" answer.
  return p ? valueOf(*p, c) : Json{{"unset", true}};
}
// Evaluates each property of the list in the same context and keeps their order; an empty list
// gives [].
template <typename P>
Json valueOf(std::vector<P>& list, const EvalContext& c) {
  Json out = Json::array();
  for (auto& p : list) out.push_back(valueOf(p, c));
  return out;
}
// A plain flag has nothing to evaluate, so the context is ignored. It stands after the templates,
// which therefore do not see it; field, defined below, does.
Json valueOf(bool& b, const EvalContext&) { return b; }

using Field = std::function<Json(ThemeLayer&, const EvalContext&)>;

// Turns a pointer to a member into a reader that works on any ThemeLayer, so members of different
// types fit in one table. The downcast is not checked at run time: the reader may only be given a
// layer of class L or derived from it. For an inherited member, L is deduced as the base class
// that declares it.
template <typename L, typename M>
Field field(M L::*member) {
  return [member](ThemeLayer& layer, const EvalContext& c) { return valueOf(static_cast<L&>(layer).*member, c); };
}

using Table = std::map<std::string, Field>;

// Maps a layer type to its style keys, and each key to the reader of the field it feeds. Both ops
// use it, so a key added here can be evaluated and is also listed. An entry must name a member of
// the class the theme reader creates for that layer type, because the reader casts without a
// check.
const std::map<std::string, Table>& tables() {
  using B = BackgroundThemeLayer;
  using F = FillThemeLayer;
  using L = LineThemeLayer;
  using C = CircleThemeLayer;
  using S = SymbolThemeLayer;
  using R = RasterThemeLayer;
  using H = HillshadeThemeLayer;
  using M = HeatmapThemeLayer;
  // Built once, on the first call. The maps are sorted, so property.keys lists keys alphabetically
  // and not in the order written here. Two keys may share one field: "raster-resampling" and
  // "resampling" both read the raster layer's resampling.
  static const std::map<std::string, Table> all = {
      {"background", {{"background-color", field(&B::color)}, {"background-opacity", field(&B::opacity)},
                      {"background-pattern", field(&B::pattern)}}},
      {"fill", {{"fill-color", field(&F::color)}, {"fill-opacity", field(&F::opacity)},
                {"fill-outline-color", field(&F::outlineColor)}, {"fill-antialias", field(&F::antialias)},
                {"fill-pattern", field(&F::pattern)}, {"fill-translate", field(&F::translate)},
                {"fill-sort-key", field(&F::sortKey)}}},
      {"fill-extrusion", {{"fill-extrusion-color", field(&F::color)}, {"fill-extrusion-opacity", field(&F::opacity)},
                          {"fill-extrusion-antialias", field(&F::antialias)},
                          {"fill-extrusion-pattern", field(&F::pattern)},
                          {"fill-extrusion-translate", field(&F::translate)},
                          {"fill-extrusion-height", field(&F::height)}, {"fill-extrusion-base", field(&F::base)},
                          {"fill-extrusion-vertical-gradient", field(&F::verticalGradient)}}},
      {"line", {{"line-color", field(&L::color)}, {"line-width", field(&L::width)}, {"line-opacity", field(&L::opacity)},
                {"line-gap-width", field(&L::gapWidth)}, {"line-dasharray", field(&L::dasharray)},
                {"line-cap", field(&L::cap)}, {"line-join", field(&L::join)}, {"line-pattern", field(&L::pattern)},
                {"line-translate", field(&L::translate)}, {"line-offset", field(&L::offset)},
                {"line-blur", field(&L::blur)}, {"line-miter-limit", field(&L::miterLimit)},
                {"line-sort-key", field(&L::sortKey)}}},
      {"circle", {{"circle-radius", field(&C::radius)}, {"circle-color", field(&C::color)},
                  {"circle-opacity", field(&C::opacity)}, {"circle-stroke-color", field(&C::strokeColor)},
                  {"circle-stroke-width", field(&C::strokeWidth)}, {"circle-stroke-opacity", field(&C::strokeOpacity)},
                  {"circle-blur", field(&C::blur)}, {"circle-translate", field(&C::translate)},
                  {"circle-sort-key", field(&C::sortKey)}}},
      {"symbol",
       {{"symbol-placement", field(&S::placement)}, {"symbol-sort-key", field(&S::sortKey)},
        {"symbol-spacing", field(&S::spacing)}, {"text-field", field(&S::textField)},
        {"text-size", field(&S::textSize)}, {"text-font", field(&S::textFont)},
        {"text-max-width", field(&S::textMaxWidth)}, {"text-letter-spacing", field(&S::textLetterSpacing)},
        {"text-transform", field(&S::textTransform)}, {"text-anchor", field(&S::textAnchor)},
        {"text-variable-anchor", field(&S::textVariableAnchor)}, {"text-radial-offset", field(&S::textRadialOffset)},
        {"text-offset", field(&S::textOffset)}, {"text-padding", field(&S::textPadding)},
        {"text-allow-overlap", field(&S::textAllowOverlap)}, {"text-optional", field(&S::textOptional)},
        {"text-max-angle", field(&S::textMaxAngle)}, {"text-keep-upright", field(&S::textKeepUpright)},
        {"text-rotation-alignment", field(&S::textRotationAlignment)}, {"icon-image", field(&S::iconImage)},
        {"icon-size", field(&S::iconSize)}, {"icon-anchor", field(&S::iconAnchor)},
        {"icon-offset", field(&S::iconOffset)}, {"icon-allow-overlap", field(&S::iconAllowOverlap)},
        {"icon-rotate", field(&S::iconRotate)}, {"icon-rotation-alignment", field(&S::iconRotationAlignment)},
        {"text-justify", field(&S::textJustify)}, {"text-line-height", field(&S::textLineHeight)},
        {"text-rotate", field(&S::textRotate)}, {"text-variable-anchor-offset", field(&S::textVariableAnchorOffset)},
        {"text-ignore-placement", field(&S::textIgnorePlacement)},
        {"icon-ignore-placement", field(&S::iconIgnorePlacement)}, {"text-overlap", field(&S::textOverlap)},
        {"icon-overlap", field(&S::iconOverlap)}, {"icon-optional", field(&S::iconOptional)},
        {"icon-padding", field(&S::iconPadding)}, {"icon-text-fit", field(&S::iconTextFit)},
        {"icon-text-fit-padding", field(&S::iconTextFitPadding)}, {"icon-keep-upright", field(&S::iconKeepUpright)},
        {"symbol-z-order", field(&S::zOrder)}, {"symbol-avoid-edges", field(&S::avoidEdges)},
        {"text-color", field(&S::textColor)}, {"text-halo-color", field(&S::textHaloColor)},
        {"text-halo-width", field(&S::textHaloWidth)}, {"text-halo-blur", field(&S::textHaloBlur)},
        {"text-opacity", field(&S::textOpacity)}, {"text-translate", field(&S::textTranslate)},
        {"text-translate-anchor", field(&S::textTranslateAnchor)}, {"icon-translate", field(&S::iconTranslate)},
        {"icon-translate-anchor", field(&S::iconTranslateAnchor)}, {"icon-opacity", field(&S::iconOpacity)},
        {"icon-color", field(&S::iconColor)}, {"icon-halo-color", field(&S::iconHaloColor)},
        {"icon-halo-width", field(&S::iconHaloWidth)}, {"icon-halo-blur", field(&S::iconHaloBlur)}}},
      {"raster", {{"raster-opacity", field(&R::opacity)}, {"raster-brightness-min", field(&R::brightnessMin)},
                  {"raster-brightness-max", field(&R::brightnessMax)}, {"raster-contrast", field(&R::contrast)},
                  {"raster-saturation", field(&R::saturation)}, {"raster-hue-rotate", field(&R::hueRotate)},
                  {"raster-resampling", field(&R::resampling)}, {"resampling", field(&R::resampling)}}},
      {"hillshade", {{"hillshade-method", field(&H::method)},
                     {"hillshade-illumination-direction", field(&H::illuminationDirections)},
                     {"hillshade-illumination-altitude", field(&H::illuminationAltitudes)},
                     {"hillshade-exaggeration", field(&H::exaggeration)},
                     {"hillshade-shadow-color", field(&H::shadowColors)},
                     {"hillshade-highlight-color", field(&H::highlightColors)},
                     {"hillshade-accent-color", field(&H::accentColor)}, {"resampling", field(&H::resampling)}}},
      {"heatmap", {{"heatmap-radius", field(&M::radius)}, {"heatmap-weight", field(&M::weight)},
                   {"heatmap-intensity", field(&M::intensity)}, {"heatmap-color", field(&M::color)},
                   {"heatmap-opacity", field(&M::opacity)}}},
  };
  return all;
}

// Absent and null both give an empty optional, so each caller picks its own fallback: the zoom
// becomes 0, while the heatmap density stays unset.
std::optional<double> numberField(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw ProbeError(std::string("\"") + key + "\" must be a number");
  return it->get<double>();
}

using LightField = std::function<Json(StyleLight&, const EvalContext&)>;

// The counterpart of tables() for the root light. The readers take a StyleLight directly, so they
// need no cast.
const std::map<std::string, LightField>& lightFields() {
  static const std::map<std::string, LightField> all = {
      {"anchor", [](StyleLight& l, const EvalContext& c) { return valueOf(l.anchor, c); }},
      {"position", [](StyleLight& l, const EvalContext& c) { return valueOf(l.position, c); }},
      {"color", [](StyleLight& l, const EvalContext& c) { return valueOf(l.color, c); }},
      {"intensity", [](StyleLight& l, const EvalContext& c) { return valueOf(l.intensity, c); }},
  };
  return all;
}

// Follows the same path as propertyEval, with a style that has no layers and only a light object.
// An unknown key is answered before any style is read.
Json lightEval(const std::string& key, const Json& request) {
  auto read = lightFields().find(key);
  if (read == lightFields().end()) return Json{{"error", "unread"}};
  Json light = Json::object();
  // Without "value" the light object stays empty; an explicit null is written into it and reaches
  // the reader as null.
  if (auto it = request.find("value"); it != request.end()) light[key] = *it;
  Json messages = Json::array();
  // The callback appends to the local array by reference, so the array is declared first and
  // outlives the reader.
  ThemeReader reader([&messages](const std::string& m) { messages.push_back(m); });
  auto theme = reader.read(Json{{"layers", Json::array()}, {"light", light}});
  // When the reader produced no light at all, the answer is "unset", whichever key was asked for.
  if (!theme->light()) return Json{{"value", nullptr}, {"unset", true}};
  // The valueOf overloads take mutable references, so the evaluation runs on a copy and leaves the
  // theme's light as it was.
  StyleLight copy = *theme->light();
  // Of the context fields in the request only the zoom is used, because a light belongs to the
  // whole style and not to a feature.
  const EvalContext context(numberField(request, "zoom").value_or(0), emptyMap(), u"", ExprValue());
  // Braced lists are evaluated from left to right, so the property is evaluated before the
  // messages are moved out, and a message added meanwhile would still be included.
  return Json{{"value", read->second(copy, context)}, {"messages", std::move(messages)}};
}

// Finds the reader for the key, wraps the value in a style with a single layer, lets the theme
// reader parse it, and evaluates the resulting field. The value thus goes through the style
// parsing before it is reported.
Json propertyEval(const Json& request) {
  const Json& type = orvanta::probe::requireField(request, "layerType");
  const Json& key = orvanta::probe::requireField(request, "key");
  if (!type.is_string() || !key.is_string()) throw ProbeError("\"layerType\" and \"key\" must be texts");
  // Has to come before the table lookup: "light" is not a layer type in tables() and would be
  // refused as unknown.
  if (type == "light") return lightEval(key.get<std::string>(), request);
  auto table = tables().find(type.get<std::string>());
  if (table == tables().end()) throw ProbeError("unknown layer type");
  auto read = table->second.find(key.get<std::string>());
  // An unknown layer type is an error, but an unknown key is an ordinary answer, so a caller can
  // ask about keys the engine does not read.
  if (read == table->second.end()) return Json{{"error", "unread"}};

  Json layer = {{"id", "p"}, {"type", type}, {"source", "s"}, {"source-layer", "l"}};
  // With no "value" the layer has neither section and the field shows what the reader gives by
  // default. "section" is then not looked at.
  if (auto it = request.find("value"); it != request.end()) {
    std::string section;
    if (auto s = request.find("section"); s != request.end() && !s->is_null()) {
      // A section that is not a string equals neither name, so it is refused here too, before it
      // is read as text.
      if (*s != "paint" && *s != "layout") throw ProbeError("\"section\" must be \"paint\" or \"layout\"");
      section = s->get<std::string>();
    }
    // An empty section passes both tests, so the key lands in "paint" and "layout" alike and the
    // caller need not know where it belongs. With "paint" only this line applies, with "layout"
    // only the next.
    if (section != "layout") layer["paint"] = Json{{key.get<std::string>(), *it}};
    if (section != "paint") layer["layout"] = Json{{key.get<std::string>(), *it}};
  }
  Json messages = Json::array();
  ThemeReader reader([&messages](const std::string& m) { messages.push_back(m); });
  auto theme = reader.read(Json{{"layers", Json::array({layer})}});
  // The reader may drop the layer. This must be caught before the first layer is indexed below,
  // and the messages are passed on with the answer.
  if (theme->layers().empty()) return Json{{"error", "skipped"}, {"messages", messages}};

  std::optional<double> density = numberField(request, "heatmapDensity");
  ExprValue properties = emptyMap();
  // Properties or a geometryType of the wrong type are passed over here and the default stays,
  // whereas expr.eval throws for them.
  if (auto it = request.find("properties"); it != request.end() && it->is_object()) properties = valueFromJson(*it);
  std::u16string geometryType;
  if (auto it = request.find("geometryType"); it != request.end() && it->is_string()) {
    geometryType = utf8ToUtf16(it->get<std::string>());
  }
  ExprValue id;
  if (auto it = request.find("id"); it != request.end()) id = valueFromJson(*it);
  // Passes no feature geometry but does pass the density, the reverse of expr.eval when that op is
  // given a geometry.
  FeatureEvalContext context(numberField(request, "zoom").value_or(0), properties, geometryType, id, nullptr, density);
  // The document held one layer, so index 0 is the layer of the requested type, as the reader's
  // cast requires.
  Json value = read->second(*theme->layers()[0], context);
  // Replaces the marker with the documented answer; the messages are not part of it.
  if (value.is_object() && value.contains("unset")) return Json{{"value", nullptr}, {"unset", true}};
  return Json{{"value", std::move(value)}, {"messages", std::move(messages)}};
}

Json propertyKeys(const Json& request) {
  const Json& type = orvanta::probe::requireField(request, "layerType");
  if (!type.is_string()) throw ProbeError("\"layerType\" must be a text");
  Json keys = Json::array();
  // Taken first for the same reason as in propertyEval: the light has its own map of readers.
  if (type == "light") {
    for (const auto& [key, _] : lightFields()) keys.push_back(key);
    return Json{{"keys", std::move(keys)}};
  }
  auto table = tables().find(type.get<std::string>());
  // An unknown type is an error and not an empty list, so a misspelt name cannot pass for a type
  // without keys.
  if (table == tables().end()) throw ProbeError("unknown layer type");
  for (const auto& [key, _] : table->second) keys.push_back(key);
  return Json{{"keys", std::move(keys)}};
}

// Registration does not touch the tables; they are built when a request first needs them, so the
// order of static initialization does not matter to them.
const orvanta::probe::ProbeRegistrar propertyReg("property.eval", propertyEval);
const orvanta::probe::ProbeRegistrar propertyKeysReg("property.keys", propertyKeys);

}  // namespace
