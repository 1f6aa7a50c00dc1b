// Value kinds, conversions and the text forms of numbers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "style_test_support.h"
#include "tilevane/style/eval_context.h"
#include "tilevane/style/expression_parser.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/value_rules.h"

namespace tilevane {
namespace {

using testing::str;

// Exercises the expression value type and the functions that turn it into booleans, texts,
// numbers, colours and lists. Values are made by hand through the ExprValue factories and listOf,
// or by evalJson, which compiles and evaluates a literal expression. Conversions that can fail
// return an empty optional, so refusals are checked next to results. The last tests cover variable
// bindings in evaluation contexts.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

ExprValue listOf(std::initializer_list<ExprValue> items) { return ExprValue::list(ValueList(items)); }

TEST(ExprValueTest, IsTwoWordsAndCopiesShareLists) {
  // Fixes the size at 16 bytes, so a larger payload or an added field fails here.
  EXPECT_EQ(sizeof(ExprValue), 16u);
  ExprValue list = listOf({ExprValue::integer(1)});
  ExprValue copy = list;
  EXPECT_EQ(copy.identity(), list.identity());
  EXPECT_TRUE(copy == list);
  EXPECT_FALSE(listOf({ExprValue::integer(1)}) == list);  // lists compare by identity
}

TEST(ExprValueTest, IntegerAndDoubleFormsAreOneNumber) {
  EXPECT_TRUE(ExprValue::integer(3) == ExprValue::number(3.0));
  // Values that compare equal must have equal hashes, or a hashed container would miss one form
  // when the other was stored.
  EXPECT_EQ(ExprValue::integer(3).hash(), ExprValue::number(3.0).hash());
  // 0 and -0.0 are equal but differ in their bits, so hashing the raw double would separate them.
  EXPECT_EQ(ExprValue::integer(0).hash(), ExprValue::number(-0.0).hash());
  // Beyond 2^53 an integer equals its nearest double and must hash alike.
  const std::int64_t big = (std::int64_t{1} << 53) + 1;
  // 2^53 + 1 has no exact double and rounds to 2^53, so the integer equals a double of a slightly
  // different value.
  EXPECT_TRUE(ExprValue::integer(big) == ExprValue::number(static_cast<double>(big)));
  EXPECT_EQ(ExprValue::integer(big).hash(), ExprValue::number(static_cast<double>(big)).hash());
  // INT64_MAX rounds up to 2^63 as a double, which no longer fits 64 signed bits. A hash that cast
  // this double back to an integer would overflow.
  EXPECT_EQ(ExprValue::integer(INT64_MAX).hash(), ExprValue::number(9223372036854775808.0).hash());
  EXPECT_FALSE(ExprValue::number(kNaN) == ExprValue::number(kNaN));
  EXPECT_FALSE(ExprValue::integer(1) == ExprValue::textUtf8("1"));
  // A whole double becomes an integer key, so 2.0 and 2 select the same branch.
  EXPECT_TRUE(matchKey(ExprValue::number(2.0)).isInteger());
  EXPECT_TRUE(matchKey(ExprValue::number(1e300)).isDouble());  // beyond 64 bits stays a double
}

// Zero, NaN, null and the empty text are false. The texts "false" and "0" are true because they
// are not empty, and so are an empty list and a transparent colour.
TEST(ConversionsTest, ToBoolean) {
  EXPECT_FALSE(toBoolean(ExprValue::number(-0.0)));
  EXPECT_FALSE(toBoolean(ExprValue::number(kNaN)));
  EXPECT_FALSE(toBoolean(ExprValue()));
  EXPECT_FALSE(toBoolean(ExprValue::textUtf8("")));
  EXPECT_FALSE(toBoolean(ExprValue::integer(0)));
  EXPECT_TRUE(toBoolean(ExprValue::textUtf8("false")));
  EXPECT_TRUE(toBoolean(ExprValue::textUtf8("0")));
  EXPECT_TRUE(toBoolean(ExprValue::list({})));
  EXPECT_TRUE(toBoolean(ExprValue::color(Color{0, 0, 0, 0})));
  // An error counts as true, so the result does not reveal a failure; a caller that cares must ask
  // isError first.
  EXPECT_TRUE(toBoolean(ExprValue::error()));
}

TEST(ConversionsTest, NumberTextForms) {
  struct Case {
    double value;
    const char* text;
  };
  // The digits are the shortest that read back as the same double, hence the long form of 0.1 +
  // 0.2. Plain notation runs from 1e-6 to below 1e21; outside that range an exponent is used, with
  // a sign in both directions. Negative zero loses its sign.
  const Case cases[] = {
      {3.0, "3"},          {-0.0, "0"},          {0.1 + 0.2, "0.30000000000000004"},
      {1e-7, "1e-7"},      {1.5e-7, "1.5e-7"},   {0.000001, "0.000001"},
      {-2.5, "-2.5"},      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},     {1.5e300, "1.5e+300"}, {123456789.125, "123456789.125"},
      {kNaN, "NaN"},       {kInf, "Infinity"},   {-kInf, "-Infinity"},
      {5e-324, "5e-324"},  {-12, "-12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
    EXPECT_EQ(str(toStringValue(ExprValue::number(c.value))), c.text) << c.text;
  }
  // The lowest 64-bit integer is written as a subtraction because its positive part does not fit
  // the type. Integers print all their digits; the shortest double form would end in 6000.
  EXPECT_EQ(str(toStringValue(ExprValue::integer(-9223372036854775807LL - 1))), "-9223372036854775808");
  EXPECT_EQ(formatNumberWithFraction(1), "1.0");
  EXPECT_EQ(formatNumberWithFraction(0), "0.0");
  EXPECT_EQ(formatNumberWithFraction(0.5), "0.5");
}

TEST(ConversionsTest, ToStringValueOfOtherKinds) {
  EXPECT_EQ(str(toStringValue(ExprValue())), "");
  EXPECT_EQ(str(toStringValue(ExprValue::boolean(true))), "true");
  // An error turns into a fixed text instead of failing.
  EXPECT_EQ(str(toStringValue(ExprValue::error())), "evalError");
  ExprValue nested = listOf({ExprValue::textUtf8("a"), ExprValue::integer(1), ExprValue(),
                             listOf({ExprValue::boolean(true)})});
  // Null is written as null inside a list, although on its own it gives an empty text.
  EXPECT_EQ(str(toStringValue(nested)), R"(["a",1,null,[true]])");
  MapBuilder map;
  map.set(u"k", listOf({ExprValue::number(1.5)}));
  EXPECT_EQ(str(toStringValue(map.build())), R"({"k":[1.5]})");
  // Control characters are escaped, but NaN is written bare, so the result is not always valid
  // JSON.
  EXPECT_EQ(str(toStringValue(listOf({ExprValue::textUtf8("q\"\\\n\x01"), ExprValue::number(kNaN)}))),
            R"(["q\"\\\n\u0001",NaN])");
  // Colours inside JSON are quoted texts.
  EXPECT_EQ(str(jsonText(listOf({ExprValue::color(Color{1, 0, 0, 1})}))), R"j(["rgba(255,0,0,1.0)"])j");
}

TEST(ConversionsTest, ColourTextUsesAlphaWithFraction) {
  auto half = toColor(testing::evalJson(Json::parse(R"(["literal", [255, 0, 0, 0.5]])")));
  ASSERT_TRUE(half);
  // Alpha is rounded to a 255th: 0.5 * 255 = 127.5 becomes 128, and 128 / 255 prints as
  // 0.5019607843137255.
  EXPECT_EQ(half->a, 128.0 / 255);
  EXPECT_EQ(str(colorText(*half)), "rgba(255,0,0,0.5019607843137255)");
  EXPECT_EQ(str(colorText(Color{1, 0, 0, 1})), "rgba(255,0,0,1.0)");
  EXPECT_EQ(str(colorText(Color{0, 0, 0, 0})), "rgba(0,0,0,0.0)");
}

// A list needs three or four numbers, with channels from 0 to 255 and alpha from 0 to 1. Anything
// outside is refused rather than clamped, and number texts such as "255" are not converted.
TEST(ConversionsTest, ToColorFromLists) {
  auto color = [](const char* json) { return toColor(testing::evalJson(Json::parse(json))); };
  EXPECT_FALSE(color(R"(["literal", [256, 0, 0]])"));
  EXPECT_FALSE(color(R"(["literal", [255, 0, 0, 1.5]])"));
  EXPECT_FALSE(color(R"(["literal", [1, 2]])"));
  EXPECT_FALSE(color(R"(["literal", ["255", 0, 0]])"));
  EXPECT_FALSE(color(R"(["literal", [-1, 0, 0]])"));
  EXPECT_FALSE(color(R"(["literal", [1, 2, 3, 0.5, 1]])"));
  auto rounded = color(R"(["literal", [127.5, 0, 0]])");
  ASSERT_TRUE(rounded);
  // Channels are rounded as well, 127.5 to 128, and a missing alpha means opaque.
  EXPECT_EQ(rounded->r, 128.0 / 255);
  EXPECT_EQ(rounded->a, 1.0);
}

TEST(ConversionsTest, ToNumberAndAsNumber) {
  EXPECT_EQ(toNumber(ExprValue::textUtf8(" 12.5 ")), 12.5);
  EXPECT_FALSE(toNumber(ExprValue::textUtf8("abc")));
  EXPECT_EQ(toNumber(ExprValue::boolean(true)), 1.0);
  // An infinite number is refused, yet the text "Infinity" is accepted and gives the same
  // infinity.
  EXPECT_FALSE(toNumber(ExprValue::number(kInf)));
  EXPECT_EQ(toNumber(ExprValue::textUtf8("Infinity")), kInf);
  EXPECT_TRUE(std::isnan(*toNumber(ExprValue::textUtf8("NaN"))));
  // asNumber checks the kind without converting, so the text "3" is refused where toNumber would
  // parse it.
  EXPECT_FALSE(asNumber(ExprValue::textUtf8("3")));
  EXPECT_FALSE(toNumber(ExprValue()));
}

TEST(NumberTextTest, ParsesTheAcceptedGrammarOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Values out of range are not errors: 1e999 becomes infinity and 1e-999 becomes 0. "Infinity"
  // must be spelt with its capital, and digits outside ASCII are refused.
  const Case cases[] = {
      {"1", 1},         {"-1.5", -1.5},    {"+2", 2},        {".5", 0.5},        {"5.", 5},
      {"1e3", 1000},    {"1E-2", 0.01},    {"\t 7 \n", 7},   {"-Infinity", -kInf}, {"1e999", kInf},
      {"-1e999", -kInf}, {"1e-999", 0},    {"", std::nullopt}, {" ", std::nullopt}, {"0x10", std::nullopt},
      {"1e", std::nullopt}, {".", std::nullopt}, {"1 2", std::nullopt}, {"infinity", std::nullopt},
      {"١", std::nullopt}, {"1_000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(std::string_view(c.text)), c.value) << c.text;
  EXPECT_EQ(parseNumber(std::u16string_view(u"\u00a0" u"3\u3000")), 3.0);  // Unicode spaces are trimmed
}

TEST(ConversionsTest, NumberAndStringLists) {
  auto list = [](const char* json) { return testing::evalJson(Json::parse(json)); };
  // The second argument is the required length; without it any length passes, including zero. A
  // single entry of the wrong kind refuses the whole list.
  EXPECT_FALSE(asNumberList(list(R"(["literal", [1, 2]])"), 3));
  EXPECT_EQ(asNumberList(list(R"(["literal", []])")), std::vector<double>{});
  EXPECT_FALSE(asNumberList(list(R"(["literal", [1, "2"]])")));
  EXPECT_EQ(asNumberList(list(R"(["literal", [1, 2.5]])"), 2), (std::vector<double>{1, 2.5}));
  EXPECT_EQ(asStringList(list(R"(["literal", ["a", "b"]])")), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_FALSE(asStringList(list(R"(["literal", ["a", 1]])")));
}

TEST(EvalContextTest, WithVarsKeepsKindAndOuterBindings) {
  auto geometry = std::make_shared<FeatureGeometry>();
  FeatureEvalContext base(4, emptyMap(), u"Polygon", ExprValue::integer(7), geometry, 0.25);
  EvalContext outer = base.withVars({{u"a", ExprValue::integer(1)}, {u"b", ExprValue::integer(2)}});
  EvalContext inner = outer.withVars({{u"b", ExprValue::integer(3)}});
  // The inner context binds only "b" and finds "a" through the outer one.
  EXPECT_EQ(*inner.var(u"a"), ExprValue::integer(1));
  EXPECT_EQ(*inner.var(u"b"), ExprValue::integer(3));
  EXPECT_EQ(*outer.var(u"b"), ExprValue::integer(2));  // the outer context is unchanged
  // withVars is called through the plain EvalContext type the second time, yet geometry, density
  // and zoom of the feature context must survive.
  EXPECT_TRUE(inner.isFeatureContext());
  EXPECT_EQ(inner.geometry(), geometry.get());
  EXPECT_EQ(inner.heatmapDensity(), 0.25);
  EXPECT_EQ(inner.zoom(), 4);
  EXPECT_EQ(base.var(u"a"), nullptr);
}

// A var reads the innermost let that binds its name; a name no let binds
// falls back on the caller's withVars bindings.
TEST(EvalContextTest, CompiledVarsReadLetsBeforeCallerBindings) {
  ExpressionParser parser;
  auto expression = parser.parse(Json::parse(R"(["let", "a", 1, ["+", ["var", "a"], ["var", "b"]]])"));
  const EvalContext base(0, emptyMap(), u"Point", ExprValue());
  // The let's own "a" of 1 wins over the caller's 100, and "b" comes from the caller: 1 + 2 = 3,
  // not 102.
  EXPECT_EQ(expression(base.withVars({{u"a", ExprValue::integer(100)}, {u"b", ExprValue::integer(2)}})),
            ExprValue::number(3));
  // Without the caller's bindings nothing defines "b", and the error carries through the addition.
  EXPECT_TRUE(expression(base).isError());
}

}  // namespace
}  // namespace tilevane
