// The theme reader and the property readers: layer selection fields, recorded
// reads, messages, extrusion key split, global states, the light and the
// value forms of properties.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "style_test_support.h"
#include "tilevane/style/filter_ids.h"
#include "tilevane/style/theme_reader.h"

namespace tilevane {
namespace {

using testing::featureContext;

// Runs JSON styles through ThemeReader and checks the theme it builds together with the messages
// it reports. readStyle returns both in a Read, layerAt casts one kept layer to its expected type,
// and the tests then evaluate properties against hand-built contexts. So they cover what the
// reader stores as well as how the compiled expressions behave. The Read holds the theme and must
// outlive the layer references taken from it.
struct Read {
  std::shared_ptr<const Theme> theme;
  std::vector<std::string> messages;
};

// The callback writes into the local `out`, which works because the reader is a local too and is
// destroyed on return. Malformed JSON throws from Json::parse before the reader sees it, so a
// broken literal ends the test with an exception and not with a message.
Read readStyle(const char* json) {
  Read out;
  ThemeReader reader([&out](const std::string& m) { out.messages.push_back(m); });
  out.theme = reader.read(Json::parse(json));
  return out;
}

// The index counts kept layers, not positions in the JSON, because skipped layers leave no gap. An
// index past the end and a layer of another type both throw, so a wrong call ends the test instead
// of dereferencing null.
template <typename T>
T& layerAt(const Read& read, std::size_t i) {
  auto* layer = read.theme->layers().at(i)->as<T>();
  if (!layer) throw std::runtime_error("layer of another type");
  return *layer;
}

// Eight entries give one layer and six messages. The hidden layer and the entry that is not an
// object disappear without a message. A faulty legacy function drops the whole layer "bad", while
// the unknown operator in "kept" costs a message but not the layer.
TEST(StyleThemeReader, SkipsLayersWithTheirMessages) {
  const Read read = readStyle(R"({"layers": [
    {"id": "hidden", "type": "fill", "layout": {"visibility": "none"}, "filter": ["foo"]},
    {"id": 7, "type": 5},
    {"id": "sky", "type": "sky"},
    {"id": "odd", "type": "blob"},
    {"id": "blank"},
    "not an object",
    {"id": "bad", "type": "line", "paint": {"line-width": {"property": 3, "stops": [[0, 1]]}}},
    {"id": "kept", "type": "line", "minzoom": "3", "paint": {"line-width": ["nope"]}}
  ]})");
  ASSERT_EQ(read.theme->layers().size(), 1u);
  const auto& kept = layerAt<LineThemeLayer>(read, 0);
  // The minzoom was given as the text "3" and is read as a number; the absent maxzoom becomes 24.
  EXPECT_EQ(kept.minzoom, 3);
  EXPECT_EQ(kept.maxzoom, 24);
  // Comparing the whole vector also fixes the order of the messages, which follows the layers. The
  // hidden layer's filter uses the unknown operator "foo" and yet adds nothing here.
  EXPECT_EQ(read.messages, (std::vector<std::string>{
                               "skipping layer \"7\": \"type\" is not a text",
                               "layer \"sky\": type \"sky\" not supported, skipped",
                               "layer \"odd\": unknown type \"blob\", skipped",
                               "layer \"blank\": unknown type \"\", skipped",
                               "skipping layer \"bad\": legacy function property must be a text",
                               "layer \"kept\": unsupported operator \"nope\"",
                           }));
  // Name, version and modified are absent, so the id uses style, 0 and an empty text. The next
  // test supplies all three and gets n@8#m.
  EXPECT_EQ(read.theme->id(), "style@0#");
  EXPECT_FALSE(read.theme->light().has_value());
  EXPECT_EQ(read.theme->globalStates(), nullptr);
}

// A filter id needs a source layer and a filter that does not read the zoom. The layers a to e
// vary these conditions one after another; f and g cover property keys that cannot be listed.
TEST(StyleThemeReader, FilterIdsAndRecordedReads) {
  const Read read = readStyle(R"({"name": "n", "version": 8, "modified": "m", "layers": [
    {"id": "a", "type": "fill", "source": "s", "source-layer": "l", "filter": ["==", "class", "park"],
     "paint": {"fill-color": ["get", "tint"]}},
    {"id": "b", "type": "fill", "source": "s", "source-layer": "l", "filter": [">=", ["zoom"], 5]},
    {"id": "c", "type": "fill", "source": "s", "filter": ["==", "class", "park"]},
    {"id": "d", "type": "line", "source": "s", "source-layer": "l"},
    {"id": "e", "type": "raster", "source": "r", "source-layer": "x"},
    {"id": "f", "type": "circle", "source": "s", "source-layer": "l", "paint": {"circle-radius": ["get", ["get", "k"]]}},
    {"id": "g", "type": "background", "source": "s", "paint": {"background-color": "red"}}
  ]})");
  EXPECT_EQ(read.theme->id(), "n@8#m");
  const auto& a = read.theme->layers()[0];
  EXPECT_TRUE(a->filterId.has_value());
  EXPECT_FALSE(a->filterReadsZoom);
  // The set joins both places that read properties: "class" comes from the legacy filter and
  // "tint" from the paint expression.
  EXPECT_EQ(a->propertyKeys, (std::set<std::string>{"class", "tint"}));
  EXPECT_TRUE(a->matches(featureContext({{"class", "park"}})));
  EXPECT_FALSE(a->matches(featureContext({{"class", "road"}})));
  // Layer b has a source and a source layer like a, but its filter reads the zoom, so it gets no
  // id.
  const auto& b = read.theme->layers()[1];
  EXPECT_FALSE(b->filterId.has_value());
  EXPECT_TRUE(b->filterReadsZoom);
  // Same filter text as layer a; the absent source layer alone costs it the id.
  EXPECT_FALSE(read.theme->layers()[2]->filterId.has_value());
  // No filter, with a source layer: the id of the JSON text null.
  const auto& d = read.theme->layers()[3];
  ASSERT_TRUE(d->filterId.has_value());
  EXPECT_EQ(*FilterIds::shared().source(*d->filterId), "null");
  // A raster layer drops the source-layer given in its JSON, and without one it has no filter id
  // either.
  const auto& e = read.theme->layers()[4];
  EXPECT_EQ(e->sourceLayer, std::nullopt);
  EXPECT_EQ(e->filterId, std::nullopt);
  // The property name is itself computed by ["get", "k"], so the names read cannot be known before
  // evaluation. nullopt stands for "unknown", in contrast to an empty set, which means that
  // nothing is read.
  EXPECT_EQ(read.theme->layers()[5]->propertyKeys, std::nullopt);
  // The background layer ignores the source in its JSON, and its keys are nullopt rather than an
  // empty set.
  const auto& g = read.theme->layers()[6];
  EXPECT_EQ(g->source, std::nullopt);
  EXPECT_EQ(g->propertyKeys, std::nullopt);
  EXPECT_EQ(read.theme->backgroundColor(0), (Color{1, 0, 0, 1}));
}

// Height and base record their reads in extrusionKeys, apart from the filter and colour reads in
// propertyKeys. x shows the plain split, y a key used on both sides, z a read that cannot be
// tracked, and w a flat fill that carries an extrusion property.
TEST(StyleThemeReader, ExtrusionKeysSplitFromTheFootprint) {
  const Read read = readStyle(R"({"layers": [
    {"id": "x", "type": "fill-extrusion", "source": "s", "source-layer": "b", "filter": ["has", "f"],
     "paint": {"fill-extrusion-height": ["get", "h"], "fill-extrusion-color": ["get", "c"],
               "fill-extrusion-base": ["*", ["zoom"], 2]}},
    {"id": "y", "type": "fill-extrusion", "source": "s", "source-layer": "b",
     "paint": {"fill-extrusion-height": ["get", "h"], "fill-extrusion-color": ["get", "h"]}},
    {"id": "z", "type": "fill-extrusion", "source": "s", "source-layer": "b",
     "paint": {"fill-extrusion-height": ["get", "h", ["properties"]]}},
    {"id": "w", "type": "fill", "source": "s", "source-layer": "b",
     "paint": {"fill-extrusion-height": ["get", "h"], "fill-color": ["interpolate", ["linear"], ["zoom"], 0, "red", 9, "blue"]}}
  ]})");
  const auto& x = layerAt<FillThemeLayer>(read, 0);
  EXPECT_TRUE(x.extrusion);
  // "f" comes from the filter and "c" from the colour; "h" is read by the height alone and must
  // not show up here.
  EXPECT_EQ(x.propertyKeys, (std::set<std::string>{"f", "c"}));
  EXPECT_EQ(x.extrusionKeys, (std::set<std::string>{"h"}));
  EXPECT_FALSE(x.heightReadsZoom);
  EXPECT_TRUE(x.baseReadsZoom);
  EXPECT_FALSE(x.outlineColor.has_value());
  // The JSON does not mention a vertical gradient, so the value comes from a default that
  // extrusions get and flat fills, like w below, do not.
  ASSERT_TRUE(x.verticalGradient.has_value());
  const auto& y = layerAt<FillThemeLayer>(read, 1);
  // Colour and height both read "h", so it stands in both sets: the split may overlap.
  EXPECT_EQ(y.propertyKeys, (std::set<std::string>{"h"}));
  EXPECT_EQ(y.extrusionKeys, (std::set<std::string>{"h"}));
  const auto& z = layerAt<FillThemeLayer>(read, 2);
  // A get with an explicit object argument makes the height's reads unknown. That affects the
  // extrusion set only; propertyKeys stays known and empty.
  EXPECT_EQ(z.extrusionKeys, std::nullopt);
  EXPECT_EQ(z.propertyKeys, std::set<std::string>{});
  const auto& w = layerAt<FillThemeLayer>(read, 3);
  // The layer type decides, not the properties present: a fill ignores its fill-extrusion-height,
  // and "h" is not recorded for it.
  EXPECT_FALSE(w.extrusion || w.height || w.base || w.verticalGradient);
  // colorReadsZoom stays false although fill-color interpolates over the zoom, so on a flat fill
  // the flag says nothing about its colour.
  EXPECT_FALSE(w.colorReadsZoom || w.heightReadsZoom || w.baseReadsZoom);
  EXPECT_EQ(w.extrusionKeys, std::set<std::string>{});
}

TEST(StyleThemeReader, GlobalStatesAndCanonicalKeys) {
  const Read reads = readStyle(R"({"state": {"dark": {"default": false}, "odd": 5},
    "layers": [{"id": "a", "type": "fill", "filter": ["global-state", "dark"]}]})");
  const auto& states = reads.theme->globalStates();
  ASSERT_NE(states, nullptr);
  ASSERT_EQ(states->themes.size(), 1u);
  // The key is the JSON of the default values. "odd" is the number 5 and not an object with a
  // default, so it is left out.
  EXPECT_EQ(states->themes.begin()->first, R"({"dark":false})");
  // The map holds its themes weakly, hence the lock. The theme owns the states, so a strong
  // pointer back would form a cycle and neither would be freed.
  EXPECT_EQ(states->themes.begin()->second.lock(), reads.theme);
  // The filter evaluates to the default of "dark", which is false, so the layer matches no feature
  // here.
  EXPECT_FALSE(reads.theme->layers()[0]->matches(featureContext()));
  const Read unread = readStyle(R"({"state": {"dark": {"default": true}}, "layers": [{"id": "a", "type": "fill"}]})");
  // Declaring a state is not enough: no expression reads "dark" here, so the theme carries no
  // global states.
  EXPECT_EQ(unread.theme->globalStates(), nullptr);
}

TEST(StyleThemeReader, LightMessagesAndHillshadeSources) {
  const Read read = readStyle(R"({"light": {}, "layers": [
    {"id": "h5", "type": "hillshade", "paint": {"hillshade-illumination-direction": [1, 2, 3, 4, 5],
      "hillshade-shadow-color": ["red", "blue"], "hillshade-highlight-color": ["literal", "red"]}},
    {"id": "h4", "type": "hillshade", "paint": {"hillshade-illumination-direction": [1, 2, 3, 4]}},
    {"id": "s", "type": "symbol", "layout": {"text-writing-mode": ["vertical"]}}
  ]})");
  // h4 has exactly four directions and stays silent; five are the first count to be reported.
  EXPECT_EQ(read.messages, (std::vector<std::string>{
                               "layer \"h5\": 5 light sources, only the first 4 are drawn",
                               "layer \"s\": text-writing-mode not supported, text is laid out horizontally"}));
  const auto& h5 = layerAt<HillshadeThemeLayer>(read, 0);
  // A bare list of colour texts is read as one colour per entry.
  EXPECT_EQ(h5.shadowColors.size(), 2u);
  // A list headed by "literal" is an expression, so it yields one colour and not two from the
  // texts "literal" and "red".
  EXPECT_EQ(h5.highlightColors.size(), 1u);
  // An empty light object still gives a light, filled with defaults, while a style without the
  // member has none.
  ASSERT_TRUE(read.theme->light().has_value());
  StyleLight light = *read.theme->light();
  EXPECT_EQ(light.anchor.eval(EvalContext()), u"viewport");
  EXPECT_EQ(light.position.eval(EvalContext()), (std::vector<double>{1.15, 210, 30}));
  EXPECT_EQ(light.intensity.eval(EvalContext()), 0.5);
  const Read wrongLight = readStyle(R"({"light": {"position": [1, 2], "intensity": ["nope"]}})");
  EXPECT_EQ(wrongLight.messages, (std::vector<std::string>{"light: [1, 2] is not a list of 3 numbers",
                                                           "light: unsupported operator \"nope\""}));
}

TEST(StyleThemeReader, HeatmapRampAndSymbolDefaults) {
  const Read read = readStyle(R"({"layers": [
    {"id": "h", "type": "heatmap", "source": "s", "source-layer": "p"},
    {"id": "s", "type": "symbol", "source": "s", "source-layer": "p"}
  ]})");
  auto& heatmap = layerAt<HeatmapThemeLayer>(read, 0);
  // Without a heatmap-color the layer gets a default ramp over the density, which therefore cannot
  // be constant.
  EXPECT_FALSE(heatmap.color.isConstant());
  // The density is the last argument of the context; all the others stay fixed, so differences in
  // colour come from it alone.
  auto density = [&](double d) {
    return heatmap.color.eval(FeatureEvalContext(0, emptyMap(), u"", ExprValue(), nullptr, d));
  };
  // The ramp starts at blue with alpha 0, so places without density stay invisible.
  EXPECT_EQ(density(0), (Color{0, 0, 1, 0}));
  EXPECT_EQ(density(1), (Color{1, 0, 0, 1}));
  auto& symbol = layerAt<SymbolThemeLayer>(read, 1);
  // The two absent properties differ: an icon image is missing altogether, whereas the text field
  // is a constant empty text and can be evaluated without a check.
  EXPECT_FALSE(symbol.iconImage.has_value());
  EXPECT_TRUE(symbol.textField.isConstant());
  EXPECT_EQ(symbol.textField.eval(EvalContext()), u"");
}

// Each property is given in another form: template, bare value, list, expression or legacy stops.
// The sort key shows that stops may act as steps: at zoom 9, interpolating from 1 at zoom 0 to 5
// at zoom 10 would give 4.6, but 1 is expected.
TEST(StylePropertyReaders, ValueFormsOfSymbolProperties) {
  const Read read = readStyle(R"({"layers": [{"id": "s", "type": "symbol", "layout": {
    "text-field": "{name} ({ref}) km", "icon-image": "{", "text-offset": [1, 2, 3], "icon-padding": 4,
    "text-font": "Noto Sans", "text-variable-anchor": ["literal", ["top"]],
    "symbol-sort-key": {"stops": [[0, 1], [10, 5]]},
    "text-variable-anchor-offset": ["top", [1, 2]]},
    "paint": {"text-color": "not a colour"}}]})");
  auto& s = layerAt<SymbolThemeLayer>(read, 0);
  // Only the list of the wrong length is reported. The invalid text-color passes without a message
  // and shows its effect at evaluation, further down.
  EXPECT_EQ(read.messages, std::vector<std::string>{"layer \"s\": [1, 2, 3] is not a list of 2 numbers"});
  // The feature has no "ref", so its token becomes an empty text and the parentheses remain.
  EXPECT_EQ(s.textField.eval(featureContext({{"name", "Rd"}})), u"Rd () km");
  EXPECT_EQ(s.textField.eval(featureContext({{"name", 5}, {"ref", true}})), u"5 (true) km");
  // A brace that is never closed is ordinary text, not a token.
  EXPECT_EQ(s.iconImage->eval(featureContext()), u"{");
  // The rejected three-number list leaves the default offset in place.
  EXPECT_EQ(s.textOffset.eval(EvalContext()), (std::vector<double>{0, 0}));
  EXPECT_EQ(s.iconPadding.eval(EvalContext()), std::vector<double>{4});
  EXPECT_EQ(s.textFont.eval(EvalContext()), std::vector<std::u16string>{u"Noto Sans"});
  // Written as an expression, the property does not count as constant even though its value cannot
  // change. The bare list for the anchor offset below does.
  EXPECT_FALSE(s.textVariableAnchor->isConstant());
  EXPECT_EQ(s.textVariableAnchor->eval(EvalContext()), std::vector<std::u16string>{u"top"});
  // Not interpolated: stops without a type step.
  EXPECT_EQ(s.sortKey.eval(featureContext(Json::object(), 9)), 1);
  EXPECT_TRUE(s.textVariableAnchorOffset->isConstant());
  EXPECT_FALSE(s.textColor.isConstant());
  // The text cannot be turned into a colour, so evaluation falls back on black.
  EXPECT_EQ(s.textColor.eval(EvalContext()), kBlack);
  // Tokens in a template are recorded as property reads, just as get expressions are.
  EXPECT_EQ(s.propertyKeys, (std::set<std::string>{"name", "ref"}));
}

TEST(StylePropertyReaders, TokenTemplatesInsideLegacyStops) {
  const Read read = readStyle(R"({"layers": [{"id": "s", "type": "symbol", "layout": {
    "text-field": {"stops": [[0, "{ref}"], [10, "{name}: {ref}"]]},
    "icon-padding": [1, 2]}}]})");
  auto& s = layerAt<SymbolThemeLayer>(read, 0);
  const Json props = {{"name", "N"}, {"ref", "R"}};
  // Zoom 3 lies between the stops 0 and 10 and takes the first template; zoom 12 is past the last
  // stop and keeps the last one. The tokens are filled in after the stop is chosen.
  EXPECT_EQ(s.textField.eval(featureContext(props, 3)), u"R");
  EXPECT_EQ(s.textField.eval(featureContext(props, 12)), u"N: R");
  EXPECT_EQ(s.iconPadding.eval(EvalContext()), (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace tilevane
