// Evaluating constants, and zoom-only holders at the zoom they last saw,
// must not touch the heap: the renderer does it for every feature of every
// tile. The global allocation functions are replaced in this program only.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

#include "style_test_support.h"
#include "tilevane/style/property_holders.h"

namespace {
// Constant-initialised, so it is ready for allocations made by static initialisers. Relaxed
// counting is enough, as no other data depends on it.
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, but operator new must not, so a size of zero asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Both forms have to free what malloc gave; the library's own delete need not match it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tilevane {
namespace {

using testing::featureContext;

// Counts the allocations made by `fn` run many times.
template <typename Fn>
long allocationsDuring(Fn&& fn) {
  const long before = allocations.load();
  // Everything allocated in this span counts, so fn must do nothing but the evaluation under test.
  for (int i = 0; i < 1000; ++i) fn();
  return allocations.load() - before;
}

TEST(EvaluationAllocationTest, ConstantExpressionsAllocateNothing) {
  const char* constants[] = {
      R"(["+", 1, ["*", 2, 3]])",
      R"(["concat", "a", "b"])",
      R"(["rgba", 10, 20, 30, 0.5])",
      R"(["literal", [1, 2, 3]])",
      R"(["literal", {"a": "b"}])",
      R"(["upcase", "text"])",
      R"("#ff8800")",
  };
  const EvalContext context = featureContext(Json{{"name", "x"}}, 7);
  for (const char* json : constants) {
    SCOPED_TRACE(json);
    ExpressionParser parser;
    const CompiledExpression expression = parser.parse(Json::parse(json));
    // An expression that ended in an error could pass without doing the work meant here.
    ASSERT_FALSE(expression(context).isError());
    EXPECT_EQ(allocationsDuring([&] { (void)expression(context); }), 0);
  }
}

TEST(EvaluationAllocationTest, ZoomOnlyHoldersAtARepeatedZoomAllocateNothing) {
  ExpressionParser parser;
  const EvalContext atSix = featureContext(Json{{"name", "x"}}, 6);
  const EvalContext atNine = featureContext(Json{{"name", "x"}}, 9);

  ColorProp color(parser.parseForProperty(Json::parse(R"j(["case", [">", ["zoom"], 8], "red", "rgba(0,0,255,0.5)"])j")),
                  Color{});
  StringProp text(parser.parseForProperty(Json::parse(R"(["case", [">", ["zoom"], 8], "far", ["concat", "near", "by"]])")),
                  u"");
  DoubleProp width(parser.parseForProperty(Json::parse(R"(["*", ["zoom"], 2])")), 1);
  ASSERT_TRUE(color.zoomOnly() && text.zoomOnly() && width.zoomOnly());

  for (const EvalContext* context : {&atSix, &atNine}) {
    // The first evaluation at a new zoom may allocate while it stores its result, so it runs
    // before counting starts.
    const std::u16string first = text.eval(*context);
    color.eval(*context);
    width.eval(*context);
    EXPECT_EQ(allocationsDuring([&] {
                color.eval(*context);
                (void)text.eval(*context);
                width.eval(*context);
              }),
              0);
    EXPECT_EQ(text.eval(*context), first);
  }
  // The last zoom seen was 9, so this shows that the holder does not hand out the old text: 6 is
  // not above 8, which picks near and by joined.
  EXPECT_EQ(text.eval(atSix), u"nearby");
  EXPECT_EQ(width.eval(atNine), 18);
}

}  // namespace
}  // namespace tilevane
