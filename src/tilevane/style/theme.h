#pragma once
// The drawing model of one map style: its layers in drawing order, each a
// typed layer whose selection data (source, source layer, zoom range, compiled
// filter) and paint and layout properties are ready to evaluate. Themes are
// built whole by ThemeReader and not changed afterwards; only the per-zoom
// caches inside the holders change while they are evaluated, so one theme is
// used by one thread (a worker thread takes its own copy through clone()).
//
//   for (const auto& layer : theme->layers()) {
//     if (auto* fill = layer->as<FillThemeLayer>()) paintFill(*fill);
//   }
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tilevane/core/object_identity.h"
#include "tilevane/style/compiled_expression.h"
#include "tilevane/style/expr_value.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/property_holders.h"

namespace tilevane {

inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kTransparent{0, 0, 0, 0};

// The style's light for extruded buildings, evaluated against a zoom context.
struct StyleLight {
  StringProp anchor;       // "viewport" or "map"
  NumListProp position;    // radial distance, azimuth and polar angle in degrees
  ColorProp color;
  DoubleProp intensity;

  // The light of styles without one: viewport, [1.15, 210, 30], white, 0.5.
  // Shared and created on first use; callers copy it before evaluating.
  static const StyleLight& standard();
};

enum class ThemeLayerType { background, fill, line, circle, symbol, raster, hillshade, heatmap };

class Theme;

// Common fields of every layer. Painters tell the kinds apart by `type` (or
// as<T>()); the layer classes have no virtual operations.
class ThemeLayer {
 public:
  virtual ~ThemeLayer() = default;

  ThemeLayerType type() const { return type_; }
  template <typename T>
  T* as() {
    return type_ == T::kType ? static_cast<T*>(this) : nullptr;
  }
  template <typename T>
  const T* as() const {
    return type_ == T::kType ? static_cast<const T*>(this) : nullptr;
  }

  // The filter's truth for one feature (or zoom) context.
  bool matches(const EvalContext& context) const;
  // minzoom <= zoom < maxzoom (false for NaN).
  bool visibleAt(double zoom) const { return minzoom <= zoom && zoom < maxzoom; }

  std::string id;
  std::optional<std::string> source;       // never set on background layers
  std::optional<std::string> sourceLayer;  // never set on background, raster and hillshade layers
  double minzoom = 0;
  double maxzoom = 24;
  CompiledExpression filter = CompiledExpression(constantNode(ExprValue::boolean(true)));
  // Feature property keys the filter and all properties read; nullopt when any
  // property may be read. Never set on background layers.
  std::optional<std::set<std::string>> propertyKeys;
  // The filter alone reads the zoom: matched-feature lists cannot be kept.
  bool filterReadsZoom = true;
  bool readsFeatureState = false;
  // Interned id of the filter's JSON text, set only when the filter can be
  // resolved once per feature by the tile preparation.
  std::optional<std::int32_t> filterId;
  // The filter or a property uses within or distance.
  bool readsGeometry = false;

  // What drawing caches are keyed by; a clone has an identity of its own.
  const ObjectIdentity& identity() const { return identity_; }

 protected:
  explicit ThemeLayer(ThemeLayerType type) : type_(type) {}
  ThemeLayer(const ThemeLayer&) = default;
  ThemeLayer& operator=(const ThemeLayer&) = default;

 private:
  ThemeLayerType type_;
  ObjectIdentity identity_;
};

class BackgroundThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::background;
  BackgroundThemeLayer() : ThemeLayer(kType) {}

  ColorProp color = ColorProp::constant(kBlack);
  DoubleProp opacity = DoubleProp::constant(1);
  std::optional<StringProp> pattern;
};

// Both "fill" and "fill-extrusion" (extrusion true); the extrusion-only fields
// are unset on plain fills.
class FillThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::fill;
  FillThemeLayer() : ThemeLayer(kType) {}

  ColorProp color = ColorProp::constant(kBlack);
  DoubleProp opacity = DoubleProp::constant(1);
  std::optional<ColorProp> outlineColor;  // fill only
  bool antialias = true;
  std::optional<StringProp> pattern;
  bool extrusion = false;
  std::optional<NumListProp> translate;
  std::optional<DoubleProp> sortKey;  // fill only
  std::optional<DoubleProp> height;   // fill-extrusion only
  std::optional<DoubleProp> base;     // fill-extrusion only
  bool heightReadsZoom = false;
  bool baseReadsZoom = false;
  bool colorReadsZoom = false;  // fill-extrusion only
  // Keys read by height and base but not by the filter; nullopt when height or
  // base may read any property while the filter reads named keys only.
  std::optional<std::set<std::string>> extrusionKeys = std::set<std::string>{};
  std::optional<BoolProp> verticalGradient;  // fill-extrusion only
};

class LineThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::line;
  LineThemeLayer() : ThemeLayer(kType) {}

  ColorProp color = ColorProp::constant(kBlack);
  DoubleProp width = DoubleProp::constant(1);
  DoubleProp opacity = DoubleProp::constant(1);
  DoubleProp gapWidth = DoubleProp::constant(0);
  std::optional<NumListProp> dasharray;
  StringProp cap = StringProp::constant(u"butt");
  StringProp join = StringProp::constant(u"miter");
  std::optional<StringProp> pattern;
  std::optional<NumListProp> translate;
  std::optional<DoubleProp> offset;
  std::optional<DoubleProp> blur;
  std::optional<DoubleProp> miterLimit;
  std::optional<DoubleProp> sortKey;
};

class CircleThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::circle;
  CircleThemeLayer() : ThemeLayer(kType) {}

  DoubleProp radius = DoubleProp::constant(5);
  ColorProp color = ColorProp::constant(kBlack);
  DoubleProp opacity = DoubleProp::constant(1);
  ColorProp strokeColor = ColorProp::constant(kBlack);
  DoubleProp strokeWidth = DoubleProp::constant(0);
  DoubleProp strokeOpacity = DoubleProp::constant(1);
  std::optional<DoubleProp> blur;
  std::optional<NumListProp> translate;
  std::optional<DoubleProp> sortKey;
};

class SymbolThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::symbol;
  SymbolThemeLayer() : ThemeLayer(kType) {}

  StringProp placement = StringProp::constant(u"point");
  DoubleProp sortKey = DoubleProp::constant(0);
  DoubleProp spacing = DoubleProp::constant(250);
  StringProp textField = StringProp::constant(u"");
  DoubleProp textSize = DoubleProp::constant(16);
  StringListProp textFont = StringListProp::constant({u"Open Sans Regular"});
  DoubleProp textMaxWidth = DoubleProp::constant(10);
  DoubleProp textLetterSpacing = DoubleProp::constant(0);
  StringProp textTransform = StringProp::constant(u"none");
  StringProp textAnchor = StringProp::constant(u"center");
  std::optional<StringListProp> textVariableAnchor;
  DoubleProp textRadialOffset = DoubleProp::constant(0);
  NumListProp textOffset = NumListProp::constant({0, 0});
  DoubleProp textPadding = DoubleProp::constant(2);
  BoolProp textAllowOverlap = BoolProp::constant(false);
  BoolProp textOptional = BoolProp::constant(false);
  DoubleProp textMaxAngle = DoubleProp::constant(45);
  BoolProp textKeepUpright = BoolProp::constant(true);
  StringProp textRotationAlignment = StringProp::constant(u"auto");
  std::optional<StringProp> iconImage;
  DoubleProp iconSize = DoubleProp::constant(1);
  StringProp iconAnchor = StringProp::constant(u"center");
  NumListProp iconOffset = NumListProp::constant({0, 0});
  BoolProp iconAllowOverlap = BoolProp::constant(false);
  DoubleProp iconRotate = DoubleProp::constant(0);
  StringProp iconRotationAlignment = StringProp::constant(u"auto");
  StringProp textJustify = StringProp::constant(u"center");
  DoubleProp textLineHeight = DoubleProp::constant(1.2);
  DoubleProp textRotate = DoubleProp::constant(0);
  std::optional<AnchorOffsetsProp> textVariableAnchorOffset;
  BoolProp textIgnorePlacement = BoolProp::constant(false);
  BoolProp iconIgnorePlacement = BoolProp::constant(false);
  std::optional<StringProp> textOverlap;
  std::optional<StringProp> iconOverlap;
  BoolProp iconOptional = BoolProp::constant(false);
  NumListProp iconPadding = NumListProp::constant({2});
  StringProp iconTextFit = StringProp::constant(u"none");
  NumListProp iconTextFitPadding = NumListProp::constant({0, 0, 0, 0});
  BoolProp iconKeepUpright = BoolProp::constant(false);
  StringProp zOrder = StringProp::constant(u"auto");
  BoolProp avoidEdges = BoolProp::constant(false);
  ColorProp textColor = ColorProp::constant(kBlack);
  ColorProp textHaloColor = ColorProp::constant(kTransparent);
  DoubleProp textHaloWidth = DoubleProp::constant(0);
  DoubleProp textHaloBlur = DoubleProp::constant(0);
  DoubleProp textOpacity = DoubleProp::constant(1);
  NumListProp textTranslate = NumListProp::constant({0, 0});
  StringProp textTranslateAnchor = StringProp::constant(u"map");
  NumListProp iconTranslate = NumListProp::constant({0, 0});
  StringProp iconTranslateAnchor = StringProp::constant(u"map");
  DoubleProp iconOpacity = DoubleProp::constant(1);
  ColorProp iconColor = ColorProp::constant(kBlack);
  ColorProp iconHaloColor = ColorProp::constant(kTransparent);
  DoubleProp iconHaloWidth = DoubleProp::constant(0);
  DoubleProp iconHaloBlur = DoubleProp::constant(0);
};

class RasterThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::raster;
  RasterThemeLayer() : ThemeLayer(kType) { propertyKeys = std::set<std::string>{}; }

  DoubleProp opacity = DoubleProp::constant(1);
  DoubleProp brightnessMin = DoubleProp::constant(0);
  DoubleProp brightnessMax = DoubleProp::constant(1);
  DoubleProp contrast = DoubleProp::constant(0);
  DoubleProp saturation = DoubleProp::constant(0);
  DoubleProp hueRotate = DoubleProp::constant(0);
  std::optional<StringProp> resampling;  // null when the style names none
};

class HillshadeThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::hillshade;
  // The painter draws at most this many light sources.
  static constexpr std::size_t kMaxLightSources = 4;
  HillshadeThemeLayer() : ThemeLayer(kType) { propertyKeys = std::set<std::string>{}; }

  StringProp method = StringProp::constant(u"standard");
  std::vector<DoubleProp> illuminationDirections{DoubleProp::constant(335)};
  std::vector<DoubleProp> illuminationAltitudes{DoubleProp::constant(45)};
  DoubleProp exaggeration = DoubleProp::constant(0.5);
  std::vector<ColorProp> shadowColors{ColorProp::constant(kBlack)};
  std::vector<ColorProp> highlightColors{ColorProp::constant(kWhite)};
  ColorProp accentColor = ColorProp::constant(kBlack);
  StringProp resampling = StringProp::constant(u"linear");
};

class HeatmapThemeLayer : public ThemeLayer {
 public:
  static constexpr ThemeLayerType kType = ThemeLayerType::heatmap;
  HeatmapThemeLayer() : ThemeLayer(kType) {}

  DoubleProp radius = DoubleProp::constant(30);
  DoubleProp weight = DoubleProp::constant(1);
  DoubleProp intensity = DoubleProp::constant(1);
  // The reader compiles the standard density ramp when the style has none.
  ColorProp color = ColorProp::constant(kTransparent);
  DoubleProp opacity = DoubleProp::constant(1);
  bool weightReadsZoom = false;
  bool radiusReadsZoom = false;
};

// The density ramp of heatmap layers without "heatmap-color".
const Json& standardHeatmapColorRamp();

// The variants of one style that reads global-state values: the light, the id,
// the declared defaults and the theme of each state map by canonical key. The
// map holds its themes weakly: a theme keeps its holder alive, and a strong
// reference back would keep both alive forever.
struct GlobalStates {
  std::optional<StyleLight> light;
  std::string id;
  Json defaults = Json::object();
  std::map<std::string, std::weak_ptr<const Theme>> themes;

  // Canonical text of a state map: compact JSON with object keys sorted by
  // UTF-16 code units at every depth.
  static std::string key(const Json& state);
};

using ThemeLayerPtr = std::shared_ptr<ThemeLayer>;

class Theme {
 public:
  Theme(std::string id, std::vector<ThemeLayerPtr> layers, std::shared_ptr<GlobalStates> globalStates,
        std::optional<StyleLight> light);

  const std::string& id() const { return id_; }
  const std::vector<ThemeLayerPtr>& layers() const { return layers_; }
  // Set only when some layer reads a global-state value.
  const std::shared_ptr<GlobalStates>& globalStates() const { return globalStates_; }
  // nullopt when the style has no light.
  const std::optional<StyleLight>& light() const { return light_; }

  // The colour that fills the whole view before any tile: the first
  // background layer visible at the zoom, unless it has a pattern; nullopt when
  // there is none.
  std::optional<Color> backgroundColor(double zoom) const;

  // A copy with its own layers and holders (own zoom caches), for another
  // thread. The global-state holder is shared.
  std::shared_ptr<Theme> clone() const;

 private:
  std::string id_;
  std::vector<ThemeLayerPtr> layers_;
  std::shared_ptr<GlobalStates> globalStates_;
  std::optional<StyleLight> light_;
};

}  // namespace tilevane
