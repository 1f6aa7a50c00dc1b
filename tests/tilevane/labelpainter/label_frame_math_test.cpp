/*
 * Pins down the small numeric rules behind a label frame: opacities in eighths, zooms and text
 * scales rounded to steps, and an ordering of doubles that covers NaN and signed zeros. The
 * functions are called directly with values on and beside their thresholds, and the cases are
 * independent of each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "tilevane/labelpainter/label_frame_math.h"

namespace tilevane::labels {
namespace {

TEST(LabelFrameMath, ZoomRangeOpacityFadesOverTheLastQuarterLevel) {
  // A maximum of 24 does not fade, although 23.99 lies within its last quarter level.
  EXPECT_EQ(zoomRangeOpacity(0, 24, 23.99), 1);
  EXPECT_EQ(zoomRangeOpacity(10, 14, 13.75), 1);
  EXPECT_EQ(zoomRangeOpacity(10, 14, 13.875), 0.5);
  // At exactly 1/32 below the maximum the step is still 1/8; beyond it 0.
  EXPECT_EQ(zoomRangeOpacity(10, 14, 13.96875), 0.125);
  EXPECT_EQ(zoomRangeOpacity(10, 14, 13.97), 0);
  EXPECT_EQ(zoomRangeOpacity(10, 14, 14), 0);
  // The range is 0.1 wide, less than a quarter level, so 0.05 / 0.1 gives one half.
  EXPECT_EQ(zoomRangeOpacity(13.9, 14, 13.95), 0.5);  // over the whole narrow range
  EXPECT_EQ(zoomRangeOpacity(14, 14, 13), 1);
}

TEST(LabelFrameMath, OpacitiesAreEighths) {
  EXPECT_EQ(placedOpacity(0, 1), 0.125);
  EXPECT_EQ(placedOpacity(1, 0.5), 0.5);
  EXPECT_EQ(placedOpacity(1, 0), 0);
  EXPECT_EQ(placedOpacity(0.0625, 1), 0.125);  // halves up
  // Fading out rounds down: 0.99 × 8 = 7.92 becomes 7 / 8, and 0.1 × 8 = 0.8 becomes 0.
  EXPECT_EQ(fadingOpacity(0.99, 1), 0.875);
  EXPECT_EQ(fadingOpacity(0.1, 1), 0);
  EXPECT_EQ(placementZoom(13.3125), 13.375);
  EXPECT_EQ(placementZoom(-0.0625), -0.125);
}

TEST(LabelFrameMath, TextScalesLandOnWholeDevicePixels) {
  // 13.3 × 2 = 26.6 device pixels are cut to 26. The smallest result is one whole pixel, as 0.01
  // shows below.
  EXPECT_EQ(snapTextScale(13.3 / 16, 2), 26.0 / 32);
  EXPECT_EQ(snapTextScale(1, 2), 1);
  EXPECT_EQ(snapTextScale(0.01, 1), 1.0 / 16);
  EXPECT_EQ(deviceTextScale(1, 1.5), 1.5);
  EXPECT_EQ(sizeBucket(deviceTextScale(1, 1.5)), 96);
  EXPECT_EQ(deviceTextScale(1.2, 1.5), 1.75);
  EXPECT_EQ(sizeBucket(1.75), 112);
}

TEST(LabelFrameMath, DoublesHaveATotalOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> keys = {nan, 1, -0.0, 0.0, -1, nan, std::numeric_limits<double>::infinity(), -0.0};
  // Plain < is no valid ordering for std::sort once NaN is among the keys.
  std::sort(keys.begin(), keys.end(), [](double a, double b) { return compareTotalOrder(a, b) < 0; });
  EXPECT_EQ(keys[0], -1);
  EXPECT_TRUE(std::signbit(keys[1]) && keys[1] == 0);
  EXPECT_TRUE(std::signbit(keys[2]) && keys[2] == 0);
  EXPECT_TRUE(!std::signbit(keys[3]) && keys[3] == 0);
  EXPECT_EQ(keys[4], 1);
  EXPECT_TRUE(std::isinf(keys[5]));
  EXPECT_TRUE(std::isnan(keys[6]) && std::isnan(keys[7]));
  EXPECT_EQ(compareTotalOrder(nan, nan), 0);
}

}  // namespace
}  // namespace tilevane::labels
