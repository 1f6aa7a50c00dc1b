// Property holders: conversions, defaults and the zoom cache.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>

#include "style_test_support.h"
#include "tilevane/style/property_holders.h"

namespace tilevane {
namespace {

// An expression that counts its runs and yields a fixed value.
class CountingNode final : public ExprNode {
 public:
  explicit CountingNode(ExprValue v) : value_(std::move(v)) {}
  ExprValue eval(const EvalContext&) const override {
    ++runs;
    return value_;
  }
  // Mutable because eval is const; the tests read it to tell a cached answer from a fresh run.
  mutable int runs = 0;

 private:
  ExprValue value_;
};

// Compiles with the real parser, then overwrites zoomOnly, so the caller and not the expression
// decides whether the holder may cache by zoom.
CompiledProperty compiledYielding(const Json& expression, bool zoomOnly = false) {
  ExpressionParser parser;
  auto property = parser.parseForProperty(expression);
  property.zoomOnly = zoomOnly;
  return property;
}

EvalContext atZoom(double zoom) { return EvalContext(zoom, emptyMap(), u"", ExprValue()); }

TEST(PropertyHoldersTest, ConstantAnswersForAnyContext) {
  auto prop = DoubleProp::constant(2.5);
  EXPECT_EQ(prop.eval(atZoom(NAN)), 2.5);
  EXPECT_TRUE(prop.isConstant());
  EXPECT_FALSE(prop.zoomOnly());
  EXPECT_EQ(prop.expression()(atZoom(1)).toDouble(), 2.5);
}

// The cache remembers just the last zoom. Of 5, 5, 6, 5 the second 5 is answered from it, while
// the return to 5 after 6 runs again, which makes three runs and not two.
TEST(PropertyHoldersTest, ZoomOnlyHolderRunsOncePerZoom) {
  auto node = std::make_shared<CountingNode>(ExprValue::number(4));
  DoubleProp prop(CompiledProperty{CompiledExpression(node), true, true}, 0);
  for (double z : {5.0, 5.0, 6.0, 5.0}) EXPECT_EQ(prop.eval(atZoom(z)), 4);
  EXPECT_EQ(node->runs, 3);
  // NaN is not equal to itself, so it never matches the remembered zoom and both calls run: 3 + 2
  // = 5.
  prop.eval(atZoom(NAN));
  prop.eval(atZoom(NAN));
  EXPECT_EQ(node->runs, 5);
}

TEST(PropertyHoldersTest, ScalarConversionsFallBackToTheDefault) {
  // Four ways to yield no usable number: a text that only looks like one, a "!" applied to a
  // number, null, and a division by zero. Each must give the default 9.
  for (const char* json : {R"("3")", R"(["!", 1])", "null", R"(["/", 1, 0])"}) {
    DoubleProp prop(compiledYielding(Json::parse(json)), 9);
    EXPECT_EQ(prop.eval(atZoom(0)), 9) << json;
  }
  EXPECT_EQ(DoubleProp(compiledYielding(Json::parse(R"(["get", "w"])")), 9)
                .eval(testing::featureContext(Json{{"w", 2}})),
            2);

  // A text holder is more lenient than a number holder: 3.0 turns into "3" without a fraction and
  // false into "false". Null and the failing "!" still give the default.
  EXPECT_EQ(StringProp(compiledYielding(3.0), u"d").eval(atZoom(0)), u"3");
  EXPECT_EQ(StringProp(compiledYielding(false), u"d").eval(atZoom(0)), u"false");
  EXPECT_EQ(StringProp(compiledYielding(nullptr), u"d").eval(atZoom(0)), u"d");
  EXPECT_EQ(StringProp(compiledYielding(Json::parse(R"(["!", 1])")), u"d").eval(atZoom(0)), u"d");

  // Nothing is read as truthy: the number 1 and the text "true" both give the default. The last
  // case sets a real false against a default of true, so that value and default can be told apart.
  EXPECT_TRUE(BoolProp(compiledYielding(1), true).eval(atZoom(0)));
  EXPECT_FALSE(BoolProp(compiledYielding("true"), false).eval(atZoom(0)));
  EXPECT_FALSE(BoolProp(compiledYielding(false), true).eval(atZoom(0)));

  const Color fallback{0, 0, 1, 1};
  EXPECT_EQ(ColorProp(compiledYielding("notacolor"), fallback).eval(atZoom(0)), fallback);
  // Three channels from 0 to 255 are scaled to 0..1 and the missing alpha becomes 1, so 255, 0, 0
  // reads as opaque red.
  EXPECT_EQ(ColorProp(compiledYielding(Json::parse(R"(["literal", [255, 0, 0]])")), fallback).eval(atZoom(0)),
            (Color{1, 0, 0, 1}));
  EXPECT_EQ(ColorProp(compiledYielding("#0f0"), fallback).eval(atZoom(0)), (Color{0, 1, 0, 1}));
}

TEST(PropertyHoldersTest, ListHolders) {
  const std::vector<double> fallback{7, 7};
  // The last argument is the required length. Three entries where two are asked for, or one text
  // among the numbers, discard the whole list; no part of it is kept.
  for (const char* json : {R"(["literal", [1, 2, 3]])", R"(["literal", [1, "2"]])"}) {
    NumListProp prop(compiledYielding(Json::parse(json)).expression, fallback, false, 2);
    EXPECT_EQ(prop.eval(atZoom(0)), fallback) << json;
  }
  NumListProp ok(compiledYielding(Json::parse(R"(["literal", [1, 2]])")).expression, fallback, false, 2);
  EXPECT_EQ(ok.eval(atZoom(0)), (std::vector<double>{1, 2}));

  auto constant = NumListProp::constant({1, 2});
  const auto* first = &constant.eval(atZoom(0));
  EXPECT_EQ(first, &constant.eval(atZoom(3)));  // returned without copying

  // The 1 is not turned into text here, unlike in a single text holder, and it costs the whole
  // list its value.
  StringListProp strings(compiledYielding(Json::parse(R"(["literal", ["a", 1]])")).expression, {u"x"}, false);
  EXPECT_EQ(strings.eval(atZoom(0)), std::vector<std::u16string>{u"x"});
}

TEST(PropertyHoldersTest, AnchorOffsetsParse) {
  auto parse = [](const char* json) { return AnchorOffsetsProp::parse(testing::evalJson(Json::parse(json))); };
  // The list alternates an anchor name with a pair of offsets. A numeric text is accepted as an
  // offset, so "2" reads as 2, which the plain number holder refuses.
  auto read = parse(R"(["literal", ["top", [0, 1], "bottom", [0, "2"]]])");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (std::vector<AnchorOffset>{{u"top", 0, 1}, {u"bottom", 0, 2}}));
  // Refused in turn: a name without its pair, an empty list, a pair with one number, an anchor
  // that is no text, and an offset that does not read as a number.
  for (const char* json : {R"(["literal", ["top", [0, 1], "left"]])", R"(["literal", []])",
                           R"(["literal", ["top", [0]]])", R"(["literal", [1, [0, 1]]])",
                           R"(["literal", ["top", [0, "x"]]])"}) {
    EXPECT_FALSE(parse(json)) << json;
  }
  // This holder takes no default, so a malformed list evaluates to nothing.
  AnchorOffsetsProp compiled(compiledYielding(Json::parse(R"(["literal", ["top", [0]]])")).expression, false);
  EXPECT_FALSE(compiled.eval(atZoom(0)));
}

}  // namespace
}  // namespace tilevane
