/*
 * Implements the parts of the theme model that need more than an accessor: copying a theme,
 * finding the background colour and writing a state map as canonical text. Cloning walks the
 * layers and picks the copy constructor by each layer's type tag, because the layer classes have
 * no virtual copy. The canonical text comes from rebuilding the JSON with sorted keys before it is
 * dumped.
 */
#include "tilevane/style/theme.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tilevane/style/conversions.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {

// The cast is unchecked: T must be the class whose kType equals layer.type(), which the switch in
// copyLayer ensures.
template <typename T>
ThemeLayerPtr copyAs(const ThemeLayer& layer) {
  return std::make_shared<T>(static_cast<const T&>(layer));
}

ThemeLayerPtr copyLayer(const ThemeLayer& layer) {
  switch (layer.type()) {
    case ThemeLayerType::background: return copyAs<BackgroundThemeLayer>(layer);
    case ThemeLayerType::fill: return copyAs<FillThemeLayer>(layer);
    case ThemeLayerType::line: return copyAs<LineThemeLayer>(layer);
    case ThemeLayerType::circle: return copyAs<CircleThemeLayer>(layer);
    case ThemeLayerType::symbol: return copyAs<SymbolThemeLayer>(layer);
    case ThemeLayerType::raster: return copyAs<RasterThemeLayer>(layer);
    case ThemeLayerType::hillshade: return copyAs<HillshadeThemeLayer>(layer);
    case ThemeLayerType::heatmap: return copyAs<HeatmapThemeLayer>(layer);
  }
  // Reached when no case matches. A new layer type without a case here would put a null pointer
  // into the cloned theme.
  return nullptr;
}

// UTF-8 byte order differs from UTF-16 order: U+FF61 sorts before U+1F600 as bytes, but after its
// lead surrogate D83D as UTF-16.
bool utf16Less(const std::string& a, const std::string& b) { return utf8ToUtf16(a) < utf8ToUtf16(b); }

Json sortedJson(const Json& value) {
  if (value.is_object()) {
    std::vector<std::string> keys;
    keys.reserve(value.size());
    for (const auto& [key, _] : value.items()) keys.push_back(key);
    std::sort(keys.begin(), keys.end(), utf16Less);
    Json out = Json::object();
    for (const auto& key : keys) out[key] = sortedJson(value[key]);
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(sortedJson(item));
    return out;
  }
  return value;
}

}  // namespace

const StyleLight& StyleLight::standard() {
  static const StyleLight light{StringProp::constant(u"viewport"), NumListProp::constant({1.15, 210, 30}),
                                ColorProp::constant(kWhite), DoubleProp::constant(0.5)};
  return light;
}

bool ThemeLayer::matches(const EvalContext& context) const { return toBoolean(filter(context)); }

const Json& standardHeatmapColorRamp() {
  static const Json ramp = Json::parse(R"json(["interpolate", ["linear"], ["heatmap-density"],
    0, "rgba(0, 0, 255, 0)", 0.1, "royalblue", 0.3, "cyan", 0.5, "lime", 0.7, "yellow", 1, "red"])json");
  return ramp;
}

// {"b":1,"a":{"d":2,"c":3}} gives {"a":{"c":3,"d":2},"b":1}. The replace handler keeps invalid
// UTF-8 from throwing.
std::string GlobalStates::key(const Json& state) {
  return sortedJson(state).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Theme::Theme(std::string id, std::vector<ThemeLayerPtr> layers, std::shared_ptr<GlobalStates> globalStates,
             std::optional<StyleLight> light)
    : id_(std::move(id)),
      layers_(std::move(layers)),
      globalStates_(std::move(globalStates)),
      light_(std::move(light)) {}

std::optional<Color> Theme::backgroundColor(double zoom) const {
  for (const auto& layer : layers_) {
    auto* background = layer->as<BackgroundThemeLayer>();
    if (!background || !background->visibleAt(zoom)) continue;
    // A visible patterned background ends the search; plain ones above it are not considered.
    if (background->pattern) return std::nullopt;
    const EvalContext context(zoom, emptyMap(), u"", ExprValue());
    const double opacity = std::clamp(background->opacity.eval(context), 0.0, 1.0);
    Color color = background->color.eval(context);
    // Alpha 0.8 at opacity 0.5 becomes 0.4.
    if (opacity < 1) color.a *= opacity;
    return color;
  }
  return std::nullopt;
}

// The clone is not entered in the shared holder's theme map.
std::shared_ptr<Theme> Theme::clone() const {
  std::vector<ThemeLayerPtr> layers;
  layers.reserve(layers_.size());
  for (const auto& layer : layers_) layers.push_back(copyLayer(*layer));
  return std::make_shared<Theme>(id_, std::move(layers), globalStates_, light_);
}

}  // namespace tilevane
