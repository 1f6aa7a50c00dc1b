// The compiler and the operators: results for a feature, warnings, recorded
// facts and constant folding.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "style_test_support.h"

namespace tilevane {
namespace {

using testing::outcome;
using testing::featureContext;

// Each case: the expression, the feature's properties (optional) and the
// expected outcome ({"$error": true} for the error marker,
// {"$number": "..."} for non-finite numbers, [r, g, b, a] for colours).
const char* kCases = R"json([
  [7, {}, 7.0], ["7", {}, "7"], [true, {}, true], [null, {}, null],
  [[1, 2, 3], {}, [1, 2, 3]],
  [["coalesce", ["nonsense"], 1], {}, 1.0],

  [["==", 1, "1"], {}, false], [["!=", 1, "1"], {}, true],
  [["<", 1, "1"], {}, {"$error": true}], [["<", "a", "b"], {}, true], [["<", "B", "a"], {}, true],
  [["<", ["get", "missing"], 3], {}, {"$error": true}],
  [["==", ["get", "a"], null], {}, true], [["==", 2, 2.0], {}, true],
  [["==", ["/", 0, 0], ["/", 0, 0]], {}, false],
  [["==", ["!", 1], 1], {}, {"$error": true}],
  [[">=", ["get", "n"], 2], {"n": 2}, true], [[">", ["get", "n"], 2], {"n": "3"}, {"$error": true}],
  [["<=", "ab", "abc"], {}, true],
  [["all"], {}, true], [["any"], {}, false], [["all", true, 1], {}, {"$error": true}],
  [["any", true, 1], {}, true], [["all", false, 1], {}, false],
  [["case", ["get", "missing"], 1, 2], {}, {"$error": true}], [["case", false, 1], {}, null],
  [["case", false, 1, true, 2, 3], {}, 2.0], [["case", false, 1, 3], {}, 3.0],
  [["coalesce", null, ["!", 1], 5], {}, {"$error": true}], [["coalesce"], {}, null],
  [["coalesce", ["get", "x"], ["get", "y"]], {"y": 4}, 4],
  [["match", 2.0, 2, "two", "other"], {}, "two"], [["match", "2", 2, "two", "other"], {}, "other"],
  [["match", 1, [1, 2], "small", 1, "one", "none"], {}, "one"],
  [["match", ["!", 1], 1, "a", "b"], {}, {"$error": true}],
  [["match", ["get", "k"], "a", "b"], {"k": "a"}, "b"],
  [["match", ["get", "k"], [null, true], "hit", "miss"], {"k": true}, "hit"],
  [["!", ["get", "missing"]], {}, {"$error": true}], [["!", false], {}, true],

  [["let", "a", 1, "b", ["var", "a"], ["var", "b"]], {}, null],
  [["let", "a", 1, ["let", "a", 2, ["var", "a"]]], {}, 2.0],
  [["let", "a", 1, "a", 2, ["var", "a"]], {}, 2.0],
  [["let", "a", ["!", 1], ["coalesce", ["var", "a"], 5]], {}, {"$error": true}],
  [["let", ["get", "x"]], {"x": 3}, 3], [["var", "nothing"], {}, null],
  [["let", "a", 1, "b", 2, "c", 3, "d", 4, "e", 5, "a", 6, ["+", ["var", "a"], ["var", "e"]]], {}, 11.0],
  [["let", "a", 1, ["let", "b", 10, ["let", "c", 100, ["+", ["var", "a"], ["var", "b"], ["var", "c"]]]]], {}, 111.0],
  [["let", "a", ["get", "x"], ["let", "a", ["+", ["var", "a"], 1], "b", ["var", "a"], ["*", ["var", "a"], ["var", "b"]]]], {"x": 4}, 20.0],
  [["let", "a", 1, ["+", ["let", "a", 2, ["var", "a"]], ["var", "a"]]], {}, 3.0],
  [["feature-state", "hover"], {}, null], [["feature-state", 1], {}, {"$error": true}],
  [["feature-state"], {}, {"$error": true}], [["feature-state", ["concat", "a"]], {}, null],
  [["heatmap-density"], {}, 0.0], [["line-progress"], {}, 0.0], [["accumulated"], {}, 0.0],
  [["elevation"], {}, null],
  [["get", "a", ["literal", {"a": 3}]], {}, 3], [["get", "a", "text"], {}, {"$error": true}],
  [["has", "a"], {"a": null}, true], [["has", "b"], {"a": null}, false],
  [["get", ["concat", "n", "ame"]], {"name": "x"}, "x"], [["get", 5], {}, {"$error": true}],
  [["has", "b", ["literal", {"b": null}]], {}, true],
  [["literal", {"a": [1, 2.5]}], {}, {"a": [1, 2.5]}], [["literal"], {}, null],
  [["properties"], {"p": 1}, {"p": 1}], [["geometry-type"], {}, "Point"],
  [["zoom"], {}, 0.0], [["global-state", "missing"], {}, null],

  [["in", 1, ["literal", [1.0, 2]]], {}, true], [["in", "1", ["literal", [1]]], {}, false],
  [["in", ["literal", [1]], ["literal", [1]]], {}, {"$error": true}],
  [["in", "b", "abc"], {}, true], [["in", 1, "a1"], {}, true], [["in", "x", ["get", "missing"]], {}, false],
  [["in", null, "anullb"], {}, true], [["in", true, ["get", "l"]], {"l": [false, true]}, true],
  [["in", 2, ["get", "l"]], {"l": [1, 2.0]}, true], [["in", ["literal", [1]], "abc"], {}, {"$error": true}],
  [["in", "a", 5], {}, {"$error": true}], [["in", "", "abc"], {}, true],
  [["index-of", "b", ["literal", ["a", "b", "b"]], -1], {}, 2], [["index-of", "b", "abc", -1], {}, 1],
  [["index-of", "z", "abc"], {}, -1], [["index-of", ["literal", [1]], ["literal", []]], {}, {"$error": true}],
  [["index-of", "b", ["literal", ["a", "b", "b"]], 2], {}, 2],
  [["index-of", "b", ["literal", ["a", "b"]], 1e300], {}, -1],
  [["index-of", "b", "ab", "x"], {}, {"$error": true}], [["index-of", "c", "😀c"], {}, 1],
  [["index-of", 1, ["literal", [3, 1.0]]], {}, 1],
  [["at", 1.5, ["literal", [1, 2]]], {}, {"$error": true}], [["at", 2, ["literal", [1, 2]]], {}, {"$error": true}],
  [["at", 1, ["literal", [1, 2]]], {}, 2], [["at", -1, ["literal", [1, 2]]], {}, {"$error": true}],
  [["slice", "hello", 1, 3], {}, "el"], [["slice", "hello", -3], {}, "llo"], [["slice", "hello", 3, 1], {}, ""],
  [["slice", ["literal", [1, 2, 3]], 1.9], {}, [2, 3]], [["slice", "a😀bc", 1, 2], {}, "😀"],
  [["slice", "abc", -10, 1e300], {}, "abc"], [["slice", "abc", "1"], {}, {"$error": true}],
  [["slice", 5, 1], {}, {"$error": true}],
  [["length", "a😀b"], {}, 3], [["length", ["literal", [1, 2]]], {}, 2], [["length", 5], {}, {"$error": true}],

  [["to-number", null, 5], {}, 0.0], [["to-number", "x", "2"], {}, 2.0], [["to-number", "x"], {}, {"$error": true}],
  [["to-number", true], {}, 1.0], [["to-number", ["/", 1, 0], 3], {}, 3.0],
  [["to-number", "Infinity"], {}, {"$number": "Infinity"}], [["to-number", ["!", 1], 3], {}, {"$error": true}],
  [["to-string", 3.0], {}, "3"], [["to-string", null], {}, ""], [["to-string", ["!", 1]], {}, {"$error": true}],
  [["to-string", ["rgb", 255, 0, 0]], {}, "rgba(255,0,0,1.0)"],
  [["to-boolean", "0"], {}, true], [["to-boolean", 0], {}, false],
  [["to-color", "nope", "#00f"], {}, [0.0, 0.0, 1.0, 1.0]], [["to-color", "nope"], {}, {"$error": true}],
  [["typeof", ["literal", [1, "a"]]], {}, "array<value, 2>"], [["typeof", ["rgb", 1, 2, 3]], {}, "color"],
  [["typeof", ["literal", ["a", "b"]]], {}, "array<string, 2>"], [["typeof", ["literal", []]], {}, "array<value, 0>"],
  [["typeof", ["literal", [[1], [2]]]], {}, "array<array<number, 1>, 2>"], [["typeof", null], {}, "null"],
  [["typeof", ["literal", {}]], {}, "object"], [["typeof", 1], {}, "number"],
  [["number", "1", 2], {}, 2.0], [["number", "1"], {}, {"$error": true}], [["string", 1, "a"], {}, "a"],
  [["boolean", null, false], {}, false], [["object", ["literal", {"a": 1}]], {}, {"a": 1}],
  [["array", "number", 2, ["literal", [1, 2]]], {}, [1, 2]],
  [["array", "number", 3, ["literal", [1, 2]]], {}, {"$error": true}],
  [["array", "string", ["literal", ["a", 1]]], {}, {"$error": true}],
  [["array", "number", null, ["literal", [1, 2, 3]]], {}, [1, 2, 3]],
  [["array", "any", ["get", "v"]], {"v": [1]}, [1]], [["array", ["get", "v"]], {"v": []}, []],

  [["concat", "a", 1.0, null, true], {}, "a1true"], [["concat"], {}, ""],
  [["concat", "a", ["!", 1]], {}, {"$error": true}],
  [["format", "a", {"font-scale": 1.2}, ["image", "x"], "b"], {}, "ab"],
  [["upcase", "abc"], {}, "ABC"], [["downcase", 5], {}, {"$error": true}], [["downcase", "ÀB"], {}, "àb"],
  [["upcase", "ßა"], {}, "SSა"],
  [["split", "a,b,", ","], {}, ["a", "b", ""]], [["split", "ab", ""], {}, ["a", "b"]],
  [["split", "ab", 1], {}, {"$error": true}],
  [["join", ["literal", ["a", "b"]], "-"], {}, "a-b"], [["join", ["literal", ["a", 1]], "-"], {}, {"$error": true}],
  [["image", "x"], {}, "x"], [["image", 1], {}, {"$error": true}],
  [["is-supported-script", ["!", 1]], {}, true], [["resolved-locale", 1], {}, "en"], [["collator", {}], {}, null],
  [["semiliteral", [1, ["get", "a"]]], {"a": "x"}, [1.0, "x"]], [["semiliteral", [1, 2]], {}, [1, 2]],
  [["semiliteral", [1, ["!", 1]]], {}, {"$error": true}],

  [["rgba", 255, 0, 0], {}, [1.0, 0.0, 0.0, 1.0]], [["rgb", 0, 0, 255, 0], {}, [0.0, 0.0, 1.0, 0.0]],
  [["rgb", ["get", "r"], 0, 0], {"r": 300}, {"$error": true}],
  [["rgb", ["get", "r"], 0, 0], {"r": 255}, [1.0, 0.0, 0.0, 1.0]],
  [["to-rgba", "#ff0000"], {}, [255.0, 0.0, 0.0, 1.0]], [["to-rgba", 1], {}, {"$error": true}],

  [["-", 5], {}, -5.0], [["-", 5, 2, 1], {}, 3.0], [["-"], {}, {"$error": true}], [["+"], {}, 0.0],
  [["*"], {}, 1.0], [["min"], {}, {"$number": "Infinity"}], [["max"], {}, {"$number": "-Infinity"}],
  [["%", -7, 3], {}, -1.0], [["/", 1, 0], {}, {"$number": "Infinity"}], [["+", 1, "2"], {}, {"$error": true}],
  [["max", 1, ["/", 0, 0]], {}, {"$number": "NaN"}], [["min", 3, 1, 2], {}, 1.0],
  [["^", 2, 10], {}, 1024.0], [["abs", -2], {}, 2.0], [["round", -2.5], {}, -3.0], [["round", 2.5], {}, 3.0],
  [["ceil", 1.2], {}, 2.0], [["floor", -1.2], {}, -2.0], [["sqrt", 9], {}, 3.0],
  [["log10", 1000], {}, 2.9999999999999996], [["log2", 8], {}, 3.0], [["ln", 1], {}, 0.0],
  [["e"], {}, 2.718281828459045], [["pi"], {}, 3.141592653589793], [["ln2"], {}, 0.6931471805599453],
  [["+", ["get", "a"], 1], {"a": 2}, 3.0], [["*", ["get", "a"], 2], {"a": null}, {"$error": true}]
])json";

// Rows hold the expression, the properties and the expected outcome. Null and the error marker are
// different results and the rows keep them apart: reading a missing property gives null, while
// ordering that null against a number gives an error.
TEST(ExpressionTest, OperatorResults) {
  // Rows use ["!", 1] to produce an error. coalesce skips null but stops at an error, so null,
  // error, 5 gives the error and not 5. any and all stop once the answer is known: any of true and
  // 1 is true, but all of true and 1 reaches the 1, which is no boolean, and fails. In match, a
  // label given twice belongs to the later branch: 1 under [1, 2] and again under 1 gives one, not
  // small.
  for (const auto& c : Json::parse(kCases)) {
    // A parser gathers warnings and read facts across calls, so a fresh one keeps the rows apart.
    ExpressionParser parser;
    // The values of one let do not see each other, only names from outside: binding a to 1 and b
    // to var a in one let leaves b null. With x = 4, the outer a is 4, the inner let makes a = 4 +
    // 1 = 5 and b = 4, and the product is 20. A name bound twice in one let takes the last value,
    // and an inner binding ends with its let.
    auto compiled = parser.parse(c[0]);
    // Text positions count code points, not UTF-16 units: an emoji between two letters gives
    // length 3. slice drops fractions, so 1.9 starts at 1, and counts negative starts from the
    // end, so -3 of hello gives llo. at is stricter: 1.5, -1 and 2 on a list of two are errors. No
    // zoom is passed here, and the zoom row expects 0.
    auto result = compiled(testing::featureContext(c[1]));
    // Json compares whole and floating numbers by value, so 4 and 4.0 pass as equal. The values
    // must match exactly: log10 of 1000 is expected as 2.9999999999999996, so a formula that gives
    // exactly 3 fails. outcome turns NaN into a text object, without which the NaN row could not
    // match.
    EXPECT_EQ(outcome(result), c[2]) << c[0].dump();
  }
}

TEST(ExpressionTest, WarningsNullOnlyTheirOwnPlace) {
  struct Case {
    const char* json;
    const char* warning;
  };
  // rgb channels written as numbers are checked while compiling, so 300 becomes null plus a
  // warning; in the table above, 300 read from a property ends in an error instead. The message
  // repeats the arguments as written, so 255.0 keeps its fraction, and a fifth argument gets the
  // same message.
  const Case cases[] = {
      {R"([])", "empty expression"},
      {R"(["nonsense", 1])", "unsupported operator \"nonsense\""},
      {R"(["global-state", ["get", "x"]])", "global-state needs one property name"},
      {R"(["global-state", "a", "b"])", "global-state needs one property name"},
      {R"(["match", 1, 2])", "match needs input and fallback"},
      {R"(["semiliteral", 1, 2])", "semiliteral needs exactly one argument"},
      {R"(["rgb", 300, 0, 0])", "rgb channels out of range: [300, 0, 0]"},
      {R"(["rgba", 255.0, 0.5, 0, 2])", "rgba channels out of range: [255.0, 0.5, 0, 2]"},
      {R"(["rgb", 1, 2, 3, 1, 1])", "rgb channels out of range: [1, 2, 3, 1, 1]"},
  };
  for (const auto& c : cases) {
    ExpressionParser parser;
    auto compiled = parser.parse(Json::parse(c.json));
    EXPECT_TRUE(compiled(EvalContext()).isNull()) << c.json;
    ASSERT_EQ(parser.warnings().size(), 1u) << c.json;
    EXPECT_EQ(parser.warnings()[0], c.warning);
  }
  ExpressionParser parser;
  auto compiled = parser.parse(Json::parse(R"(["coalesce", ["nonsense"], ["zoom"], 1])"));
  // The nonsense part is null by itself, coalesce moves on, and the zoom of 3 given here is the
  // answer, before the trailing 1 is reached.
  EXPECT_EQ(outcome(compiled(EvalContext(3, emptyMap(), u"", ExprValue()))), 3.0);
  EXPECT_EQ(parser.warnings().size(), 1u);
}

TEST(ExpressionTest, RecordsWhatExpressionsRead) {
  ExpressionParser parser;
  parser.parse(Json::parse(R"(["get", "name"])"));
  EXPECT_TRUE(parser.readsFeature());
  EXPECT_EQ(parser.readKeys(), std::set<std::string>{"name"});
  EXPECT_FALSE(parser.readsAllProperties());

  ExpressionParser computed;
  computed.parse(Json::parse(R"(["get", ["concat", "na", "me"]])"));
  // The two texts are constant and would join to name, yet the key is not a literal text, so it
  // counts as reading all properties and no single key is recorded.
  EXPECT_TRUE(computed.readsAllProperties());
  EXPECT_TRUE(computed.readKeys().empty());

  ExpressionParser other;
  other.parse(Json::parse(R"(["get", "a", ["literal", {"a": 1}]])"));
  // With an object given, get reads that object and not the feature. The check must come before
  // the next parse, because one parser adds up the facts of what it parses.
  EXPECT_FALSE(other.readsFeature());
  other.parse(Json::parse(R"(["feature-state", "hover"])"));
  EXPECT_TRUE(other.readsFeatureState());
  EXPECT_TRUE(other.readsFeature());

  ExpressionParser quiet;
  quiet.parse(Json::parse(R"(["let", "a", ["line-progress"], ["var", "a"]])"));
  EXPECT_FALSE(quiet.readsFeature());
  EXPECT_FALSE(quiet.readsZoom());
}

TEST(ExpressionTest, GlobalStateIsFixedWhenCompiled) {
  ExpressionParser parser(Json::parse(R"({"mode": "dark"})"));
  auto compiled = parser.parse(Json::parse(R"(["global-state", "mode"])"));
  // The state is given to the parser and its value goes into the result as a constant. Changed
  // state therefore needs a new compile, and the recorded keys tell which names matter for that.
  ASSERT_TRUE(compiled.isConstant());
  // The feature has a mode of its own, light, which must not win.
  EXPECT_EQ(outcome(compiled(testing::featureContext(Json{{"mode", "light"}}))), "dark");
  EXPECT_TRUE(parser.readsGlobalState());
  EXPECT_EQ(parser.globalStateKeys(), std::set<std::string>{"mode"});
}

TEST(ExpressionTest, ParseForPropertyReportsEachPropertyAlone) {
  ExpressionParser parser;
  auto zoomed = parser.parseForProperty(Json::parse(R"(["*", ["zoom"], 2])"));
  EXPECT_TRUE(zoomed.readsZoom);
  // zoomOnly means that nothing beyond the zoom is read, so the constant below has it too,
  // although its readsZoom is false.
  EXPECT_TRUE(zoomed.zoomOnly);
  auto feature = parser.parseForProperty(Json::parse(R"(["get", "w"])"));
  EXPECT_FALSE(feature.readsZoom);
  EXPECT_FALSE(feature.zoomOnly);
  auto constant = parser.parseForProperty(5);
  EXPECT_FALSE(constant.readsZoom);
  EXPECT_TRUE(constant.zoomOnly);
  // The returned flags describe one property, while the parser's own add up over all three: zoom
  // from the first, feature from the second.
  EXPECT_TRUE(parser.readsZoom());
  EXPECT_TRUE(parser.readsFeature());
}

TEST(ExpressionTest, ParseForPropertyPreparesLegacyFunctions) {
  ExpressionParser parser;
  const Json stops = Json::parse(R"({"stops": [[0, 0], [10, 10]]})");
  const auto atFive = featureContext(Json::object(), 5);
  // Not interpolated: stops without a type step.
  EXPECT_EQ(outcome(parser.parseForProperty(stops, {}, nullptr, false).expression(atFive)), 0);
  // The last argument lets stops be interpolated when no type is given: at zoom 5, halfway between
  // 0 and 10, that gives 5, where the step above stays at the value of stop 0.
  EXPECT_EQ(outcome(parser.parseForProperty(stops, {}, nullptr, true).expression(atFive)), 5);
  const Json exponential = Json::parse(R"({"type": "exponential", "stops": [[0, 0], [10, 10]]})");
  // A type in the function outranks that argument, so false still interpolates.
  EXPECT_EQ(outcome(parser.parseForProperty(exponential, {}, nullptr, false).expression(atFive)), 5);
  // A default with enum values turns the accept test into membership.
  const std::set<std::string> caps{"round", "butt"};
  const Json identity = Json::parse(R"({"type": "identity", "property": "cap", "default": "butt"})");
  // The accept test takes any value, so only the set of caps can refuse other and bring in the
  // default butt.
  auto cap = parser.parseForProperty(identity, [](const ExprValue&) { return true; }, &caps, true);
  EXPECT_EQ(outcome(cap.expression(featureContext({{"cap", "round"}}))), "round");
  EXPECT_EQ(outcome(cap.expression(featureContext({{"cap", "other"}}))), "butt");
  EXPECT_TRUE(parser.warnings().empty());
}

TEST(ExpressionTest, ConstantSubtreesFoldAndKeepIdentity) {
  ExpressionParser parser;
  // Folded from the inside: 1 + 2 is 3, its text is 3, b becomes B, and the join gives a3B before
  // a feature is seen.
  auto folded = parser.parse(Json::parse(R"(["concat", "a", ["to-string", ["+", 1, 2]], ["upcase", "b"]])"));
  ASSERT_TRUE(folded.isConstant());
  EXPECT_EQ(outcome(folded(EvalContext())), "a3B");
  auto literal = parser.parse(Json::parse(R"(["literal", [1, 2]])"));
  // Both evaluations hand out the same list object, not equal copies.
  EXPECT_EQ(literal(EvalContext()).identity(), literal(EvalContext()).identity());
  EXPECT_FALSE(parser.parse(Json::parse(R"(["+", ["zoom"], 1])")).isConstant());
  // A let is left unfolded even when its value and body are constant, so isConstant being false
  // does not mean that the result varies.
  EXPECT_FALSE(parser.parse(Json::parse(R"(["let", "a", 1, ["var", "a"]])")).isConstant());
}

TEST(ExpressionTest, HostileInputStaysBounded) {
  // Deep nesting compiles to null with a warning instead of exhausting the stack.
  Json deep = 1;
  for (int i = 0; i < 1000; ++i) {
    Json next = Json::array();
    next.push_back("coalesce");
    next.push_back(std::move(deep));
    deep = std::move(next);
  }
  ExpressionParser parser;
  auto compiled = parser.parse(deep);
  EXPECT_TRUE(compiled(EvalContext()).isNull());
  // One warning for 1000 levels, not one for each level.
  ASSERT_EQ(parser.warnings().size(), 1u);
  EXPECT_EQ(parser.warnings()[0], "expression nested too deeply");
  // Texts doubled through variables stop at the text limit with the error marker.
  Json doubling = Json::array({"var", "x"});
  for (int i = 0; i < 40; ++i) {
    // Wraps from the inside out, so the let added last is evaluated first. Both var x in the value
    // read the x of the let around it, since a let's values do not see its own names, and so each
    // level doubles the text.
    doubling = Json::array({"let", "x", Json::array({"concat", Json::array({"var", "x"}), Json::array({"var", "x"})}),
                            std::move(doubling)});
  }
  // The seed goes on last to be outermost. Eight characters doubled 40 times would be 8 * 2^40,
  // about 8.8 million million, from a small input.
  doubling = Json::array({"let", "x", "abcdefgh", std::move(doubling)});
  EXPECT_TRUE(ExpressionParser().parse(doubling)(EvalContext()).isError());
}

}  // namespace
}  // namespace tilevane
