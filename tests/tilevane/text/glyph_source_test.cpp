/*
 * Checks how GlyphSource loads glyph ranges by font stack and range start, shares loads in flight
 * and remembers failures. ManualLoader holds each load open until the test answers it, so the
 * state can be examined before and after the answer. ensure returns a task to wait on while an
 * asked pair still loads, and no task once all of them are settled. An answer resumes the waiting
 * coroutines at once, so no event loop is run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "glyph_pbf_writer.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane {
namespace {

using ::testing::ElementsAre;
using glyph_testing::glyphBody;

// A loader whose answers the test hands out one by one, so every load stays
// in flight until the test settles it.
struct ManualLoader {
  struct Call {
    std::string fontStack;
    int start;
    SharedPromise<GlyphSource::Bytes> answer;
  };
  std::vector<std::shared_ptr<Call>> calls;

  GlyphSource::Load load() {
    // The arguments are taken by value so that they live in the coroutine's frame. The returned
    // function holds this, so the loader must outlive the source that uses it; the tests declare
    // it first.
    return [this](std::string fontStack, int start) -> QCoro::Task<GlyphSource::Bytes> {
      // Recorded before the wait, so calls lists the loads in the order they were asked for. The
      // shared pointer keeps a call at its address when the vector grows.
      auto call = std::make_shared<Call>(Call{fontStack, start, {}});
      calls.push_back(call);
      SharedFuture<GlyphSource::Bytes> answer = call->answer.future();
      co_return co_await answer;
    };
  }
};

// Code point 65 lies in 0-255, so this body only suits pairs that start at 0.
GlyphSource::Bytes oneGlyph() { return glyphBody({{{.id = 65, .width = 4, .height = 4, .advance = 6}}}); }

// Runs a task that must already be able to end.
void finish(std::optional<QCoro::Task<void>>& task, bool& done) {
  // Without a task there is nothing to wait for, and done stays as it was.
  if (!task) return;
  // The lambda captures nothing and takes the task as a parameter, so the coroutine's frame owns
  // it after finish returns. flag is a reference and must outlive the task, which may end much
  // later, inside a setValue or setError.
  [](QCoro::Task<void> t, bool& flag) -> QCoro::Task<void> {
    co_await std::move(t);
    flag = true;
  }(std::move(*task), done);
}

TEST(GlyphSource, RangeUrlsEncodeTheFontStackAsAUriComponentButKeepCommas) {
  // The end of a range is start + 255, so 512 gives 512-767. Text outside ASCII is escaped byte by
  // byte from its UTF-8 form.
  const struct {
    std::string stack;
    int start;
    std::string url;
  } cases[] = {
      {"A B,C", 512, "https://g.example/f/A%20B,C/512-767.pbf"},
      {"Open Sans Bold,Noto Sans", 256, "https://g.example/f/Open%20Sans%20Bold,Noto%20Sans/256-511.pbf"},
      {"a/b?c#d&e", 0, "https://g.example/f/a%2Fb%3Fc%23d%26e/0-255.pbf"},
      {"it's (x)!*~-_.", 0, "https://g.example/f/it's%20(x)!*~-_./0-255.pbf"},
      {"Vazir\xD9\x85", 0, "https://g.example/f/Vazir%D9%85/0-255.pbf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphSource::glyphRangeUrl("https://g.example/f/{fontstack}/{range}.pbf", c.stack, c.start), c.url);
  }
}

TEST(GlyphSource, EnsureLoadsEachPairOnceAndSharesOneSignalWhileItLoads) {
  ManualLoader loader;
  GlyphSource source(loader.load(), nullptr, "t");
  auto first = source.ensure({{"Sans", 0}});
  // The pair is already loading, so this call gets a task of its own but starts no second load.
  auto second = source.ensure({{"Sans", 0}});
  ASSERT_TRUE(first && second);
  ASSERT_EQ(loader.calls.size(), 1u);
  EXPECT_TRUE(source.isLoading("Sans", 0));
  EXPECT_EQ(source.rangeOf("Sans", 0), nullptr);
  EXPECT_FALSE(source.isLoading("Sans", 256));

  bool firstDone = false, secondDone = false;
  finish(first, firstDone);
  finish(second, secondDone);
  EXPECT_FALSE(firstDone);
  loader.calls[0]->answer.setValue(oneGlyph());
  EXPECT_TRUE(firstDone);
  EXPECT_TRUE(secondDone);
  EXPECT_FALSE(source.isLoading("Sans", 0));
  GlyphRangePtr range = source.rangeOf("Sans", 0);
  ASSERT_NE(range, nullptr);
  EXPECT_NE(range->glyph(U'A'), nullptr);
  // A settled pair leaves nothing to wait for.
  EXPECT_FALSE(source.ensure({{"Sans", 0}}).has_value());
  EXPECT_EQ(loader.calls.size(), 1u);
}

TEST(GlyphSource, AFailedRangeWarnsOnceAndIsNeverAskedForAgain) {
  ManualLoader loader;
  std::vector<std::string> warnings;
  GlyphSource source(loader.load(), [&](const std::string& m) { warnings.push_back(m); }, "t");
  auto pending = source.ensure({{"Bad", 256}, {"Broken", 0}, {"Good", 0}});
  ASSERT_EQ(loader.calls.size(), 3u);
  bool done = false;
  finish(pending, done);
  // The first pair fails in the load itself and the second in decoding, where byte 11 is a key
  // with wire type 3. Both have to end in the same kind of warning.
  loader.calls[0]->answer.setError(std::make_exception_ptr(std::runtime_error("HTTP 500 for x")));
  loader.calls[1]->answer.setValue(GlyphSource::Bytes{11});
  EXPECT_FALSE(done);  // "Good" still loads
  loader.calls[2]->answer.setValue(oneGlyph());
  EXPECT_TRUE(done);
  EXPECT_THAT(warnings,
              ElementsAre("glyphs \"Bad\" 256-511 unavailable, drawn with system fonts: HTTP 500 for x",
                          "glyphs \"Broken\" 0-255 unavailable, drawn with system fonts: unsupported wire type 3"));
  EXPECT_EQ(source.rangeOf("Bad", 256), nullptr);
  EXPECT_FALSE(source.isLoading("Bad", 256));
  // A failure counts as settled, so asking again gives neither a task nor a load.
  EXPECT_FALSE(source.ensure({{"Bad", 256}, {"Broken", 0}}).has_value());
  EXPECT_EQ(loader.calls.size(), 3u);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST(GlyphSource, DisposeWhileARangeLoadsDropsTheLateRange) {
  ManualLoader loader;
  GlyphSource source(loader.load(), nullptr, "t");
  auto pending = source.ensure({{"Sans", 0}, {"Sans", 256}});
  // Code point 300 lies in 256-511, the range of the second call.
  loader.calls[1]->answer.setValue(glyphBody({{{.id = 300, .width = 2, .height = 2, .advance = 3}}}));
  ASSERT_NE(source.rangeOf("Sans", 256), nullptr);
  // A weak pointer does not keep the range alive, so it shows whether the source has let go of its
  // own reference.
  std::weak_ptr<const GlyphRange> loaded = source.rangeOf("Sans", 256);

  source.dispose();
  EXPECT_TRUE(loaded.expired());  // the settled range's image is released
  // The load outlives dispose, and its answer must not put a range back.
  loader.calls[0]->answer.setValue(oneGlyph());
  EXPECT_EQ(source.rangeOf("Sans", 0), nullptr);
  EXPECT_FALSE(source.isLoading("Sans", 0));
  // A second call has to be harmless.
  source.dispose();
  // New pairs settle at once without a range and without a load.
  EXPECT_FALSE(source.ensure({{"Late", 0}}).has_value());
  EXPECT_EQ(source.rangeOf("Late", 0), nullptr);
  EXPECT_EQ(loader.calls.size(), 2u);
}

}  // namespace
}  // namespace tilevane
