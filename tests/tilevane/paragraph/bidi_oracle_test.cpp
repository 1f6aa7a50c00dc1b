// ICU's bidirectional algorithm as the reference: the direction of every
// line of a generated corpus, and for every right-to-left line the order in
// which its clusters show once isolated and laid out in a left-to-right
// paragraph, against the order ICU gives the line as a right-to-left
// paragraph.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include "paragraph_test_support.h"
#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/grapheme_clusters.h"
#include "tilevane/paragraph/paragraph_layout.h"

namespace tilevane::labels {
namespace {

using testing::utf8;
using testing::ParagraphTest;

// The label strings of the issue and words of every kind the labels meet.
const std::vector<std::u16string> kIssueStrings = {
    u"خیابان ولی‌عصر", u"خیابان ۱۵ خرداد", u"7 تیر", u"بلوار کشاورز (غربی)", u"سی‌وسه‌پل", u"مكة المكرمة",
    u"برج آزادی Azadi Tower",
};

std::vector<std::u16string> corpus() {
  const std::vector<std::u16string> tokens = {
      u"خیابان", u"ولی‌عصر", u"میدان", u"آزادی", u"سی‌وسه‌پل", u"مكة", u"المكرمة", u"القاهرة", u"بِسْمِ",
      u"Tower",  u"Main",    u"St.",   u"12",    u"۱۵",        u"٣٤",  u"(",       u")",       u"-",      u"،",
      u"؟",      u"؛",       u".",     u":",     u"/",         u"%",   u"ـ",       u"«",       u"»",      u"2024",
  };
  std::vector<std::u16string> lines = kIssueStrings;
  std::mt19937 random(20240611);
  for (int i = 0; i < 400; ++i) {
    const int count = 1 + static_cast<int>(random() % 5);
    std::u16string line;
    for (int t = 0; t < count; ++t) {
      if (t > 0 && random() % 4 != 0) line.push_back(u' ');
      line += tokens[random() % tokens.size()];
    }
    lines.push_back(line);
  }
  return lines;
}

// The first character ICU counts as strong, or 0.
char32_t firstStrong(const std::u16string& line) {
  for (const char32_t c : codePointsOf(line)) {
    const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
    if (d == U_LEFT_TO_RIGHT || d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return c;
  }
  return 0;
}

TEST(BidiOracle, DirectionIsIcusBaseDirectionButForListedDepartures) {
  // Arabic question mark and semicolon are strong right-to-left characters
  // to the bidirectional algorithm but no letters: a line that begins with
  // them is decided by its first letter here.
  const std::u32string departures = {U'\u061F', U'\u061B'};
  int checked = 0;
  for (const std::u16string& line : corpus()) {
    if (departures.find(firstStrong(line)) != std::u32string::npos) continue;
    const UBiDiDirection icu = ubidi_getBaseDirection(reinterpret_cast<const UChar*>(line.data()),
                                                      static_cast<int32_t>(line.size()));
    EXPECT_EQ(readsRightToLeft(line), icu == UBIDI_RTL) << utf8(line);
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

// Cluster indices in the order they show from left to right, blank clusters
// left out.
std::vector<int> icuVisualClusters(const std::u16string& line, const std::vector<GraphemeCluster>& clusters) {
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_open();
  ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.data()), static_cast<int32_t>(line.size()), UBIDI_RTL,
                nullptr, &status);
  std::vector<int32_t> map(line.size());
  ubidi_getVisualMap(bidi, map.data(), &status);
  ubidi_close(bidi);
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<int> order;
  for (const int32_t logical : map) {
    const auto at = std::find_if(clusters.begin(), clusters.end(),
                                 [&](const GraphemeCluster& c) { return logical >= c.start && logical < c.end; });
    if (at == clusters.end() || isBlankCluster(line, *at)) continue;
    const int index = static_cast<int>(at - clusters.begin());
    if (std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
  }
  return order;
}

class BidiLayoutOracle : public ParagraphTest {};

TEST_F(BidiLayoutOracle, IsolatedRightToLeftLinesShowInIcusVisualOrder) {
  int checked = 0;
  for (const std::u16string& line : corpus()) {
    if (!readsRightToLeft(line)) continue;
    const bool isolated = needsIsolate(line);
    const std::u16string text = isolateRightToLeft({line}, {true});
    const int shift = isolated ? 1 : 0;
    const std::vector<GraphemeCluster> clusters = graphemeClusters(line);
    std::vector<std::pair<int, int>> ranges;
    for (const GraphemeCluster& c : clusters) ranges.emplace_back(c.start + shift, c.end + shift);
    const ParagraphLayout layout(text, testing::fixedStyle(), TextAlign::left, ParagraphLayout::kUnlimited, 1);
    const std::vector<std::vector<QRectF>> boxes = layout.boxesForRanges(ranges);
    std::vector<std::pair<double, int>> shown;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
      if (isBlankCluster(line, clusters[i]) || boxes[i].empty()) continue;
      double left = boxes[i].front().left(), right = boxes[i].front().right();
      for (const QRectF& b : boxes[i]) {
        left = std::min(left, b.left());
        right = std::max(right, b.right());
      }
      shown.emplace_back((left + right) / 2, static_cast<int>(i));
    }
    std::stable_sort(shown.begin(), shown.end());
    std::vector<int> order;
    for (const auto& [x, index] : shown) order.push_back(index);
    EXPECT_EQ(order, icuVisualClusters(line, clusters)) << utf8(line);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace tilevane::labels
