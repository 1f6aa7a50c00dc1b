#pragma once
// A glyph source for label tests whose ranges answer at once, fail, or stay
// loading until the test settles them; glyphs are made by the range writer
// of the glyph tests, with bitmaps of distinct bytes.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/tilevane/text/glyph_pbf_writer.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/text/glyph_source.h"

namespace tilevane::labels::testing {

// Test Sans at a 24-pixel em: capitals 12 wide with a 14-pixel advance,
// space 6 without bitmap, and a few letters of range 256.
inline std::vector<glyph_testing::GlyphFields> testSansGlyphs(int start) {
  std::vector<glyph_testing::GlyphFields> glyphs;
  if (start == 0) {
    glyphs.push_back({.id = u' ', .advance = 6, .withBitmap = false});
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
      glyphs.push_back({.id = c, .width = 12, .height = 17, .advance = 14, .left = 1, .top = -4});
    }
    glyphs.push_back({.id = u'i', .width = 3, .height = 17, .advance = 5, .left = 1, .top = -4});
  } else if (start == 256) {
    glyphs.push_back({.id = 0x100, .width = 12, .height = 20, .advance = 14, .left = 1, .top = -1});
    glyphs.push_back({.id = 0x101, .width = 10, .height = 14, .advance = 12, .left = 1, .top = -7});
  }
  return glyphs;
}

class GlyphRanges {
 public:
  // Ranges in `failing` fail, those in `waiting` load until settle(); the
  // others answer at once with testSansGlyphs.
  explicit GlyphRanges(std::set<int> waiting = {}, std::set<int> failing = {})
      : waiting_(std::move(waiting)), failing_(std::move(failing)), source_(load(), nullptr, "test/{fontstack}/{range}") {}

  GlyphSource& source() { return source_; }
  // Asks for the ranges of `stack`, as the style's prefetch would.
  void request(const std::string& stack, const std::vector<int>& starts) {
    std::vector<GlyphSource::Range> ranges;
    for (int start : starts) ranges.emplace_back(stack, start);
    (void)source_.ensure(ranges);
  }
  void settle(int start) {
    for (auto& [key, promise] : promises_) {
      if (key == start) promise.setValue(body(start));
    }
  }

  static GlyphSource::Bytes body(int start) {
    return glyph_testing::glyphBody({testSansGlyphs(start)});
  }

 private:
  GlyphSource::Load load() {
    return [this](std::string, int start) -> QCoro::Task<GlyphSource::Bytes> {
      if (failing_.contains(start)) throw std::runtime_error("HTTP 404");
      if (!waiting_.contains(start)) co_return body(start);
      promises_.emplace_back(start, SharedPromise<GlyphSource::Bytes>());
      SharedFuture<GlyphSource::Bytes> answer = promises_.back().second.future();
      co_return co_await answer;
    };
  }

  std::set<int> waiting_;
  std::set<int> failing_;
  std::vector<std::pair<int, SharedPromise<GlyphSource::Bytes>>> promises_;
  GlyphSource source_;
};

}  // namespace tilevane::labels::testing
