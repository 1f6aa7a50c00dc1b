// Heatmap density: cells, classes, culling, masks, colouring, the two
// accumulation methods against each other and the caps that keep absurd
// radii and windows from exhausting memory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tilevane/render/heatmap/heatmap_density.h"

using namespace tilevane;

namespace {

// Entry i is white at alpha i / 255: a pixel's alpha is its ramp index.
std::vector<std::uint32_t> indexRamp() {
  std::vector<std::uint32_t> ramp(256);
  for (std::uint32_t i = 0; i < 256; ++i) ramp[i] = i | i << 8 | i << 16 | i << 24;
  return ramp;
}

std::shared_ptr<const std::vector<float>> floats(std::vector<float> v) {
  return std::make_shared<const std::vector<float>>(std::move(v));
}

HeatmapTileInput pointTile(std::vector<float> positions, double radius = 10, double weight = 1) {
  HeatmapTileInput t;
  t.positions = floats(std::move(positions));
  t.radius = radius;
  t.weight = weight;
  return t;
}

HeatmapJob jobOf(std::vector<HeatmapTileInput> tiles, double width = 100, double height = 100) {
  HeatmapJob job;
  job.width = width;
  job.height = height;
  job.ramp = indexRamp();
  job.tiles = std::move(tiles);
  return job;
}

int alphaAt(const HeatmapResult& r, int x, int y) {
  return static_cast<unsigned char>(r.pixels[(static_cast<qsizetype>(y) * r.width + x) * 4 + 3]);
}

}  // namespace

TEST(HeatmapDensity, PackRgbaPremultipliesIntoRgbaMemoryOrder) {
  const std::uint32_t red = HeatmapGrid::packRgba(1, 0, 0, 0.5);
  EXPECT_EQ(red, 128u | 128u << 24);
  EXPECT_EQ(HeatmapGrid::packRgba(2, -1, 0.5, 1), 255u | 0u << 8 | 128u << 16 | 255u << 24);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(HeatmapGrid::packRgba(nan, 1, 1, nan), 0u);
  EXPECT_EQ(HeatmapGrid::packRgba(nan, 1, 1, 1), 0xffffff00u);
}

TEST(HeatmapDensity, CellsAreAtLeastFourDevicePixelsAndAtMostASixthOfTheSmallestRadius) {
  EXPECT_EQ(HeatmapGrid::cellFor(6, 2), (std::pair<double, int>{2, 1}));
  EXPECT_EQ(HeatmapGrid::cellFor(60, 1), (std::pair<double, int>{10, 2}));
  EXPECT_EQ(HeatmapGrid::cellFor(30, 1), (std::pair<double, int>{5, 1}));
  EXPECT_EQ(HeatmapGrid::cellFor(1, 1), (std::pair<double, int>{4, 1}));
}

TEST(HeatmapDensity, PointsThatCannotContributeYieldNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(renderHeatmap(jobOf({})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({50, 50}, 10, 0)})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({50, 50}, 10, -1)})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({50, 50}, 0, 1)})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({50, 50}, nan, 1)})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({nan, 50})})));
  auto perPoint = pointTile({50, 50, 60, 60, 70, 70});
  perPoint.weights = floats({1, 0, 1});
  perPoint.radii = floats({0, 10, nan});
  EXPECT_FALSE(renderHeatmap(jobOf({perPoint})));
  // Arrays shorter than the points leave the rest out.
  perPoint.radii = floats({0, 10});
  EXPECT_FALSE(renderHeatmap(jobOf({perPoint})));
  EXPECT_TRUE(renderHeatmap(jobOf({pointTile({50, 50})})));
}

TEST(HeatmapDensity, PointsReachOneAndAHalfRadiiIntoTheWindow) {
  // Radius 10: cells of 4 pass pixels; points count within 15 pixels.
  const auto near = heatmapDensity(jobOf({pointTile({-14, 50})}));
  ASSERT_TRUE(near);
  EXPECT_GT(near->grid.values()[12 * static_cast<std::size_t>(near->grid.columns())], 0);
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({-16, 50})})));
  EXPECT_FALSE(renderHeatmap(jobOf({pointTile({50, 116})})));
}

TEST(HeatmapDensity, RadiiShareFivePercentClassesDrawnWithTheOpeningRadius) {
  const auto draw = [](std::vector<float> radii) {
    auto t = pointTile({20, 20, 70, 60, 40, 80});
    t.radii = floats(std::move(radii));
    return renderHeatmap(jobOf({t}))->pixels;
  };
  EXPECT_EQ(draw({10, 10.1f, 10}), draw({10, 10, 10}));
  EXPECT_NE(draw({10, 10.2f, 10}), draw({10, 10, 10}));
  EXPECT_EQ(draw({30, 30.5f, 31}), draw({30, 30, 30}));
}

TEST(HeatmapDensity, TheGridAlignsToCellMultiplesOfWorldPixels) {
  auto job = jobOf({pointTile({50, 50}, 30)});
  job.left = 103;
  job.top = -7;
  const auto r = renderHeatmap(job);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->originX, 100);
  EXPECT_EQ(r->originY, -10);
  EXPECT_EQ(r->worldWidth, 105);  // ceil((103 + 100 − 100) / 5) cells
  EXPECT_EQ(r->width, 21);
  EXPECT_EQ(r->height, 21);
}

TEST(HeatmapDensity, APointAtACellCentreGivesThatCellItsWeight) {
  // Cell 4 (radius 10 at ratio 1): the centre of cell (5, 7) is (22, 30).
  auto job = jobOf({pointTile({22, 30})});
  const auto density = heatmapDensity(job);
  ASSERT_TRUE(density);
  EXPECT_FLOAT_EQ(density->grid.values()[7 * static_cast<std::size_t>(density->grid.columns()) + 5], 1);
  const auto r = renderHeatmap(job);
  EXPECT_EQ(alphaAt(*r, 5, 7), 255);
  EXPECT_LT(alphaAt(*r, 6, 7), 255);
}

TEST(HeatmapDensity, OnlyAColouredFirstRampEntryColoursEmptyAreas) {
  auto job = jobOf({pointTile({10, 10})});
  auto r = renderHeatmap(job);
  EXPECT_EQ(alphaAt(*r, 20, 20), 0);
  job.ramp[0] = HeatmapGrid::packRgba(0, 0, 1, 0.25);
  r = renderHeatmap(job);
  EXPECT_EQ(alphaAt(*r, 20, 20), 64);
  EXPECT_EQ(alphaAt(*r, r->width - 1, r->height - 1), 64);
}

TEST(HeatmapDensity, MaskedCellsLeaveTheirPointsOut) {
  // A 2 × 2 mask marking the upper right quarter of the tile.
  auto t = pointTile({64, 64, 192, 64, 64, 192});
  t.scale = 100.0 / 256;
  t.skip = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1, 0, 0});
  const auto masked = renderHeatmap(jobOf({t}));
  auto unmasked = t;
  unmasked.positions = floats({64, 64, 64, 192});
  unmasked.skip = nullptr;
  EXPECT_EQ(masked->pixels, renderHeatmap(jobOf({unmasked}))->pixels);
  // A mask whose size is no square (side 2, the fourth cell missing) is not
  // read past its end: the missing cell counts as not covered.
  t.positions = floats({192, 192});
  t.skip = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 1, 1});
  EXPECT_TRUE(renderHeatmap(jobOf({t})));
}

TEST(HeatmapDensity, DirectAndSeparableAccumulationAgree) {
  // The separable method splats each point bilinearly onto the nearest cell
  // centres, which is off by at most an eighth of the kernel's curvature:
  // about 3 % of a point's peak when its standard deviation (R / 3) is two
  // cells, as cellFor makes it for the smallest radius class.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> position(-20, 220);
  std::uniform_real_distribution<float> weight(0.1f, 2);
  for (double radius : {24.0, 40.0, 60.0}) {
    std::vector<float> xs, ys, ws;
    for (int i = 0; i < 300; ++i) {
      xs.push_back(position(random));
      ys.push_back(position(random));
      ws.push_back(weight(random));
    }
    HeatmapGrid direct(50, 40, 4), separable(50, 40, 4);
    direct.accumulateDirect(xs.data(), ys.data(), ws.data(), 300, radius);
    separable.accumulateSeparable(xs.data(), ys.data(), ws.data(), 300, radius);
    float peak = 0, worst = 0;
    for (std::size_t i = 0; i < direct.values().size(); ++i) {
      peak = std::max(peak, direct.values()[i]);
      worst = std::max(worst, std::abs(direct.values()[i] - separable.values()[i]));
    }
    EXPECT_LT(worst, 0.04f * peak) << "radius " << radius;
  }
}

TEST(HeatmapDensity, HugeRadiiAreCappedAndHugeGridsAreNotDrawn) {
  // A data-driven radius of 10^9 draws as the cap would, without a padded
  // grid of 10^18 cells.
  std::vector<float> many;
  for (int i = 0; i < 400; ++i) many.insert(many.end(), {static_cast<float>(i % 20) * 5, static_cast<float>(i / 20) * 5});
  auto huge = pointTile(many);
  huge.radii = floats(std::vector<float>(400, 1e9f));
  auto capped = huge;
  capped.radii = floats(std::vector<float>(400, static_cast<float>(HeatmapGrid::kMaxRadius)));
  const auto a = renderHeatmap(jobOf({huge}, 300, 200));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->pixels, renderHeatmap(jobOf({capped}, 300, 200))->pixels);
  // A window of 10^7 pixels a side at ratio 100 would need 10^16 cells.
  auto wide = jobOf({pointTile({50, 50}, 1)}, 1e7, 1e7);
  wide.pixelRatio = 100;
  EXPECT_FALSE(renderHeatmap(wide));
  for (double ratio : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    auto bad = jobOf({pointTile({50, 50})});
    bad.pixelRatio = ratio;
    EXPECT_FALSE(renderHeatmap(bad)) << ratio;
  }
}
