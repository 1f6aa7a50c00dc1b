// The theme model: the background colour, copies for other threads and the
// canonical keys of global-state maps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "style_test_support.h"
#include "tilevane/style/theme.h"

namespace tilevane {
namespace {

// Builds layers and themes directly in C++, so these checks do not depend on the JSON reader.
// background makes a coloured layer with an opacity and a zoom range, themeOf wraps layers into a
// theme without global states or light, and the tests query the result. Other tests look at a bare
// layer, a light or a key without any theme.
std::shared_ptr<BackgroundThemeLayer> background(Color color, double opacity = 1, double minzoom = 0,
                                                 double maxzoom = 24) {
  auto layer = std::make_shared<BackgroundThemeLayer>();
  layer->color = ColorProp::constant(color);
  layer->opacity = DoubleProp::constant(opacity);
  layer->minzoom = minzoom;
  layer->maxzoom = maxzoom;
  return layer;
}

// The theme takes shared pointers, so one layer object, such as `fill` or `patterned` below, can
// stand in several themes.
Theme themeOf(std::vector<ThemeLayerPtr> layers) { return Theme("t", std::move(layers), nullptr, std::nullopt); }

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Layers of other types are passed over, and the first background whose zoom range holds the zoom
// decides alone; later ones are not blended in.
TEST(ThemeModel, BackgroundColourIsTheFirstVisibleBackgroundLayer) {
  auto patterned = background(kRed);
  patterned->pattern = StringProp::constant(u"dots");
  const auto fill = std::make_shared<FillThemeLayer>();

  EXPECT_EQ(themeOf({fill, background(kRed), background(kBlue)}).backgroundColor(3), kRed);
  // A patterned first layer hides a later plain one.
  EXPECT_EQ(themeOf({patterned, background(kBlue)}).backgroundColor(3), std::nullopt);
  // maxzoom is exclusive, minzoom inclusive; NaN selects nothing.
  const auto ranged = themeOf({background(kRed, 1, 2, 10), background(kBlue)});
  // The red layer covers 2 up to but not including 10. At 10 and at 1.5 it drops out and the blue
  // one, with its range of 0 to 24, takes over.
  EXPECT_EQ(ranged.backgroundColor(10), kBlue);
  EXPECT_EQ(ranged.backgroundColor(9.999), kRed);
  EXPECT_EQ(ranged.backgroundColor(2), kRed);
  EXPECT_EQ(ranged.backgroundColor(1.5), kBlue);
  EXPECT_EQ(ranged.backgroundColor(NAN), std::nullopt);
  EXPECT_EQ(themeOf({fill}).backgroundColor(3), std::nullopt);
}

TEST(ThemeModel, BackgroundOpacityIsClampedAndScalesAlpha) {
  EXPECT_EQ(themeOf({background(kRed, 1.5)}).backgroundColor(0), kRed);
  EXPECT_EQ(themeOf({background(kRed, 0.5)}).backgroundColor(0), (Color{1, 0, 0, 0.5}));
  // An opacity below zero becomes 0 and still gives a colour, red with alpha 0, not nullopt. Only
  // the alpha is scaled; the red channel stays 1.
  EXPECT_EQ(themeOf({background(kRed, -2)}).backgroundColor(0), (Color{1, 0, 0, 0}));
}

TEST(ThemeModel, LayerDefaultsFollowTheirType) {
  FillThemeLayer fill;
  EXPECT_FALSE(fill.extrusion);
  EXPECT_FALSE(fill.height || fill.base || fill.verticalGradient || fill.outlineColor);
  EXPECT_EQ(fill.extrusionKeys, std::set<std::string>{});
  // A fill built by hand assumes the worst: its filter may read the zoom and its property keys are
  // unknown.
  EXPECT_TRUE(fill.filterReadsZoom);
  EXPECT_FALSE(fill.propertyKeys.has_value());
  // Raster and hillshade layers start with an empty set instead: they are known to read no
  // properties.
  EXPECT_EQ(RasterThemeLayer().propertyKeys, std::set<std::string>{});
  EXPECT_EQ(HillshadeThemeLayer().propertyKeys, std::set<std::string>{});
  SymbolThemeLayer symbol;
  EXPECT_FALSE(symbol.iconImage.has_value());
  EXPECT_EQ(symbol.textFont.eval(EvalContext()), std::vector<std::u16string>{u"Open Sans Regular"});
  // A layer without a filter accepts every context, even an empty one.
  EXPECT_TRUE(fill.matches(EvalContext()));
  // A cast to another layer type gives null and does not throw, so callers have to check the
  // result.
  EXPECT_EQ(fill.as<LineThemeLayer>(), nullptr);
  EXPECT_EQ(fill.as<FillThemeLayer>(), &fill);
}

TEST(ThemeModel, StandardLightIsViewportWhiteAtHalfIntensity) {
  StyleLight light = StyleLight::standard();
  const EvalContext context;
  EXPECT_EQ(light.anchor.eval(context), u"viewport");
  EXPECT_EQ(light.position.eval(context), (std::vector<double>{1.15, 210, 30}));
  EXPECT_EQ(light.color.eval(context), kWhite);
  EXPECT_EQ(light.intensity.eval(context), 0.5);
}

TEST(ThemeModel, CloneCopiesLayersAndSharesGlobalStates) {
  auto states = std::make_shared<GlobalStates>();
  Theme theme("t", {background(kRed)}, states, StyleLight::standard());
  auto copy = theme.clone();
  EXPECT_EQ(copy->id(), "t");
  // The copy points to the same GlobalStates object, while each layer below must be a new object
  // of the same type.
  EXPECT_EQ(copy->globalStates(), states);
  ASSERT_EQ(copy->layers().size(), 1u);
  // Compares pointers, not contents: equal ones would mean that two themes share a layer.
  EXPECT_NE(copy->layers()[0], theme.layers()[0]);
  ASSERT_NE(copy->layers()[0]->as<BackgroundThemeLayer>(), nullptr);
  EXPECT_EQ(copy->backgroundColor(0), kRed);
  EXPECT_TRUE(copy->light().has_value());
}

TEST(ThemeModel, GlobalStateKeysSortMembersByCodeUnitsAtEveryDepth) {
  const auto a = Json::parse(R"({"b": [{"z": 1, "y": 2}], "a": {"d": 1, "c": true}})");
  const auto b = Json::parse(R"({"a": {"c": true, "d": 1}, "b": [{"y": 2, "z": 1}]})");
  // Sorting also reaches the object inside the list under "b", where "z" was written before "y".
  EXPECT_EQ(GlobalStates::key(a), R"({"a":{"c":true,"d":1},"b":[{"y":2,"z":1}]})");
  EXPECT_EQ(GlobalStates::key(a), GlobalStates::key(b));
  // U+1F600 (surrogates D83D DE00) sorts before U+FF5E by UTF-16 code units,
  // though after it by code points.
  const auto astral = Json::parse("{\"\xEF\xBD\x9E\": 1, \"\xF0\x9F\x98\x80\": 2}");
  // UTF-8 bytes sort like code points (EF before F0), so comparing the keys as plain byte strings
  // would give the opposite order.
  EXPECT_EQ(GlobalStates::key(astral), "{\"\xF0\x9F\x98\x80\":2,\"\xEF\xBD\x9E\":1}");
}

}  // namespace
}  // namespace tilevane
