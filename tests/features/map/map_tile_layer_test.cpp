#include "features/map/presentation/map_tile_layer.h"

#include <gtest/gtest.h>

#include "features/map/presentation/map_view.h"
#include "map_test_support.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

// Every tile loads at once as a 256 px image (256 KiB decoded).
class InstantTiles final : public MapTileLayer {
 public:
  int maxNativeZoom() const override { return 19; }
  int loads = 0;

 protected:
  QCoro::Task<QImage> load(MapTileId, std::shared_ptr<MapCancel>) override {
    ++loads;
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::gray);
    co_return image;
  }
};

std::vector<MapTileId> row(int y, int count) {
  std::vector<MapTileId> ids;
  for (int x = 0; x < count; ++x) ids.push_back({10, x, y});
  return ids;
}

void settle(MapTileLayer& layer) {
  testing::processEventsUntil([&] { return layer.pendingCount() == 0; });
}

TEST(MapTileLayerMemory, KeepsTheWantedTilesAndAtMostTheBudgetBeyondThem) {
  map_testing::guiApp();
  constexpr std::int64_t kTileBytes = 256 * 256 * 4;
  InstantTiles layer;
  // More wanted tiles than the budget holds (a very large window): all stay.
  const auto wide = row(0, 100);
  layer.want(wide);
  settle(layer);
  EXPECT_EQ(layer.keptCount(), 100u);
  EXPECT_EQ(layer.keptBytes(), 100 * kTileBytes);
  for (const auto& id : wide) EXPECT_NE(layer.image(id), nullptr);

  // The view moves on: the new tiles are kept, the old ones only within the
  // budget, the most recently drawn first.
  const MapTileId recent = wide[7];
  ASSERT_NE(layer.image(recent), nullptr);
  const auto next = row(1, 10);
  layer.want(next);
  settle(layer);
  EXPECT_LE(layer.keptBytes(), MapTileLayer::kKeptBytes);
  EXPECT_EQ(layer.keptBytes(), std::int64_t(layer.keptCount()) * kTileBytes);
  for (const auto& id : next) EXPECT_NE(layer.image(id), nullptr);
  EXPECT_NE(layer.image(recent), nullptr);
  EXPECT_EQ(layer.image(wide[0]), nullptr);

  layer.release();
  EXPECT_EQ(layer.keptCount(), 0u);
  EXPECT_EQ(layer.keptBytes(), 0);
  EXPECT_EQ(layer.pendingCount(), 0u);
}

TEST(MapTileLayerMemory, AHiddenMapHoldsNoTilesAndLoadsThemAgainWhenShown) {
  map_testing::guiApp();
  InstantTiles layer;
  MapView view;
  view.setSize(QSizeF(600, 400));
  view.setTileLayer(&layer);
  view.move(35.7, 51.4, 10);
  settle(layer);
  ASSERT_FALSE(view.visibleTileIds().empty());
  for (const auto& id : view.visibleTileIds()) EXPECT_TRUE(layer.isSettled(id));

  view.setVisible(false);
  EXPECT_EQ(layer.keptCount(), 0u);
  const int loads = layer.loads;
  view.move(35.8, 51.4, 10);  // moving while hidden loads nothing
  settle(layer);
  EXPECT_EQ(layer.loads, loads);

  view.setVisible(true);
  settle(layer);
  EXPECT_EQ(layer.keptCount(), view.visibleTileIds().size()) << "only what is shown now";
  for (const auto& id : view.visibleTileIds()) EXPECT_NE(layer.image(id), nullptr);
}

}  // namespace
}  // namespace orvanta
