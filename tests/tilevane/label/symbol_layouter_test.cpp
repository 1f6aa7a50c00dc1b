/*
 * Checks how features of a tile become symbol instances. The helpers build a theme and a tile, and
 * SymbolLayouter walks the symbol layers and their features, giving each instance its text, icon,
 * anchor and indices. The tests follow that path: which zooms a layer covers, where anchors fall
 * on points, lines and polygons, how text is prepared, and how a shallower source tile is scaled.
 * The same layout can also run in steps, with its progress kept in a SymbolLayoutSteps between
 * calls, and has to give the same symbols.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tilevane/label/symbol_layouter.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::dataOf;
using tilevane::testing::makeFeature;
using tilevane::testing::themeOf;
using tilevane::testing::tileOf;

// The background layer comes first, so the symbol layer has index 1, which shows up in the
// continuity keys. The extra text is pasted in before "layout" and needs a trailing comma when it
// is not empty.
std::shared_ptr<const Theme> symbolTheme(const std::string& layout, const std::string& extra = "") {
  return themeOf(R"([{"id": "bg", "type": "background"},
                     {"id": "labels", "type": "symbol", "source": "s", "source-layer": "l", )" +
                 extra + R"("layout": )" + layout + "}]");
}

// Display and source tile are the same, so with the default extent of 256 one source unit is one
// pixel and the expected anchors can be read straight from the coordinates.
std::vector<SymbolInstance> layoutOf(const std::shared_ptr<const Theme>& theme, std::vector<PreparedFeature> features,
                                     double zoom = 10, int extent = 256) {
  return SymbolLayouter::layout(dataOf(TileKey(10, 5, 5), tileOf(TileKey(10, 5, 5), std::move(features), extent)),
                                false, *theme, zoom);
}

PreparedFeature line(std::vector<float> points, const Json& properties = Json{{"name", "Main"}}) {
  return makeFeature(PreparedGeomType::line, {std::move(points)}, properties);
}

TEST(SymbolLayouter, LayersCoverZoomsByMode) {
  struct Case {
    double minzoom, maxzoom, zoom;
    bool screen, tileBound;
  };
  // The lower zoom limit is inclusive and the upper exclusive: 5 is covered from 5, but 12 is not
  // covered up to 12. Without the tile-bound flag, zoom 12 also counts for a layer starting at
  // 12.5, while 11 does not. A NaN zoom is covered in neither mode.
  const Case cases[] = {
      {12.5, 24, 12, true, false},  {12.5, 24, 11, false, false}, {0, 12, 12, false, false},
      {0, 12, 11.9, true, true},    {5, 24, 5, true, true},       {0, 24, std::nan(""), false, false},
  };
  for (const auto& c : cases) {
    SymbolThemeLayer layer;
    layer.minzoom = c.minzoom;
    layer.maxzoom = c.maxzoom;
    EXPECT_EQ(SymbolLayouter::covers(layer, false, c.zoom), c.screen) << c.minzoom << " " << c.zoom;
    EXPECT_EQ(SymbolLayouter::covers(layer, true, c.zoom), c.tileBound) << c.minzoom << " " << c.zoom;
  }
  // Without a symbol layer there is nothing to cover, whatever the zoom.
  EXPECT_FALSE(SymbolLayouter::anySymbolLayerCovers(*themeOf(R"([{"id": "b", "type": "background"}])"), false, 3));
  EXPECT_TRUE(SymbolLayouter::anySymbolLayerCovers(*symbolTheme(R"({"text-field": "x"})"), false, 3));
}

TEST(SymbolLayouter, AnchorsAlongALineArePlacedAroundItsMiddle) {
  // A 300-pixel line lying inside the tile: (0, 0) to (180, 240).
  struct Case {
    const char* spacing;
    std::vector<double> distances;
  };
  // Anchors spread from the middle at 150 in steps of the spacing: with 100 they fall at 50, 150
  // and 250, while with 250 the next ones would be at -100 and 400, off the line. A spacing of
  // zero or less leaves just the middle one.
  const Case cases[] = {
      {"250", {150}},
      {"100", {50, 150, 250}},
      {"400", {150}},
      {"0", {150}},
      {"-5", {150}},
      {"0.25", {}},  // a spacing under a pixel counts as one pixel: one anchor every pixel
  };
  for (const auto& c : cases) {
    const auto theme = symbolTheme(std::string(R"({"text-field": "{name}", "symbol-placement": "line",
                                                   "symbol-spacing": )") + c.spacing + "}");
    const auto symbols = layoutOf(theme, {line({0, 0, 180, 240})});
    // The distances are left empty for this case, so only the number of anchors is compared.
    if (std::string(c.spacing) == "0.25") {
      EXPECT_EQ(symbols.size(), 300u);
      continue;
    }
    // Stops the test on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(symbols.size(), c.distances.size()) << c.spacing;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
      EXPECT_NEAR(symbols[i].pathDistance, c.distances[i], 1e-4) << c.spacing;
      EXPECT_TRUE(symbols[i].alongLine);
      EXPECT_NEAR(symbols[i].angle, std::atan2(240, 180), 1e-6);
      // The line runs 180 across in a length of 300, so x is 0.6 of the distance: 150 along the
      // line is x = 90.
      EXPECT_NEAR(symbols[i].anchor.x(), c.distances[i] * 0.6, 1e-3);
      EXPECT_EQ(symbols[i].path, symbols[0].path);  // one path object per part
      // The anchor index counts the parts of the line, not the anchors along one part, so it stays
      // 0 for all three anchors at spacing 100.
      EXPECT_EQ(symbols[i].anchorIndex, 0);
    }
  }
}

TEST(SymbolLayouter, LineCenterShortAndOutsideParts) {
  const auto center = symbolTheme(R"({"text-field": "{name}", "symbol-placement": "line-center"})");
  // The four parts are 200 pixels long, 0.9 pixels long, beyond the right edge at 256, and 100
  // pixels long; only the first and the last give a symbol.
  auto symbols = layoutOf(center, {makeFeature(PreparedGeomType::line, {{10, 10, 210, 10}, {10, 20, 10, 20.9f},
                                                                        {300, 0, 400, 0}, {10, 50, 110, 50}},
                                                 Json{{"name", "Main"}})});
  ASSERT_EQ(symbols.size(), 2u);
  // The middle of x from 10 to 210 is 110.
  EXPECT_EQ(symbols[0].anchor, QPointF(110, 10));
  EXPECT_EQ(symbols[0].anchorIndex, 0);
  // The short part and the part right of the tile give nothing but count.
  EXPECT_EQ(symbols[1].anchorIndex, 3);
  EXPECT_EQ(symbols[1].pathDistance, 50);
}

TEST(SymbolLayouter, AnchorsAtTheFarEdgeAreDroppedAndTheNearEdgeKept) {
  const auto theme = symbolTheme(R"({"text-field": "{name}"})");
  // Extent 512 at display zoom: 2 source units a pixel. 513 → 256.5 px.
  const auto symbols = layoutOf(theme,
                                {makeFeature(PreparedGeomType::point, {{-1, -1, 513, 10, 10, 513, 511.9f, 511.9f}},
                                             Json{{"name", "P"}})},
                                10, 512);
  // Of the four points, (513, 10) and (10, 513) land at 256.5 on one axis and are dropped, 511.9
  // becomes 255.95 and stays, and -1 becomes -0.5, which is kept although it lies just outside.
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].anchor, QPointF(-0.5, -0.5));
  EXPECT_EQ(symbols[0].anchorIndex, 0);
  EXPECT_EQ(symbols[1].anchorIndex, 3);  // dropped points used up their indices
}

TEST(SymbolLayouter, PolygonsLabelTheirFirstRingsCentroid) {
  const auto theme = symbolTheme(R"({"text-field": "{name}"})");
  // The first ring is a rectangle left open, without its first vertex repeated at the end, and its
  // centroid is still the centre: x halfway between 10 and 50, y halfway between 10 and 30. The
  // second has its three vertices on one line.
  auto symbols = layoutOf(theme, {makeFeature(PreparedGeomType::polygon, {{10, 10, 50, 10, 50, 30, 10, 30}},
                                              Json{{"name", "A"}}),
                                  makeFeature(PreparedGeomType::polygon, {{20, 20, 40, 20, 60, 20}},
                                              Json{{"name", "B"}})});
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].anchor, QPointF(30, 20));
  EXPECT_EQ(symbols[0].geometryType, u"Polygon");
  EXPECT_EQ(symbols[1].anchor, QPointF(20, 20));  // zero area: its first vertex
}

TEST(SymbolLayouter, TextIsTrimmedAndCaseTransformedBeforeTheKeyIsMade) {
  const auto upper = symbolTheme(R"({"text-field": "{name}", "text-transform": "uppercase"})");
  auto symbols = layoutOf(upper, {makeFeature(PreparedGeomType::point, {{5, 5}}, Json{{"name", "  straße \n"}}),
                                  makeFeature(PreparedGeomType::point, {{6, 6}}, Json{{"name", "   "}})});
  // The second name is nothing but spaces, so after trimming no symbol is left of it.
  ASSERT_EQ(symbols.size(), 1u);
  // Upper case turns ß into SS, so the text grows by one letter; the key has to carry this final
  // form, not the raw property.
  EXPECT_EQ(symbols[0].text, u"STRASSE");
  EXPECT_EQ(symbols[0].continuityKey().text(), u"STRASSE");
  EXPECT_EQ(symbols[0].icon, std::nullopt);
  // The parts of the key are the layer index, the text and the icon, with null for no icon.
  EXPECT_EQ(symbols[0].continuityKey().toString(), "(1, STRASSE, null)");

  const auto icons = symbolTheme(R"({"icon-image": "{kind}", "text-field": "{name}"})");
  // The first feature has no name and lives on its icon alone; the second has no kind and a blank
  // name, so neither part remains.
  symbols = layoutOf(icons, {makeFeature(PreparedGeomType::point, {{5, 5}}, Json{{"kind", "dot"}}),
                             makeFeature(PreparedGeomType::point, {{6, 6}}, Json{{"name", " "}})});
  ASSERT_EQ(symbols.size(), 1u);  // a blank text without icon gives nothing
  EXPECT_EQ(symbols[0].icon, u"dot");
  EXPECT_EQ(symbols[0].text, u"");
}

TEST(SymbolLayouter, ContinuityKeysAndScriptValues) {
  const auto theme = themeOf(R"([
    {"id": "a", "type": "symbol", "source": "s", "source-layer": "l", "layout": {"text-field": "{name}"}},
    {"id": "b", "type": "symbol", "source": "s", "source-layer": "l", "layout": {"text-field": "{name}"}}])");
  auto symbols = layoutOf(theme, {makeFeature(PreparedGeomType::point, {{5, 5}, {9, 9}}, Json{{"name", "تهران"}})});
  // Two points in each of two layers, listed layer by layer: 0 and 1 belong to "a", 2 and 3 to
  // "b".
  ASSERT_EQ(symbols.size(), 4u);
  // The anchor is not part of the key, so two points of one feature in one layer share it; the
  // same text in another layer does not.
  EXPECT_EQ(symbols[0].continuityKey(), symbols[1].continuityKey());
  EXPECT_FALSE(symbols[0].continuityKey() == symbols[2].continuityKey());
  // The name is in Arabic script, whose letters join, and both questions are answered with no for
  // it.
  EXPECT_FALSE(symbols[0].curveSafe());
  EXPECT_FALSE(symbols[0].glyphShapeable());
  EXPECT_EQ(symbols[2].layerIndex, 1);
}

TEST(SymbolLayouter, FeaturesFromAShallowerSourceTileAreScaledAndCulled) {
  const auto theme = symbolTheme(R"({"text-field": "{name}"})");
  // The display tile 11/10/11 is the bottom-left quarter of source 10/5/5.
  auto data = dataOf(TileKey(11, 10, 11),
                     tileOf(TileKey(10, 5, 5), {makeFeature(PreparedGeomType::point, {{64, 192}}, Json{{"name", "Q"}}),
                                                makeFeature(PreparedGeomType::point, {{200, 20}}, Json{{"name", "R"}})}));
  const auto symbols = SymbolLayouter::layout(data, false, *theme, 10);
  ASSERT_EQ(symbols.size(), 1u);
  // The display tile starts at (0, 128) in the source and doubles its scale, so (64, 192) becomes
  // (128, 128). The other point, (200, 20), would land at (400, -216) and is culled.
  EXPECT_EQ(symbols[0].anchor, QPointF(128, 128));
  // The instance keeps the key of the tile its feature came from, not that of the display tile.
  EXPECT_EQ(symbols[0].sourceKey, TileKey(10, 5, 5));
  EXPECT_EQ(symbols[0].featureIndex, 0);
}

TEST(SymbolLayouter, ALayoutInStepsGivesWhatOneLayoutGives) {
  // Two symbol layers over points, a line and a polygon, one feature left out
  // by a filter; each step stops after one feature or after a few.
  const auto theme = themeOf(R"([{"id": "bg", "type": "background"},
      {"id": "points", "type": "symbol", "source": "s", "source-layer": "l", "filter": ["!=", "name", "Skip"],
       "layout": {"text-field": "{name}"}},
      {"id": "lines", "type": "symbol", "source": "s", "source-layer": "l",
       "layout": {"text-field": "{name}", "symbol-placement": "line", "symbol-spacing": 40}}])");
  auto data = dataOf(TileKey(10, 5, 5),
                     tileOf(TileKey(10, 5, 5), {makeFeature(PreparedGeomType::point, {{10, 20}}, Json{{"name", "A"}}),
                                                makeFeature(PreparedGeomType::point, {{50, 60}}, Json{{"name", "Skip"}}),
                                                line({0, 100, 250, 110}, Json{{"name", "Road"}}),
                                                makeFeature(PreparedGeomType::polygon,
                                                            {{20, 20, 80, 20, 80, 80, 20, 80, 20, 20}},
                                                            Json{{"name", "Park"}}),
                                                makeFeature(PreparedGeomType::point, {{200, 30}}, Json{{"name", "B"}})}));
  const auto whole = SymbolLayouter::layout(data, false, *theme, 10);
  // Makes sure the line gave several anchors, so that the comparison covers more than one symbol
  // for each feature.
  ASSERT_GT(whole.size(), 6u);
  for (const int every : {1, 3}) {
    SCOPED_TRACE(every);
    // This object carries the position and the symbols gathered so far from one call to the next,
    // so it has to live outside the loop, with the same data, theme and zoom passed each time.
    SymbolLayoutSteps steps;
    int asked = 0, stepsTaken = 1;
    // The callback returns true to pause the layout, and layoutSome returns true once everything
    // is done.
    while (!SymbolLayouter::layoutSome(data, false, *theme, 10, steps, [&] { return ++asked % every == 0; })) {
      ++stepsTaken;
      // Ends the test if the layout stops making progress, instead of looping for ever.
      ASSERT_LT(stepsTaken, 100);
    }
    // Nine features count in all, as the filtered one does not ask the callback. Pausing after
    // each takes nine calls, the last of which finishes; pausing after every third takes three.
    EXPECT_EQ(stepsTaken, every == 1 ? 9 : 3) << "four features that pass the filter, then five";
    ASSERT_EQ(steps.symbols.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(steps.symbols[i].text, whole[i].text) << i;
      EXPECT_EQ(steps.symbols[i].anchor, whole[i].anchor) << i;
      EXPECT_EQ(steps.symbols[i].layerIndex, whole[i].layerIndex) << i;
      EXPECT_EQ(steps.symbols[i].featureIndex, whole[i].featureIndex) << i;
      EXPECT_EQ(steps.symbols[i].anchorIndex, whole[i].anchorIndex) << i;
    }
  }
}

}  // namespace

TEST(SymbolLayouter, ALongSegmentCrossingTheTileIsWalkedOnlyInsideIt) {
  // 20 million pixels long with a one-pixel spacing: only the anchors inside
  // the tile are tried (and kept), not one for every pixel of the segment.
  const auto theme = symbolTheme(R"({"text-field": "{name}", "symbol-placement": "line", "symbol-spacing": 1})");
  // The middle of the segment is at x = 0, so a spacing of one pixel puts the anchors on whole
  // pixels.
  const auto symbols = layoutOf(theme, {line({-1e7f, 128.25f, 1e7f, 128.25f})});
  // Both tile edges count here: 0 to 256 inclusive makes 257 anchors.
  ASSERT_EQ(symbols.size(), 257u);
  EXPECT_NEAR(symbols.front().anchor.x(), 0, 1e-6);
  EXPECT_NEAR(symbols.back().anchor.x(), 256, 1e-6);
}

}  // namespace tilevane::labels
