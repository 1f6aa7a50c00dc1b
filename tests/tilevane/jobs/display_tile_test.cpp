// Display tiles: what their images and labels make of their state, fades,
// retries and disposal.
#include "tilevane/jobs/display_tile.h"

#include <gtest/gtest.h>

#include "core/time/virtual_time.h"

namespace tilevane {
namespace {

using namespace std::chrono_literals;

// The colours used are opaque, so premultiplication leaves them unchanged and a pixel can be
// compared with the colour it was filled with.
QImage imageOf(QRgb colour) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

// One virtual clock fills both time arguments of the tile, so advancing it moves fades and retry
// timers together.
struct TileHarness {
  std::shared_ptr<orvanta::VirtualTime> time = std::make_shared<orvanta::VirtualTime>();
  DisplayTile tile{TileKey(5, 10, 12), time, time};
};

TEST(DisplayTile, ImagesAndLabelsDecideTheState) {
  // The image is looked at first: a final one makes the tile ready even while labels are pending,
  // a provisional one keeps it loading. Without an image, pending labels mean loading and no
  // pending labels mean empty.
  struct Case {
    bool image, provisional, symbolsPending;
    TileState expected;
  } cases[] = {
      {true, true, false, TileState::loading},  {true, false, false, TileState::ready},
      {false, false, true, TileState::loading}, {false, false, false, TileState::empty},
      {true, false, true, TileState::ready},
  };
  for (const auto& c : cases) {
    TileHarness h;
    h.tile.setImage(false, c.image ? imageOf(0xff0000ff) : QImage(), QImage(), c.provisional, c.symbolsPending);
    EXPECT_EQ(h.tile.state(), c.expected) << c.image << c.provisional << c.symbolsPending;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(toString(h.tile.state()).rfind("_TileState.", 0), 0u);
  }
  TileHarness h;
  h.tile.setImage(false, QImage(), QImage(), false, true);
  h.tile.setSymbols(nullptr, std::make_shared<LabelIds>(LabelIds{4, 5}), false);
  EXPECT_EQ(h.tile.state(), TileState::ready) << "labels without an image";
  EXPECT_FALSE(h.tile.symbolsPending());
  TileHarness empty;
  empty.tile.setImage(false, QImage(), QImage(), false, true);
  // Labels that arrive as null still end the wait. The tile then has neither image nor labels, and
  // its ids read back as the shared empty list instead of null.
  empty.tile.setSymbols(nullptr, nullptr, false);
  EXPECT_EQ(empty.tile.state(), TileState::empty);
  EXPECT_EQ(empty.tile.labelIds(), emptyLabelIds());
}

TEST(DisplayTile, AFadeKeepsTheOldImageAndRunsFor150Ms) {
  TileHarness h;
  h.tile.setImage(true, imageOf(0xff00ff00), QImage(), false, false);
  EXPECT_TRUE(h.tile.fadeFromImage().isNull()) << "nothing to fade from";
  EXPECT_EQ(h.tile.fadeProgress(h.time->now()), 0);
  h.time->advance(75ms);
  // 75 ms of 150 ms.
  EXPECT_DOUBLE_EQ(h.tile.fadeProgress(h.time->now()), 0.5);
  h.tile.setImage(true, imageOf(0xffff0000), imageOf(0xff0000ff), false, false);
  // Halfway through the first fade, the new one starts from the green image itself and not from a
  // blend.
  EXPECT_EQ(h.tile.fadeFromImage().pixel(0, 0), 0xff00ff00u);
  EXPECT_EQ(h.tile.fadeProgress(h.time->now()), 0) << "a new fade starts";
  h.tile.setImage(true, imageOf(0xff000000), QImage(), true, false);
  EXPECT_TRUE(h.tile.fadeFromImage().isNull()) << "a provisional image does not fade";
  EXPECT_TRUE(h.tile.fadeFromOverImage().isNull());
  h.time->advance(150ms);
  EXPECT_EQ(h.tile.fadeProgress(h.time->now()), 1) << "the provisional image left the fade start alone";
  h.tile.setImage(false, imageOf(0xff000000), QImage(), false, false);
  // A change without a fade clears the start time, and a missing start counts as a finished fade.
  EXPECT_FALSE(h.tile.fadeStart().has_value());
  EXPECT_EQ(fadeProgressOf(std::nullopt, h.time->now()), 1);
}

TEST(DisplayTile, ARetryReplacesTheLastAndDisposalCancelsEverything) {
  TileHarness h;
  int first = 0, second = 0;
  // Both retries are due at the same moment, so only replacement explains why the first does not
  // run.
  h.tile.scheduleRetry(16s, [&] { ++first; });
  h.tile.scheduleRetry(16s, [&] { ++second; });
  h.time->advance(16s);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Left pending on purpose: it would be due 16 s later, within the 20 s that pass after the
  // disposal.
  h.tile.scheduleRetry(16s, [&] { ++second; });
  h.tile.setImage(false, imageOf(0xff00ff00), QImage(), false, true);
  h.tile.setSymbols(nullptr, std::make_shared<LabelIds>(LabelIds{1}), false);
  // Image, labels and heatmap are all filled in first, so the checks below show that disposal
  // drops each of them.
  h.tile.heatmap = HeatmapList{};
  h.tile.dispose();
  h.time->advance(20s);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(h.tile.token()->isCancelled());
  EXPECT_FALSE(h.tile.hasImage());
  EXPECT_FALSE(h.tile.hasLabels());
  EXPECT_FALSE(h.tile.heatmap.has_value());
}

}  // namespace
}  // namespace tilevane
