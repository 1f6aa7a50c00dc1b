/*
 * Checks label placement from its rules up to the final decision. Layout and paint JSON becomes a
 * one-layer theme, and SymbolRulesCache turns that layer into rules that answer for an evaluation
 * context: overlap modes, translation, angle and draw order. CollisionIndex is tested without any
 * layer, by inserting boxes and asking whether others are free. The placeLabel tests join the two:
 * the rules choose how the index is asked, and what is placed goes into the index, so earlier
 * insertions decide later answers.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "tilevane/label/collision_index.h"
#include "tilevane/label/label_placement.h"
#include "tilevane/label/symbol_rules.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::labels {
namespace {

using tilevane::testing::themeOf;

// The symbol layer of a one-layer theme; the theme is kept alive with it.
std::shared_ptr<SymbolThemeLayer> layerOf(const std::string& layout, const std::string& paint = "{}") {
  // Both arguments are pasted in as raw JSON, so each has to be a complete object.
  const auto theme = themeOf(R"([{"id": "l", "type": "symbol", "source": "s", "source-layer": "l", "layout": )" +
                             layout + R"(, "paint": )" + paint + "}]");
  // This pointer owns the whole theme while pointing at its first layer.
  return std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
}

EvalContext contextWith(double zoom, const Json& properties = Json::object()) {
  // The feature is always a point, and without properties a "get" expression finds nothing, so
  // tests of data-driven rules have to pass their own.
  return EvalContext(zoom, valueFromJson(properties), u"Point", ExprValue());
}

TEST(SymbolRules, OverlapModesComeFromTheOverlapPropertyWhenTheLayerSetsIt) {
  struct Case {
    const char* layout;
    Overlap text;
    Overlap icon;
  };
  // An overlap property wins over the allow-overlap flag even when the flag is true, as the first
  // row shows. In the third row "sometimes" is not a known mode, and the result is never rather
  // than a fallback to the flag.
  const Case cases[] = {
      {R"({"text-allow-overlap": true, "text-overlap": "never"})", Overlap::never, Overlap::never},
      {R"({"text-allow-overlap": true})", Overlap::always, Overlap::never},
      {R"({"icon-overlap": "sometimes", "icon-allow-overlap": true})", Overlap::never, Overlap::never},
      {R"({"text-overlap": "cooperative", "icon-overlap": "always"})", Overlap::cooperative, Overlap::always},
  };
  for (const auto& c : cases) {
    auto layer = layerOf(c.layout);
    SymbolRulesCache cache;
    SymbolRules& rules = cache.of(*layer, 10);
    EXPECT_EQ(rules.textOverlap(contextWith(10)), c.text) << c.layout;
    EXPECT_EQ(rules.iconOverlap(contextWith(10)), c.icon) << c.layout;
    EXPECT_TRUE(rules.textOverlapResolved());
  }
}

TEST(SymbolRules, DataDrivenRulesAreEvaluatedPerLabelAndZoomFunctionsPerZoom) {
  auto layer = layerOf(R"({"text-allow-overlap": ["get", "free"],
                           "text-optional": ["step", ["zoom"], false, 12, true]})");
  SymbolRulesCache cache;
  SymbolRules& rules = cache.of(*layer, 10);
  // The mode depends on a feature property here, so it cannot be settled for the layer as a whole
  // and has to be asked for with each label's context.
  EXPECT_FALSE(rules.textOverlapResolved());
  EXPECT_EQ(rules.textOverlap(contextWith(10, {{"free", true}})), Overlap::always);
  EXPECT_EQ(rules.textOverlap(contextWith(10, {{"free", false}})), Overlap::never);
  EXPECT_FALSE(rules.textOptional(contextWith(10)));
  // Asking again with another zoom moves the same rules object to that zoom, so the checks for
  // zoom 10 have to come before this line. The step at 12 turns text-optional from false to true.
  EXPECT_TRUE(cache.of(*layer, 12.125).textOptional(contextWith(12.125)));
  EXPECT_EQ(&cache.of(*layer, 12.125), &rules);  // one rules object per layer
  EXPECT_EQ(&cache.rulesFor(*layer, 0, 12.125), &rules);
}

TEST(SymbolRules, PaddingListsBecomeInsets) {
  struct Case {
    std::vector<double> list;
    Insets insets;  // left, top, right, bottom
  };
  // The lists run as in CSS, from the top clockwise, while Insets starts at the left. So {1, 2, 3}
  // means top 1, sides 2 and bottom 3, which reads {2, 1, 2, 3}; a fifth value is ignored and an
  // empty list means no padding.
  const Case cases[] = {{{}, {0, 0, 0, 0}},
                        {{3}, {3, 3, 3, 3}},
                        {{4, 8}, {8, 4, 8, 4}},
                        {{1, 2, 3}, {2, 1, 2, 3}},
                        {{1, 2, 3, 4, 5}, {4, 1, 2, 3}}};
  SymbolRulesCache cache;
  for (const auto& c : cases) {
    EXPECT_EQ(insetsOf(c.list), c.insets) << c.list.size();
    // The cached route has to agree with the direct conversion for each list, though one cache
    // serves lists of different lengths.
    EXPECT_EQ(cache.padding(c.list), c.insets);
  }
}

TEST(SymbolRules, TranslationsAnglesAndJustification) {
  // The map is turned by a quarter, so map and viewport alignment give clearly different results
  // below.
  auto transform = std::make_shared<const TileTransform>(QPointF(0, 0), 1, std::numbers::pi / 2);
  PlacedSymbol placed;
  placed.transform = transform;
  placed.angle = 0.3;
  struct Case {
    const char* paint;
    QPointF offset;
  };
  // A translation follows the map unless its anchor is the viewport: (10, 0) turned by a quarter
  // becomes (0, 10), but stays (10, 0) with the viewport anchor. The last row shows that an icon
  // translation leaves the text alone.
  const Case cases[] = {
      {R"({"text-translate": [10, 0]})", {0, 10}},
      {R"({"text-translate": [10, 0], "text-translate-anchor": "viewport"})", {10, 0}},
      {R"({"text-translate": [0, 0], "text-translate-anchor": "viewport"})", {0, 0}},
      {R"({"icon-translate": [10, 0]})", {0, 0}},
  };
  for (const auto& c : cases) {
    SymbolRulesCache cache;
    // The temporary layer lives only to the end of this statement, so the offset is worked out and
    // kept by value within it. The cache is made anew for each case for the same reason: its layer
    // does not outlive the case.
    const QPointF offset = cache.of(*layerOf("{}", c.paint), 10).textTranslation(contextWith(10), placed);
    EXPECT_NEAR(offset.x(), c.offset.x(), 1e-9) << c.paint;
    EXPECT_NEAR(offset.y(), c.offset.y(), 1e-9) << c.paint;
  }
  SymbolRulesCache cache;
  auto viewport = layerOf(R"({"text-rotate": 90, "text-rotation-alignment": "viewport", "text-justify": "auto"})");
  // With viewport alignment the placed angle of 0.3 is left out and only the 90 degrees of
  // text-rotate count; with map alignment further down, the 0.3 is added.
  EXPECT_DOUBLE_EQ(cache.of(*viewport, 10).pointTextAngle(contextWith(10), placed), std::numbers::pi / 2);
  // baseJustify resolves "auto" to a concrete side, which is center here, while justify hands back
  // the value as set.
  EXPECT_EQ(cache.of(*viewport, 10).baseJustify(contextWith(10)), u"center");
  EXPECT_EQ(cache.of(*viewport, 10).justify(contextWith(10)), u"auto");
  auto map = layerOf(R"({"text-rotate": 90, "text-rotation-alignment": "map"})");
  EXPECT_DOUBLE_EQ(cache.of(*map, 10).pointTextAngle(contextWith(10), placed), std::numbers::pi / 2 + 0.3);
}

TEST(SymbolRules, ZOrderKeys) {
  SymbolInstance instance;
  // A data-driven key is read from the instance: the contexts below carry no "rank", so a result
  // of 7 can only come from here.
  instance.sortKey = 7;
  PlacedSymbol placed;
  placed.instance = &instance;
  placed.position = QPointF(3, 40);
  struct Case {
    const char* layout;
    double key;
  };
  // The key is the instance's sort key, the label's y on screen (40), or 0. A constant sort key is
  // the same for all labels and orders nothing, so it gives way to y when overlap or ignored
  // placement makes the drawing order visible, and to 0 otherwise. An explicit "viewport-y" beats
  // even a data-driven key, as the last row shows.
  const Case cases[] = {
      {R"({"symbol-sort-key": ["get", "rank"]})", 7},
      {R"({"symbol-sort-key": 3, "text-allow-overlap": true})", 40},
      {R"({"symbol-sort-key": 3, "icon-ignore-placement": true, "symbol-z-order": "viewport-y"})", 40},
      {R"({"symbol-sort-key": 3})", 0},
      // "source" still orders by a data-driven sort key, as the style
      // reference does.
      {R"({"symbol-sort-key": ["get", "rank"], "symbol-z-order": "source"})", 7},
      {R"({"symbol-sort-key": 3, "symbol-z-order": "source", "text-allow-overlap": true})", 0},
      {R"({"symbol-sort-key": ["get", "rank"], "symbol-z-order": "viewport-y", "text-allow-overlap": true})", 40},
  };
  for (const auto& c : cases) {
    SymbolRulesCache cache;
    EXPECT_EQ(cache.of(*layerOf(c.layout), 10).zOrderKey(contextWith(10), placed), c.key) << c.layout;
  }
}

// The grid against comparing every pair, boxes far outside the canvas too.
TEST(CollisionIndex, AnswersAsComparingEveryPair) {
  // The fixed seed makes a failing step come back at the same i on the same standard library.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-3000, 3000);
  std::uniform_real_distribution<double> extent(0, 300);
  CollisionIndex index(1024, 760);
  std::vector<CollisionBox> placed;
  for (int i = 0; i < 3000; ++i) {
    const double x = coordinate(random), y = coordinate(random);
    // Values in a braced list are evaluated from left to right, so the width is always drawn
    // before the height and the sequence does not depend on the compiler.
    const CollisionBox box{x, y, x + extent(random), y + extent(random)};
    bool brute = true;
    for (const auto& s : placed) {
      // The comparisons are strict, so boxes that only share an edge do not collide; the index has
      // to follow the same rule.
      if (box.right > s.left && box.left < s.right && box.bottom > s.top && box.top < s.bottom) brute = false;
    }
    ASSERT_EQ(index.free({&box, 1}, Overlap::never, nullptr), brute) << i;
    // Only boxes found free are added, and to both sides, so the index and the plain list hold the
    // same set at each step.
    if (brute) {
      index.insert({&box, 1}, Overlap::never);
      placed.push_back(box);
    }
  }
}

TEST(CollisionIndex, EdgesModesAndNonFiniteBoxes) {
  CollisionIndex index(800, 600);
  const CollisionBox a{10, 10, 50, 30};
  index.insert({&a, 1}, Overlap::cooperative);
  // This box starts at x = 50, just where the first one ends, and so counts as free even for the
  // never mode.
  const CollisionBox touching{50, 10, 90, 30};
  const CollisionBox overlapping{40, 20, 80, 40};
  EXPECT_TRUE(index.free({&touching, 1}, Overlap::never, nullptr));
  // The stored box is cooperative, so it yields to a cooperative or always query and blocks only a
  // never query.
  EXPECT_TRUE(index.free({&overlapping, 1}, Overlap::cooperative, nullptr));
  EXPECT_TRUE(index.free({&overlapping, 1}, Overlap::always, nullptr));
  EXPECT_FALSE(index.free({&overlapping, 1}, Overlap::never, nullptr));

  // The canvas starts at x = 0, yet a box far to its left has to be stored and found: the next
  // query shares x from -595 to -590 with it.
  const CollisionBox farLeft{-600, 5, -590, 15};
  index.insert({&farLeft, 1}, Overlap::never);
  const CollisionBox nearIt{-595, 10, -500, 12};
  EXPECT_FALSE(index.free({&nearIt, 1}, Overlap::cooperative, nullptr));

  const CollisionBox edges{0, 0, 256, 256};
  const CollisionBox outside{-1, 100, 20, 120};
  // Given edges, a box has to lie within them whatever its mode: reaching one pixel past the left
  // edge is enough to be refused, even for always.
  EXPECT_FALSE(index.free({&outside, 1}, Overlap::always, &edges));

  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  for (const CollisionBox& bad : {CollisionBox{nan, 0, 10, 10}, CollisionBox{0, 0, inf, 10}, CollisionBox{-inf, -inf, inf, inf}}) {
    // Boxes with a NaN or infinite side are refused even in the always mode, and inserting one
    // leaves the count as it was.
    EXPECT_FALSE(index.free({&bad, 1}, Overlap::always, nullptr));
    const std::size_t before = index.blockingCount();
    index.insert({&bad, 1}, Overlap::never);
    EXPECT_EQ(index.blockingCount(), before);
  }
  // A huge finite box still finds what it covers.
  const CollisionBox huge{-1e12, -1e12, 1e12, 1e12};
  // The never box at the far left is what blocks this query; the cooperative one alone would let
  // it through.
  EXPECT_FALSE(index.free({&huge, 1}, Overlap::cooperative, nullptr));

  CollisionIndex permissive = CollisionIndex::permissive();
  permissive.insert({&a, 1}, Overlap::never);
  // The permissive index answers free even for the very box just inserted in never mode.
  EXPECT_TRUE(permissive.free({&a, 1}, Overlap::never, nullptr));
}

// The optional and overlap rules of placement as a table: what an earlier
// label placed, and what a later one gets.
TEST(PlaceLabel, OptionalOverlapAndIgnoreRules) {
  // Text and icon lie 60 pixels apart and so never block each other; each blocker covers exactly
  // one of the two.
  const CollisionBox textBox{0, 0, 40, 10};
  const CollisionBox iconBox{100, 0, 110, 10};
  const CollisionBox blocker{100, 0, 110, 10};   // blocks the icon
  const CollisionBox textBlocker{0, 0, 40, 10};  // blocks the text
  // A part can be absent (withText or withIcon false), or the text can be present but without a
  // place (textFits false); the two lead to different outcomes. PlacementOutcome lists the icon
  // first, then the text.
  struct Case {
    const char* what;
    const char* layout;
    std::optional<CollisionBox> earlier;
    bool withText, withIcon, textFits;
    std::optional<PlacementOutcome> outcome;
    std::size_t stored;  // boxes in the blocking grid afterwards
  };
  // When a part that is not optional fails, the label goes as a whole and nothing of it is stored:
  // in the third row the text was free, yet only the blocker remains, so the count is 1. With
  // icon-optional the text stays, giving 2. Under ignore-placement the text is placed but not
  // stored, which leaves 0.
  const Case cases[] = {
      {"both free", "{}", std::nullopt, true, true, true, PlacementOutcome{true, true}, 2},
      {"icon optional, icon blocked", R"({"icon-optional": true})", blocker, true, true, true,
       PlacementOutcome{false, true}, 2},
      {"neither optional, icon blocked", "{}", blocker, true, true, true, std::nullopt, 1},
      {"text optional, text blocked", R"({"text-optional": true})", textBlocker, true, true, true,
       PlacementOutcome{true, false}, 2},
      {"text given up, not optional", "{}", std::nullopt, true, true, false, std::nullopt, 0},
      {"text given up, optional", R"({"text-optional": true})", std::nullopt, true, true, false,
       PlacementOutcome{true, false}, 1},
      {"text only, ignore placement", R"({"text-ignore-placement": true})", std::nullopt, true, false, true,
       PlacementOutcome{false, true}, 0},
      {"icon only", "{}", std::nullopt, false, true, true, PlacementOutcome{true, false}, 1},
      {"always over a blocker", R"({"text-allow-overlap": true})", textBlocker, true, false, true,
       PlacementOutcome{false, true}, 2},
  };
  for (const auto& c : cases) {
    auto layer = layerOf(c.layout);
    SymbolRulesCache cache;
    CollisionIndex index(800, 600);
    if (c.earlier) index.insert({&*c.earlier, 1}, Overlap::never);
    std::optional<std::span<const CollisionBox>> text, icon;
    // A text that was given up is passed as an empty span, not as nullopt, since nullopt would
    // mean that the label has no text at all and its icon could then stand alone.
    if (c.withText) text = c.textFits ? std::span<const CollisionBox>(&textBox, 1) : std::span<const CollisionBox>();
    if (c.withIcon) icon = std::span<const CollisionBox>(&iconBox, 1);
    const auto outcome = placeLabel(cache, *layer, contextWith(10), index, text, icon, nullptr, c.textFits);
    EXPECT_EQ(outcome, c.outcome) << c.what;
    // The two counts are added so that a case need not say which of them a stored box falls under.
    EXPECT_EQ(index.blockingCount() + index.softCount(), c.stored) << c.what;
  }
  // The permissive index places every part, whatever the rules.
  auto layer = layerOf("{}");
  SymbolRulesCache cache;
  CollisionIndex permissive = CollisionIndex::permissive();
  EXPECT_EQ(placeLabel(cache, *layer, contextWith(10), permissive, std::span<const CollisionBox>(&textBox, 1),
                       std::span<const CollisionBox>(&iconBox, 1), nullptr),
            (PlacementOutcome{true, true}));
}

}  // namespace
}  // namespace tilevane::labels
