/*
 * Turns a parsed style document into a Theme, dropping layers it cannot read instead of failing
 * the whole style. For each layer entry, read() makes a fresh expression parser and hands it to
 * readLayer(), which compiles the filter first and then the properties of the layer's type. The
 * parser doubles as a record of what the compiled expressions read (zoom, state, geometry,
 * property keys), so the moment at which it is queried decides whether an answer covers the filter
 * alone or the whole layer. Global-state keys gathered from the kept layers then decide whether
 * the theme gets a GlobalStates holder.
 */
#include "tilevane/style/theme_reader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tilevane/style/conversions.h"
#include "tilevane/style/filter_ids.h"
#include "tilevane/style/operators.h"
#include "tilevane/style/property_readers.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {

// Thrown by textField() and caught in read(), so it costs the style one layer and not the whole
// theme.
struct LayerReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Enum = std::set<std::string>;
// These sets are handed to the property readers by address. At namespace scope they stay valid for
// the life of the program, whatever a reader does with the pointer.
const Enum kLineCaps{"butt", "round", "square"};
const Enum kLineJoins{"bevel", "round", "miter"};
const Enum kPlacements{"point", "line", "line-center"};
const Enum kTextTransforms{"none", "uppercase", "lowercase"};
const Enum kAnchors{"center", "left", "right", "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right"};
const Enum kTextRotationAlignments{"map", "viewport", "viewport-glyph", "auto"};
const Enum kIconRotationAlignments{"map", "viewport", "auto"};
const Enum kJustifications{"auto", "left", "center", "right"};
const Enum kOverlaps{"never", "always", "cooperative"};
const Enum kTextFits{"none", "width", "height", "both"};
const Enum kZOrders{"auto", "viewport-y", "source"};
const Enum kTranslateAnchors{"map", "viewport"};
const Enum kResamplings{"linear", "nearest"};
const Enum kHillshadeMethods{"standard", "basic", "combined", "igor", "multidirectional"};
const Enum kLightAnchors{"map", "viewport"};

// A function-local static, so that section() can return a reference that outlives the call.
const Json& emptyObject() {
  static const Json object = Json::object();
  return object;
}

// A member of an object; nullptr when absent or null.
const Json* at(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  // The result points into `object` itself and is valid only while that document is alive and
  // unchanged. Since null counts as absent, "line-width": null gives the default width.
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A missing section, or one of the wrong kind such as "paint": [], reads as empty, so the layer is
// built from defaults instead of being rejected.
const Json& section(const Json& entry, const char* key) {
  const Json* value = at(entry, key);
  return value && value->is_object() ? *value : emptyObject();
}

// A text field of a layer entry; another kind makes the layer unreadable.
std::optional<std::string> textField(const Json& entry, const char* key) {
  const Json* value = at(entry, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw LayerReadError(std::string("\"") + key + "\" is not a text");
  return value->get<std::string>();
}

// More lenient than textField(): a value that does not convert to a number gives the fallback and
// the layer is kept. The result is not clamped to any zoom range.
double zoomField(const Json& entry, const char* key, double fallback) {
  const Json* value = at(entry, key);
  if (!value) return fallback;
  auto n = toNumber(valueFromJson(*value));
  return n ? *n : fallback;
}

// Strings are taken without their quotes, which keeps ids and log messages plain; other kinds go
// through their JSON text.
std::string textForm(const Json& value) {
  return value.is_string() ? value.get<std::string>() : ops::jsonAsWritten(value);
}


// Must run while the parser has seen the filter and nothing else, because whatever it has recorded
// on entry is taken to be the filter's. It also rewrites the parser's record, which is why it
// needs the parser itself besides the property readers.
void readFill(FillThemeLayer& layer, bool extrusion, const Json& paint, const Json& layout, PropertyReaders& r,
              ExpressionParser& parser) {
  const char* prefix = extrusion ? "fill-extrusion-" : "fill-";
  auto key = [prefix](const char* name) { return std::string(prefix) + name; };
  auto paintAt = [&](const char* name) { return at(paint, key(name).c_str()); };

  // Height and base are read right after the filter, so that the keys only
  // they read can be told apart from the footprint's.
  const std::set<std::string> filterKeys = parser.readKeys();
  const bool filterReadsAll = parser.readsAllProperties();
  if (extrusion) {
    auto [height, heightReadsZoom] = r.numberReadingZoom(at(paint, "fill-extrusion-height"), 0);
    auto [base, baseReadsZoom] = r.numberReadingZoom(at(paint, "fill-extrusion-base"), 0);
    layer.height = std::move(height);
    layer.base = std::move(base);
    layer.heightReadsZoom = heightReadsZoom;
    layer.baseReadsZoom = baseReadsZoom;
  }
  // True only when height or base turned on reading of all properties. If the filter already reads
  // everything, they add nothing to tell apart and this stays false.
  const bool byExtrusion = !filterReadsAll && parser.readsAllProperties();
  // With a filter reading {class} and a height reading {class, h}, footprintKeys becomes {class}
  // and extrusionKeys {h}. On a plain fill nothing was compiled since the filter, so extrusionKeys
  // ends up empty.
  std::set<std::string> extrusionKeys;
  std::set<std::string> footprintKeys;
  for (const auto& k : parser.readKeys()) {
    if (filterKeys.count(k)) footprintKeys.insert(k);
    else extrusionKeys.insert(k);
  }
  // Puts the parser back to what the filter read. Colour, opacity and the rest then add to that
  // record, and readLayer() takes propertyKeys from it. Without the reset, keys read only by
  // height or base would land in propertyKeys too and the split would be lost.
  parser.setReadKeys(std::move(footprintKeys));
  parser.setReadsAllProperties(filterReadsAll);

  layer.extrusion = extrusion;
  if (extrusion) {
    // Extrusion colours also report whether they read the zoom; plain fills leave colorReadsZoom
    // at false.
    auto [color, colorReadsZoom] = r.colorReadingZoom(paintAt("color"));
    layer.color = std::move(color);
    layer.colorReadsZoom = colorReadsZoom;
  } else {
    layer.color = r.color(paintAt("color"), kBlack);
  }
  layer.opacity = r.number(paintAt("opacity"), 1);
  if (!extrusion) {
    const Json* outline = at(paint, "fill-outline-color");
    // Left unset when the style names no outline, so that "no outline colour given" differs from a
    // transparent one. The transparent value here is just the reader's fallback.
    if (outline) layer.outlineColor = r.color(outline, kTransparent);
  }
  const Json* antialias = at(paint, key("antialias").c_str());
  // Taken from the raw JSON, not compiled: only a literal false switches it off. A string, a
  // number or an expression leaves antialiasing on.
  layer.antialias = !(antialias && antialias->is_boolean() && !antialias->get<bool>());
  // The predicate accepts every kind of value, unlike accepts::isString used for the enumerated
  // texts. A non-null key is enough to set the optional, and painters can test for a pattern
  // without evaluating it.
  if (const Json* pattern = paintAt("pattern")) layer.pattern = r.string(pattern, u"", [](const ExprValue&) { return true; });
  layer.translate = r.optionalNumList(paintAt("translate"));
  if (!extrusion) layer.sortKey = r.sortKey(at(layout, "fill-sort-key"));
  if (extrusion) layer.verticalGradient = r.boolean(at(paint, "fill-extrusion-vertical-gradient"), true);
  // The nullopt case tells users of the layer that no key list can cover height and base.
  layer.extrusionKeys = byExtrusion ? std::nullopt : std::optional<std::set<std::string>>(std::move(extrusionKeys));
}

// Optional members are set only when the style has the key, so absence stays visible to the
// painter. Cap, join, miter limit and sort key come from layout, the rest from paint; a key placed
// in the other section is not seen.
void readLine(LineThemeLayer& layer, const Json& paint, const Json& layout, PropertyReaders& r) {
  layer.color = r.color(at(paint, "line-color"), kBlack);
  layer.width = r.number(at(paint, "line-width"), 1);
  layer.opacity = r.number(at(paint, "line-opacity"), 1);
  layer.gapWidth = r.number(at(paint, "line-gap-width"), 0);
  if (const Json* dash = at(paint, "line-dasharray")) layer.dasharray = r.numList(dash, {}, false);
  layer.cap = r.string(at(layout, "line-cap"), u"butt", accepts::isString, &kLineCaps);
  layer.join = r.string(at(layout, "line-join"), u"miter", accepts::isString, &kLineJoins);
  if (const Json* pattern = at(paint, "line-pattern")) layer.pattern = r.string(pattern, u"", [](const ExprValue&) { return true; });
  layer.translate = r.optionalNumList(at(paint, "line-translate"));
  layer.offset = r.optionalNumber(at(paint, "line-offset"));
  layer.blur = r.optionalNumber(at(paint, "line-blur"));
  // The 2 applies to a key that is present but unusable by the reader; without the key the limit
  // stays unset.
  if (const Json* miter = at(layout, "line-miter-limit")) layer.miterLimit = r.number(miter, 2);
  layer.sortKey = r.sortKey(at(layout, "line-sort-key"));
}

// The fallbacks repeat the member initialisers of CircleThemeLayer. The values here win for layers
// read from a style, since these members are assigned even when their key is missing, so change
// both together.
void readCircle(CircleThemeLayer& layer, const Json& paint, const Json& layout, PropertyReaders& r) {
  layer.radius = r.number(at(paint, "circle-radius"), 5);
  layer.color = r.color(at(paint, "circle-color"), kBlack);
  layer.opacity = r.number(at(paint, "circle-opacity"), 1);
  layer.strokeColor = r.color(at(paint, "circle-stroke-color"), kBlack);
  layer.strokeWidth = r.number(at(paint, "circle-stroke-width"), 0);
  layer.strokeOpacity = r.number(at(paint, "circle-stroke-opacity"), 1);
  layer.blur = r.optionalNumber(at(paint, "circle-blur"));
  layer.translate = r.optionalNumList(at(paint, "circle-translate"));
  layer.sortKey = r.sortKey(at(layout, "circle-sort-key"));
}

void readSymbol(SymbolThemeLayer& s, const Json& paint, const Json& layout, PropertyReaders& r) {
  // Shorthand for enumerated layout texts only. The two translate anchors further down live in
  // paint and therefore call r.string directly.
  auto text = [&](const char* key, const char16_t* fallback, const Enum* values) {
    return r.string(at(layout, key), fallback, accepts::isString, values);
  };
  s.placement = text("symbol-placement", u"point", &kPlacements);
  s.sortKey = r.number(at(layout, "symbol-sort-key"), 0, false);
  s.spacing = r.number(at(layout, "symbol-spacing"), 250);
  s.textField = r.tokenString(at(layout, "text-field"));
  s.textSize = r.number(at(layout, "text-size"), 16);
  s.textFont = r.stringList(at(layout, "text-font"), {u"Open Sans Regular"});
  s.textMaxWidth = r.number(at(layout, "text-max-width"), 10);
  s.textLetterSpacing = r.number(at(layout, "text-letter-spacing"), 0);
  s.textTransform = text("text-transform", u"none", &kTextTransforms);
  s.textAnchor = text("text-anchor", u"center", &kAnchors);
  // Unset means the style asked for no variable anchors, leaving textAnchor as the setting that
  // was read.
  if (const Json* v = at(layout, "text-variable-anchor")) s.textVariableAnchor = r.stringList(v, {});
  s.textRadialOffset = r.number(at(layout, "text-radial-offset"), 0);
  // The last argument equals the length of the fallback list: 2 for x/y pairs here, 4 for the
  // text-fit padding below.
  s.textOffset = r.numList(at(layout, "text-offset"), {0, 0}, true, 2);
  s.textPadding = r.number(at(layout, "text-padding"), 2);
  s.textAllowOverlap = r.boolean(at(layout, "text-allow-overlap"), false);
  s.textOptional = r.boolean(at(layout, "text-optional"), false);
  s.textMaxAngle = r.number(at(layout, "text-max-angle"), 45);
  s.textKeepUpright = r.boolean(at(layout, "text-keep-upright"), true);
  s.textRotationAlignment = text("text-rotation-alignment", u"auto", &kTextRotationAlignments);
  // Unlike textField, which is read even when missing, the icon stays unset without a key, so a
  // layer without icons can be recognised before evaluation.
  if (const Json* v = at(layout, "icon-image")) s.iconImage = r.tokenString(v);
  s.iconSize = r.number(at(layout, "icon-size"), 1);
  s.iconAnchor = text("icon-anchor", u"center", &kAnchors);
  s.iconOffset = r.numList(at(layout, "icon-offset"), {0, 0}, true, 2);
  s.iconAllowOverlap = r.boolean(at(layout, "icon-allow-overlap"), false);
  s.iconRotate = r.number(at(layout, "icon-rotate"), 0);
  s.iconRotationAlignment = text("icon-rotation-alignment", u"auto", &kIconRotationAlignments);
  s.textJustify = text("text-justify", u"center", &kJustifications);
  s.textLineHeight = r.number(at(layout, "text-line-height"), 1.2);
  s.textRotate = r.number(at(layout, "text-rotate"), 0);
  if (const Json* v = at(layout, "text-variable-anchor-offset")) s.textVariableAnchorOffset = r.anchorOffsets(v);
  s.textIgnorePlacement = r.boolean(at(layout, "text-ignore-placement"), false);
  s.iconIgnorePlacement = r.boolean(at(layout, "icon-ignore-placement"), false);
  // Kept apart from the older allow-overlap booleans: an unset optional says the style did not use
  // this key, which a default of "never" would hide.
  if (const Json* v = at(layout, "text-overlap")) s.textOverlap = r.string(v, u"never", accepts::isString, &kOverlaps);
  if (const Json* v = at(layout, "icon-overlap")) s.iconOverlap = r.string(v, u"never", accepts::isString, &kOverlaps);
  s.iconOptional = r.boolean(at(layout, "icon-optional"), false);
  s.iconPadding = r.padding(at(layout, "icon-padding"));
  s.iconTextFit = text("icon-text-fit", u"none", &kTextFits);
  s.iconTextFitPadding = r.numList(at(layout, "icon-text-fit-padding"), {0, 0, 0, 0}, true, 4);
  s.iconKeepUpright = r.boolean(at(layout, "icon-keep-upright"), false);
  s.zOrder = text("symbol-z-order", u"auto", &kZOrders);
  s.avoidEdges = r.boolean(at(layout, "symbol-avoid-edges"), false);
  // From here on the values come from paint; everything above came from layout.
  s.textColor = r.color(at(paint, "text-color"), kBlack);
  s.textHaloColor = r.color(at(paint, "text-halo-color"), kTransparent);
  s.textHaloWidth = r.number(at(paint, "text-halo-width"), 0);
  s.textHaloBlur = r.number(at(paint, "text-halo-blur"), 0);
  s.textOpacity = r.number(at(paint, "text-opacity"), 1);
  s.textTranslate = r.numList(at(paint, "text-translate"), {0, 0}, true, 2);
  s.textTranslateAnchor = r.string(at(paint, "text-translate-anchor"), u"map", accepts::isString, &kTranslateAnchors);
  s.iconTranslate = r.numList(at(paint, "icon-translate"), {0, 0}, true, 2);
  s.iconTranslateAnchor = r.string(at(paint, "icon-translate-anchor"), u"map", accepts::isString, &kTranslateAnchors);
  s.iconOpacity = r.number(at(paint, "icon-opacity"), 1);
  s.iconColor = r.color(at(paint, "icon-color"), kBlack);
  s.iconHaloColor = r.color(at(paint, "icon-halo-color"), kTransparent);
  s.iconHaloWidth = r.number(at(paint, "icon-halo-width"), 0);
  s.iconHaloBlur = r.number(at(paint, "icon-halo-blur"), 0);
}

void readRaster(RasterThemeLayer& layer, const Json& paint, PropertyReaders& r) {
  layer.opacity = r.number(at(paint, "raster-opacity"), 1);
  layer.brightnessMin = r.number(at(paint, "raster-brightness-min"), 0);
  layer.brightnessMax = r.number(at(paint, "raster-brightness-max"), 1);
  layer.contrast = r.number(at(paint, "raster-contrast"), 0);
  layer.saturation = r.number(at(paint, "raster-saturation"), 0);
  layer.hueRotate = r.number(at(paint, "raster-hue-rotate"), 0);
  // "resampling" wins over "raster-resampling" when both are given. A null "resampling" counts as
  // absent, so the second name is still tried; with neither, the member stays unset.
  const Json* resampling = at(paint, "resampling");
  if (!resampling) resampling = at(paint, "raster-resampling");
  if (resampling) layer.resampling = r.string(resampling, u"linear", accepts::isString, &kResamplings);
}

}  // namespace

// Joins name, version and modified as name@version#modified. {"name":"Plain","version":"8"} gives
// "Plain@8#", and a document with none of the three gives "style@0#". Documents that agree in
// these fields share an id, so pass an explicit one to read() where that matters.
std::string ThemeReader::idOf(const Json& document) {
  const Json* name = at(document, "name");
  const Json* version = at(document, "version");
  const Json* modified = at(document, "modified");
  return (name ? textForm(*name) : "style") + "@" + (version ? textForm(*version) : "0") + "#" +
         (modified ? textForm(*modified) : "");
}

// Reads state defaults first, because the layer parsers need them, then the layers in document
// order, then the light. A document without a layer array gives a theme with no layers.
std::shared_ptr<const Theme> ThemeReader::read(const Json& document, const std::optional<std::string>& id) const {
  const std::string themeId = id ? *id : idOf(document);
  Json defaults = Json::object();
  // {"lang":{"default":"en"},"x":{}} becomes {"lang":"en","x":null}: a declaration without a
  // default is kept as null, while one that is not an object is left out.
  if (const Json* state = at(document, "state"); state && state->is_object()) {
    for (const auto& [name, declaration] : state->items()) {
      if (!declaration.is_object()) continue;
      auto it = declaration.find("default");
      defaults[name] = it == declaration.end() ? Json() : *it;
    }
  }

  std::set<std::string> stateKeys;
  std::vector<ThemeLayerPtr> layers;
  const Json* entries = at(document, "layers");
  if (entries && entries->is_array()) {
    for (const auto& entry : *entries) {
      if (!entry.is_object()) continue;
      // One parser per layer, so that recorded keys, flags and warnings of one layer do not leak
      // into the next.
      ExpressionParser parser(defaults);
      try {
        ThemeLayerPtr layer = readLayer(entry, parser);
        if (!layer) continue;
        layers.push_back(std::move(layer));
        // Runs after the layer is accepted. State keys read by hidden, unsupported or failing
        // layers do not count, and so cannot force a GlobalStates holder on the theme.
        stateKeys.insert(parser.globalStateKeys().begin(), parser.globalStateKeys().end());
      } catch (const std::exception& e) {
        // The id may itself be the non-text value that caused the failure. textForm() prints any
        // kind, whereas textField() would throw again inside the handler.
        const Json* layerId = at(entry, "id");
        log("skipping layer \"" + (layerId ? textForm(*layerId) : std::string()) + "\": " + e.what());
      }
    }
  }

  // A missing light is passed as a null value, which readLight() turns into nullopt.
  std::optional<StyleLight> light = readLight(at(document, "light") ? *at(document, "light") : Json());
  if (stateKeys.empty()) return std::make_shared<const Theme>(themeId, std::move(layers), nullptr, std::move(light));

  auto states = std::make_shared<GlobalStates>();
  // Copied, because `light` is moved into the theme below; the holder must be filled before that
  // move.
  states->light = light;
  states->id = themeId;
  states->defaults = defaults;
  auto theme = std::make_shared<const Theme>(themeId, std::move(layers), states, std::move(light));
  // Registers this theme as the variant for the default state. It has to follow the construction
  // of the theme, which in turn takes the holder, so the two are linked in this order.
  states->themes[GlobalStates::key(defaults)] = theme;
  return theme;
}

// Returns nullptr for a layer to be left out (hidden, sky or unknown type) and throws when a text
// field has another kind. The parser must be fresh, since its whole record is attributed to this
// layer.
ThemeLayerPtr ThemeReader::readLayer(const Json& entry, ExpressionParser& parser) const {
  const std::string type = textField(entry, "type").value_or("");
  const std::string id = textField(entry, "id").value_or("");
  const Json& layout = section(entry, "layout");
  const Json& paint = section(entry, "paint");
  // Checked before anything is compiled, so a hidden layer produces no expression warnings. Any
  // value other than the text "none" leaves the layer in.
  if (const Json* visibility = at(layout, "visibility"); visibility && *visibility == "none") return nullptr;

  const Json* filterJson = at(entry, "filter");
  CompiledExpression filter = parser.parseFilter(filterJson ? *filterJson : Json());
  // Sampled before any property is compiled, so both flags describe the filter alone. With a
  // zoom-free filter and a line-width that interpolates over zoom, filterReadsZoom is false;
  // asking the parser at the end could no longer tell the two apart.
  const bool filterReadsZoom = parser.readsZoom();
  // A filter qualifies for an interned id only if its result does not hang on zoom, global state
  // or geometry.
  const bool resolvable = !parser.readsZoom() && !parser.readsGlobalState() && !parser.readsGeometry();
  const double minzoom = zoomField(entry, "minzoom", 0);
  const double maxzoom = zoomField(entry, "maxzoom", 24);
  // Read for all types, so a source that is not a text drops even a background layer, which would
  // not use it.
  const std::optional<std::string> source = textField(entry, "source");
  const std::optional<std::string> sourceLayer = textField(entry, "source-layer");

  // Shares the parser with the filter: property expressions add to the same record of keys, flags
  // and warnings.
  PropertyReaders r(parser);
  ThemeLayerPtr layer;
  // Cleared by the branches whose type has no such field. Dropping the source layer also means no
  // filterId is given further down.
  bool keepsSourceLayer = true;
  bool keepsSource = true;
  if (type == "background") {
    auto background = std::make_shared<BackgroundThemeLayer>();
    background->color = r.color(at(paint, "background-color"), kBlack);
    background->opacity = r.number(at(paint, "background-opacity"), 1);
    if (const Json* pattern = at(paint, "background-pattern")) {
      background->pattern = r.string(pattern, u"", [](const ExprValue&) { return true; });
    }
    layer = background;
    keepsSource = keepsSourceLayer = false;
  } else if (type == "fill" || type == "fill-extrusion") {
    auto fill = std::make_shared<FillThemeLayer>();
    // Nothing may be compiled between the filter and this call, or its keys would be counted as
    // the filter's.
    readFill(*fill, type == "fill-extrusion", paint, layout, r, parser);
    layer = fill;
  } else if (type == "line") {
    auto line = std::make_shared<LineThemeLayer>();
    readLine(*line, paint, layout, r);
    layer = line;
  } else if (type == "circle") {
    auto circle = std::make_shared<CircleThemeLayer>();
    readCircle(*circle, paint, layout, r);
    layer = circle;
  } else if (type == "symbol") {
    auto symbol = std::make_shared<SymbolThemeLayer>();
    readSymbol(*symbol, paint, layout, r);
    layer = symbol;
    // Only reported: the layer is still built. contains() is also true for a null value, which
    // at() would treat as absent.
    if (layout.contains("text-writing-mode")) {
      log("layer \"" + id + "\": text-writing-mode not supported, text is laid out horizontally");
    }
  } else if (type == "raster") {
    auto raster = std::make_shared<RasterThemeLayer>();
    readRaster(*raster, paint, r);
    layer = raster;
    keepsSourceLayer = false;
  } else if (type == "hillshade") {
    auto hillshade = std::make_shared<HillshadeThemeLayer>();
    // Each of the four lists can have its own length, and the longest sets the number of light
    // sources: three directions with one altitude and one colour each make three.
    hillshade->illuminationDirections = r.numbers(at(paint, "hillshade-illumination-direction"), 335);
    hillshade->illuminationAltitudes = r.numbers(at(paint, "hillshade-illumination-altitude"), 45);
    hillshade->shadowColors = r.colors(at(paint, "hillshade-shadow-color"), kBlack);
    hillshade->highlightColors = r.colors(at(paint, "hillshade-highlight-color"), kWhite);
    const std::size_t sources = std::max({hillshade->illuminationDirections.size(),
                                          hillshade->illuminationAltitudes.size(), hillshade->shadowColors.size(),
                                          hillshade->highlightColors.size()});
    // The lists are not shortened here; the message tells the style's author about the painter's
    // limit.
    if (sources > HillshadeThemeLayer::kMaxLightSources) {
      log("layer \"" + id + "\": " + std::to_string(sources) + " light sources, only the first 4 are drawn");
    }
    hillshade->method =
        r.string(at(paint, "hillshade-method"), u"standard", accepts::isString, &kHillshadeMethods);
    hillshade->exaggeration = r.number(at(paint, "hillshade-exaggeration"), 0.5);
    hillshade->accentColor = r.color(at(paint, "hillshade-accent-color"), kBlack);
    // Here the member is not optional, so a style without the key gets linear; the
    // "raster-resampling" spelling is not consulted.
    hillshade->resampling = r.string(at(paint, "resampling"), u"linear", accepts::isString, &kResamplings);
    // Compiled for its warnings only: the light always follows the viewport.
    (void)r.string(at(paint, "hillshade-illumination-anchor"), u"viewport", accepts::isString, &kLightAnchors);
    layer = hillshade;
    keepsSourceLayer = false;
  } else if (type == "heatmap") {
    auto heatmap = std::make_shared<HeatmapThemeLayer>();
    // The zoom flags are kept per property because radius and weight can differ in it, which the
    // parser's combined record could not show.
    auto [radius, radiusReadsZoom] = r.numberReadingZoom(at(paint, "heatmap-radius"), 30);
    auto [weight, weightReadsZoom] = r.numberReadingZoom(at(paint, "heatmap-weight"), 1);
    heatmap->radius = std::move(radius);
    heatmap->weight = std::move(weight);
    heatmap->radiusReadsZoom = radiusReadsZoom;
    heatmap->weightReadsZoom = weightReadsZoom;
    heatmap->intensity = r.number(at(paint, "heatmap-intensity"), 1);
    const Json* color = at(paint, "heatmap-color");
    // A missing colour compiles the standard ramp through the same path as a ramp from the style,
    // so the member's transparent initial value does not survive reading.
    heatmap->color = r.color(color ? color : &standardHeatmapColorRamp(), kTransparent);
    heatmap->opacity = r.number(at(paint, "heatmap-opacity"), 1);
    layer = heatmap;
  } else if (type == "sky") {
    // Returns before the warning loop, so this message is the only one logged for the layer. The
    // same holds for unknown types.
    log("layer \"" + id + "\": type \"sky\" not supported, skipped");
    return nullptr;
  } else {
    log("layer \"" + id + "\": unknown type \"" + type + "\", skipped");
    return nullptr;
  }

  // Emitted once everything is compiled, so that filter and property warnings appear together
  // under the layer's id. If compiling throws, they are not logged and the exception's text stands
  // in for them.
  for (const auto& warning : parser.warnings()) log("layer \"" + id + "\": " + warning);

  layer->id = id;
  if (keepsSource) layer->source = source;
  if (keepsSourceLayer) layer->sourceLayer = sourceLayer;
  layer->minzoom = minzoom;
  layer->maxzoom = maxzoom;
  layer->filter = std::move(filter);
  layer->filterReadsZoom = filterReadsZoom;
  // Asked at the end, unlike filterReadsZoom, so these two cover the filter and the properties
  // together.
  layer->readsFeatureState = parser.readsFeatureState();
  layer->readsGeometry = parser.readsGeometry();
  // Needs a source layer besides a qualifying filter. A layer without a filter is interned as
  // null, the same value its filter was compiled from.
  if (resolvable && layer->sourceLayer) layer->filterId = FilterIds::shared().intern(filterJson ? *filterJson : Json());
  // Replaces the empty set that raster and hillshade layers start with. For extrusions the
  // parser's record no longer holds keys read only by height or base; those are in extrusionKeys.
  if (layer->type() != ThemeLayerType::background) {
    if (parser.readsAllProperties()) layer->propertyKeys = std::nullopt;
    else layer->propertyKeys = parser.readKeys();
  }
  return layer;
}

// Uses a parser of its own, created without the document's state defaults, and keeps its warnings
// apart from those of the layers. A light that is present but lacks fields is still returned,
// filled up with defaults; only a non-object gives nullopt.
std::optional<StyleLight> ThemeReader::readLight(const Json& value) const {
  if (!value.is_object()) return std::nullopt;
  ExpressionParser parser;
  PropertyReaders r(parser);
  StringProp anchor = r.string(at(value, "anchor"), u"viewport", accepts::isString, &kLightAnchors);
  const Json* position = at(value, "position");
  // Without a position the standard light's holder is copied. A given one is read as three
  // numbers, with the same triple as its fallback.
  NumListProp positionProp =
      position ? r.numList(position, {1.15, 210, 30}, true, 3) : StyleLight::standard().position;
  ColorProp color = r.color(at(value, "color"), kWhite);
  DoubleProp intensity = r.number(at(value, "intensity"), 0.5);
  for (const auto& warning : parser.warnings()) log("light: " + warning);
  return StyleLight{std::move(anchor), std::move(positionProp), std::move(color), std::move(intensity)};
}

}  // namespace tilevane
