#include <gtest/gtest.h>

#include "tilevane/label/glyph_atlas.h"
#include "tilevane/render/canvas/paint.h"

namespace tilevane::labels {
namespace {

AtlasKey key(int code) { return AtlasKey(u"", static_cast<std::uint64_t>(code)); }

GlyphAtlas::Draw fill(QColor colour) {
  return [colour](Canvas& canvas) {
    Paint paint;
    paint.color = Color{colour.redF(), colour.greenF(), colour.blueF(), 1};
    canvas.drawRect(QRectF(0, 0, 4, 4), paint);
  };
}

TEST(GlyphAtlas, CellsUpTo1022PixelsFitAPage) {
  GlyphAtlas atlas;
  atlas.beginFrame();
  EXPECT_FALSE(atlas.reserve(key(1), 1023, 10, nullptr));
  EXPECT_FALSE(atlas.reserve(key(2), 10, 1023, nullptr));
  const auto cell = atlas.reserve(key(3), 1022, 1022, nullptr);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->rect, QRect(1, 1, 1022, 1022));
  EXPECT_EQ(atlas.reserve(key(3), 5, 5, nullptr), cell);  // the key's existing cell
}

TEST(GlyphAtlas, ShelvesFillAPageBeforeTheNextIsOpened) {
  GlyphAtlas atlas;
  atlas.beginFrame();
  const auto a = atlas.reserve(key(1), 600, 100, nullptr);
  const auto b = atlas.reserve(key(2), 600, 50, nullptr);  // does not fit beside a: a new shelf
  EXPECT_EQ(a->rect.topLeft(), QPoint(1, 1));
  EXPECT_EQ(b->page, 0);
  EXPECT_EQ(b->rect.topLeft(), QPoint(1, 103));
  const auto c = atlas.reserve(key(3), 10, 950, nullptr);  // no room below: page 1
  EXPECT_EQ(c->page, 1);
  EXPECT_EQ(atlas.pageCount(), 2);
}

TEST(GlyphAtlas, FlushDrawsPendingCellsAndKeepsOldContent) {
  GlyphAtlas atlas;
  atlas.beginFrame();
  const auto red = atlas.reserve(key(1), 4, 4, fill(Qt::red));
  atlas.reserve(key(2), 1000, 298, nullptr);  // the page's content ends 300 pixels down
  atlas.flush();
  const QImage& first = atlas.pageImage(0);
  EXPECT_EQ(first.size(), QSize(1024, 300));
  EXPECT_EQ(first.pixelColor(red->rect.topLeft()), QColor(Qt::red));
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);  // the border stays clear

  const auto blue = atlas.reserve(key(3), 4, 4, fill(Qt::blue));
  atlas.reserve(key(4), 1000, 100, nullptr);
  atlas.flush();
  const QImage& second = atlas.pageImage(0);
  EXPECT_GT(second.height(), 300);
  EXPECT_EQ(second.pixelColor(red->rect.topLeft()), QColor(Qt::red));
  EXPECT_EQ(second.pixelColor(blue->rect.topLeft()), QColor(Qt::blue));

  // A cell on the last shelf: the page keeps its height and its pixels,
  // while a copy of it held from before (a frame's sprites) stays as it was.
  const QImage held = atlas.pageImage(0);
  const auto green = atlas.reserve(key(5), 4, 4, fill(Qt::green));
  atlas.flush();
  const QImage& third = atlas.pageImage(0);
  EXPECT_EQ(third.height(), held.height());
  EXPECT_EQ(third.pixelColor(green->rect.topLeft()), QColor(Qt::green));
  EXPECT_EQ(qAlpha(held.pixel(green->rect.topLeft())), 0);
  QImage expected = held.copy();
  for (int y = green->rect.top(); y <= green->rect.bottom(); ++y) {
    for (int x = green->rect.left(); x <= green->rect.right(); ++x) expected.setPixel(x, y, third.pixel(x, y));
  }
  EXPECT_EQ(third, expected) << "only the new cell changed";
}

TEST(GlyphAtlas, FullAtlasEvictsTheLeastRecentlyUsedPageOfAnEarlierFrame) {
  GlyphAtlas atlas;
  atlas.beginFrame();
  for (int page = 0; page < GlyphAtlas::kMaxPages; ++page) ASSERT_EQ(atlas.reserve(key(page), 1022, 1022, nullptr)->page, page);
  EXPECT_FALSE(atlas.reserve(key(100), 10, 10, nullptr));  // every page used this frame
  const auto generation = atlas.generation();

  atlas.beginFrame();
  atlas.lookup(key(0));  // page 0 used in this frame; pages 1..5 last used one frame ago
  const auto placed = atlas.reserve(key(100), 10, 10, nullptr);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->page, 1);  // the lowest index among the equally old
  EXPECT_GT(atlas.generation(), generation);
  EXPECT_FALSE(atlas.lookup(key(1)));  // evicted with its page
  EXPECT_TRUE(atlas.lookup(key(2)));

  atlas.clear();
  EXPECT_EQ(atlas.pageCount(), 0);
  EXPECT_EQ(atlas.reserve(key(7), 3, 3, nullptr)->page, 0);
}

TEST(GlyphAtlas, KeysAreTheirNameAndNumberTogether) {
  GlyphAtlas atlas;
  const auto sans = atlas.reserve(AtlasKey(u"Sans", 65), 4, 4, nullptr);
  const auto serif = atlas.reserve(AtlasKey(u"Serif", 65), 4, 4, nullptr);
  ASSERT_TRUE(sans && serif);
  EXPECT_NE(sans, serif);
  EXPECT_EQ(atlas.lookup(AtlasKey(u"Sans", 65)), sans);
  EXPECT_FALSE(atlas.lookup(AtlasKey(u"Sans", 66)));
}

}  // namespace
}  // namespace tilevane::labels
