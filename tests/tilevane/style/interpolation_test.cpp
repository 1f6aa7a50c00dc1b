// interpolate, step and the legacy property functions: stop conversion, tie
// breaks, blending, colour spaces and easing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "style_test_support.h"
#include "tilevane/style/interpolation.h"

namespace tilevane {
namespace {

using testing::featureContext;
using testing::outcome;

// Rows: [expression, properties, zoom, expected outcome]; numbers compare
// within 1e-9.
bool near(const Json& expected, const Json& actual) {
  // Compares by value, so an expected 50 matches a computed 50.0. A NaN on either side fails,
  // because no comparison with NaN holds.
  if (expected.is_number() && actual.is_number()) {
    return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-9;
  }
  // Sizes are compared first so that both arrays can be indexed together. Colours arrive here as
  // four channels, and each channel gets the tolerance.
  if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (!near(expected[i], actual[i])) return false;
    }
    return true;
  }
  // Strings, null, booleans and error objects must match exactly. Arrays of different length and
  // values of different type also end here and compare unequal.
  return expected == actual;
}

// Evaluates each row with a parser of its own, so no state carries over between rows. outcome()
// gives the result as JSON, in which a failed evaluation reads {"$error": true}.
void expectRows(const char* table) {
  for (const auto& row : Json::parse(table)) {
    ExpressionParser parser;
    const Json actual = outcome(parser.parse(row[0])(featureContext(row[1], row[2].get<double>())));
    EXPECT_TRUE(near(row[3], actual)) << row.dump() << "\n  actual " << actual.dump();
  }
}

// With base 2 between stops 0 and 2, zoom 1 gives (2^1 - 1) / (2^2 - 1) = 1/3, and 1/3 of 30 is
// 10. A stop position that is no number, such as "x" or null, counts as 0, which is why zoom 5
// gives 50. A single stop returns its output without looking at the input, so even a text input is
// accepted there. NaN is an error for interpolate but selects the base output for step.
TEST(StyleInterpolation, InterpolateAndStepRows) {
  expectRows(R"json([
    [["interpolate", ["linear"], ["zoom"], 0, 0, 10, 100], {}, 5, 50],
    [["interpolate", ["linear"], ["zoom"], 0, 0, 10, 100], {}, -1, 0],
    [["interpolate", ["linear"], ["zoom"], 0, 0, 10, 100], {}, 11, 100],
    [["interpolate", ["linear"], ["zoom"], 0, 0, 10, 100], {}, 10, 100],
    [["interpolate", ["linear"], ["zoom"], 0, 0, 5, 50, 5, 70, 10, 100], {}, 5, 50],
    [["interpolate", ["exponential", 2], ["zoom"], 0, 0, 2, 30], {}, 1, 10],
    [["interpolate", ["exponential", "2"], ["zoom"], 0, 0, 2, 30], {}, 1, 10],
    [["interpolate", ["exponential"], ["zoom"], 0, 0, 2, 30], {}, 1, 15],
    [["interpolate", ["unknown"], ["zoom"], 0, 0, 2, 30], {}, 1, 15],
    [["interpolate", "linear", ["zoom"], 0, 0, 2, 30], {}, 1, 15],
    [["interpolate", ["linear"], ["zoom"], "10", 100, "20", 200], {}, 15, 150],
    [["interpolate", ["linear"], ["zoom"], "x", 0, 10, 100], {}, 5, 50],
    [["interpolate", ["linear"], ["zoom"], null, 0, 10, 100], {}, 5, 50],
    [["interpolate", ["linear"], ["zoom"], 0, 0, 10, 100, 20], {}, 15, 100],
    [["interpolate", ["linear"], ["get", "x"], 3, "only"], {"x": "text"}, 0, "only"],
    [["interpolate", ["linear"], ["get", "x"], 0, 0, 10, 100], {"x": "5"}, 0, {"$error": true}],
    [["interpolate", ["linear"], ["get", "x"], 0, 0, 10, 100], {}, 0, {"$error": true}],
    [["interpolate", ["linear"], ["/", 0, 0], 0, 0, 10, 100], {}, 0, {"$error": true}],
    [["interpolate", ["exponential", -2], ["zoom"], 0, 0, 10, 100], {}, 5.5, 0],
    [["interpolate", ["linear"], ["zoom"], 0, ["literal", [1, "a"]], 10, ["literal", [3, "a"]]], {}, 5, [2, "a"]],
    [["interpolate", ["linear"], ["zoom"], 0, ["literal", [1, "a"]], 10, ["literal", [3, "b"]]], {}, 5, {"$error": true}],
    [["interpolate", ["linear"], ["zoom"], 0, ["literal", [1]], 10, ["literal", [3, 4]]], {}, 5, {"$error": true}],
    [["interpolate", ["linear"], ["zoom"], 0, 1, 10, "red"], {}, 5, {"$error": true}],
    [["interpolate", ["linear"], ["zoom"], 0, "a", 10, "a"], {}, 5, {"$error": true}],
    [["interpolate", ["linear"], ["zoom"], 0, "red", 10, "rgba(0,0,255,0)"], {}, 5, [0.5, 0, 0.5, 0.5]],
    [["step", ["zoom"], "base", 10, "ten", 20, "twenty"], {}, 9.99, "base"],
    [["step", ["zoom"], "base", 10, "ten", 20, "twenty"], {}, 10, "ten"],
    [["step", ["zoom"], "base", 10, "ten", 20, "twenty"], {}, 19.99, "ten"],
    [["step", ["zoom"], "base", 10, "ten", 20, "twenty"], {}, 20, "twenty"],
    [["step", ["get", "x"], "base", 10, "ten"], {"x": "15"}, 0, {"$error": true}],
    [["step", ["/", 0, 0], "base", 10, "ten"], {}, 0, "base"],
    [["step", ["get", "x"], "alone"], {"x": "text"}, 0, "alone"]
  ])json");
}

// Malformed forms do not throw: they compile to an expression that yields null. Both go through
// one parser, which collects the warnings in the order of the parse calls.
TEST(StyleInterpolation, MalformedFormsWarnAndYieldNull) {
  ExpressionParser parser;
  EXPECT_EQ(outcome(parser.parse(Json::parse(R"json(["interpolate", ["linear"], ["zoom"], 0])json"))(EvalContext())),
            nullptr);
  EXPECT_EQ(outcome(parser.parse(Json::parse(R"json(["step", ["zoom"]])json"))(EvalContext())), nullptr);
  EXPECT_EQ(parser.warnings(), (std::vector<std::string>{"interpolate needs stops", "step needs input and base output"}));
}

TEST(StyleInterpolation, ColourSpaces) {
  const Color grey{0.5, 0.5, 0.5, 1};
  const Color muted{0.6, 0.45, 0.4, 1};
  // Grey has no hue, so the hue of the other colour holds throughout while
  // chroma rises (colours inside the gamut, so clamping cannot turn the hue).
  const Color mid = lerpColor(grey, muted, ColorSpace::hcl, 0.5);
  EXPECT_NEAR(Lab::of(mid).hue(), Lab::of(muted).hue(), 1e-4);
  // The distance from the a/b origin is the chroma. Grey has none, so the midpoint holds half of
  // the other colour's.
  EXPECT_NEAR(std::hypot(Lab::of(mid).a, Lab::of(mid).b), std::hypot(Lab::of(muted).a, Lab::of(muted).b) / 2, 1e-4);
  // NaN marks a colour without a hue.
  EXPECT_TRUE(std::isnan(Lab::of(Color{1, 1, 1, 1}).hue()));
  // Exactly 0, not merely close: a tiny remainder would give grey an arbitrary hue.
  EXPECT_EQ(Lab::of(Color{0.3, 0.3, 0.3, 1}).a, 0);
  // Hues 350 and 10 meet at 0, the shorter arc.
  const Lab a{60, 40 * std::cos(350 * M_PI / 180), 40 * std::sin(350 * M_PI / 180)};
  // Averaging the plain numbers would give (350 + 10) / 2 = 180, the opposite side of the circle.
  const Lab b{60, 40 * std::cos(10 * M_PI / 180), 40 * std::sin(10 * M_PI / 180)};
  const double hue = Lab::of(lerpColor(a.toColor(1), b.toColor(1), ColorSpace::hcl, 0.5)).hue();
  // A hue next to 0 may read as 359.9 or as 0.1, so the distance to 0 is measured both ways round.
  EXPECT_LT(std::min(hue, 360 - hue), 2);
  // The Lab round trip keeps full precision (no 8-bit steps); the published
  // 7-digit matrices are inverse to about 1e-6.
  const Color c{0.2, 0.4, 0.6, 1};
  const Color back = Lab::of(c).toColor(1);
  EXPECT_NEAR(back.r, 0.2, 1e-6);
  EXPECT_NEAR(back.b, 0.6, 1e-6);
  // Bezier overshoot: numbers leave the range, colour channels stay clamped.
  expectRows(R"json([
    [["interpolate-lab", ["linear"], ["zoom"], 0, "black", 10, "black"], {}, 5, [0, 0, 0, 1]]
  ])json");
  ExpressionParser parser;
  auto overNumber = parser.parse(
      Json::parse(R"json(["interpolate", ["cubic-bezier", 0, 0, 0.5, 2], ["zoom"], 0, 0, 10, 100])json"));
  // At half way the curve parameter is about 0.653, where the eased value is about 1.17, so the
  // number comes out near 117.
  EXPECT_GT(overNumber(featureContext(Json::object(), 5)).toDouble(), 100);
  auto over = parser.parse(
      Json::parse(R"json(["interpolate", ["cubic-bezier", 0, 0, 0.5, 2], ["zoom"], 0, "black", 10, "white"])json"));
  // The same easing would take the channels to about 1.17; the clamp brings red to exactly 1.
  const Color overshoot = over(featureContext(Json::object(), 5)).asColor();
  EXPECT_EQ(overshoot.r, 1);
}

TEST(StyleInterpolation, CubicBezierIsTheIdentityForTheDiagonal) {
  // With control points on the diagonal, x and y are the same polynomial of the curve parameter,
  // so y equals x. The parameter itself differs from x: at 0.2 both are 0.104.
  const Easing identity = cubicBezier(0, 0, 1, 1);
  for (double x : {0.0, 0.1, 0.37, 0.5, 0.99, 1.0}) EXPECT_NEAR(identity(x), x, 1e-6) << x;
  // These control points mirror each other about (0.5, 0.5), since 0.42 = 1 - 0.58, so the curve
  // passes through the centre. It starts slowly, hence the lower value at 0.2.
  const Easing ease = cubicBezier(0.42, 0, 0.58, 1);
  EXPECT_NEAR(ease(0.5), 0.5, 1e-6);
  EXPECT_LT(ease(0.2), 0.2);
}

TEST(StyleLegacyFunction, StopIdentityAndCategoricalRows) {
  expectRows(R"json([
    [{"stops": [[0, 1], [10, 11]]}, {}, 5, 6],
    [{"stops": [[0, 1], [10, 11]]}, {}, 12, 11],
    [{"type": "interval", "stops": [[0, "a"], [10, "b"]]}, {}, 9.99, "a"],
    [{"type": "interval", "stops": [[0, "a"], [10, "b"]]}, {}, 10, "b"],
    [{"stops": [[0, "a"], [10, "b"]]}, {}, 5, "a"],
    [{"stops": [[0, "a"], [10, "b"]]}, {}, 10, "b"],
    [{"stops": [[0, 1], [0, 2], [5, 3]]}, {}, 0, 1],
    [{"stops": [[0, 1], [0, 2], [5, 3]]}, {}, 2.5, 2],
    [{"stops": [[0, 0], [2, 30]], "base": 2}, {}, 1, 10],
    [{"stops": [[0, 0], [10, 100]], "base": -2}, {}, 5.5, 0],
    [{"property": "h", "stops": [[0, 0], [10, 100]], "default": 7}, {"h": 5}, 0, 50],
    [{"property": "h", "stops": [[0, 0], [10, 100]], "default": 7}, {"h": "5"}, 0, 7],
    [{"property": "h", "stops": [[0, 0], [10, 100]], "default": 7}, {}, 0, 7],
    [{"property": "class", "type": "categorical", "stops": [["park", "green"], [1, "blue"]], "default": "gray"}, {"class": "park"}, 0, "green"],
    [{"property": "class", "type": "categorical", "stops": [["park", "green"], [1, "blue"]], "default": "gray"}, {"class": 1.0}, 0, "blue"],
    [{"property": "class", "type": "categorical", "stops": [["park", "green"], [1, "blue"]], "default": "gray"}, {"class": "x"}, 0, "gray"],
    [{"property": "class", "type": "categorical", "stops": [["park", "green"], [1, "blue"]], "default": "gray"}, {}, 0, "gray"],
    [{"property": "height", "type": "identity", "default": 10}, {"height": 4}, 0, 4],
    [{"property": "height", "type": "identity", "default": 10}, {}, 0, 10],
    [{"type": "identity"}, {}, 3.5, 3.5],
    [{"stops": []}, {}, 0, {"stops": []}],
    [{"base": 2}, {}, 0, {"base": 2}],
    [{"type": "exponential"}, {}, 0, null],
    [{"property": "rank", "stops": [[{"zoom": 0, "value": 0}, 0], [{"zoom": 0, "value": 10}, 10], [{"zoom": 10, "value": 0}, 0], [{"zoom": 10, "value": 10}, 20]]}, {"rank": 5}, 5, 7.5],
    [{"property": "rank", "stops": [[{"zoom": "z", "value": 0}, 0]]}, {"rank": 5}, 5, null]
  ])json");
}

TEST(StyleLegacyFunction, AcceptTestsWarningsAndErrors) {
  ExpressionParser parser;
  // Decides which results the property takes. The identity function passes on "tall", which this
  // rejects, so the default 10 is used.
  auto numbersOnly = [](const ExprValue& v) { return v.isNumber(); };
  auto height = parser.parseForProperty(Json::parse(R"({"property": "height", "type": "identity", "default": 10})"),
                                        numbersOnly);
  EXPECT_EQ(outcome(height.expression(featureContext({{"height", "tall"}}))), 10);
  // An explicit type: without one, a property that is not interpolated would
  // step in the property dimension too.
  const Json composite = Json::parse(R"({"property": "rank", "type": "exponential", "stops": [[{"zoom": 0, "value": 0}, 0],
      [{"zoom": 0, "value": 10}, 10], [{"zoom": 10, "value": 0}, 0], [{"zoom": 10, "value": 10}, 20]]})");
  auto stepped = parser.parseForProperty(composite, {}, nullptr, false);
  // The zoom dimension steps while rank still interpolates: zoom 5 stays on the stops of zoom 0,
  // where rank 5 gives 5. Blending over zoom as well would give 7.5.
  EXPECT_EQ(outcome(stepped.expression(featureContext({{"rank", 5}}, 5))), 5);
  EXPECT_TRUE(stepped.readsZoom);
  // The result depends on rank too, so zoom alone does not determine it.
  EXPECT_FALSE(stepped.zoomOnly);
  // The keys of both functions are present because one parser compiled both.
  EXPECT_EQ(parser.readKeys(), (std::set<std::string>{"height", "rank"}));

  ExpressionParser warned;
  warned.parse(Json::parse(R"({"type": "exponential"})"));
  // ASSERT stops the test here if the list is empty, since the next line reads its first element.
  ASSERT_EQ(warned.warnings().size(), 1u);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the message open.
  EXPECT_EQ(warned.warnings()[0].rfind("unsupported legacy function ", 0), 0u);

  // A property or type that is not a string throws, unlike the unsupported function above, which
  // only warns.
  ExpressionParser failing;
  EXPECT_THROW(failing.parse(Json::parse(R"({"property": 5, "stops": [[0, 1]]})")), StyleCompileError);
  EXPECT_THROW(failing.parse(Json::parse(R"({"type": 5, "stops": [[0, 1]]})")), StyleCompileError);
  // A legacy function inside an operator is not folded at zoom 0.
  ExpressionParser nested;
  auto sum = nested.parse(Json::parse(R"json(["+", {"stops": [[0, 0], [10, 10]]}, 1])json"));
  // At zoom 4 the function gives 4 and the sum 5; a value fixed at zoom 0 would leave the sum at
  // 1.
  EXPECT_EQ(outcome(sum(featureContext(Json::object(), 4))), 5);
}

}  // namespace
}  // namespace tilevane
