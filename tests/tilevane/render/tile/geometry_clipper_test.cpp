#include <gtest/gtest.h>

#include <cmath>

#include "tilevane/render/tile/geometry_clipper.h"

using tilevane::clipPolyline;
using tilevane::clipRing;
using tilevane::ClipRect;
using Floats = std::vector<float>;

namespace {
const ClipRect kRect{0, 0, 100, 100};
}  // namespace

TEST(RenderGeometryClipper, LineInsideIsOneRunEqualToTheInput) {
  const Floats line{10, 10, 50, 20, 90, 90};
  const auto runs = clipPolyline(line, kRect, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs.runs[0], line);
  EXPECT_EQ(runs.startDistances[0], 0);
  EXPECT_FALSE(runs.closed[0]);
}

TEST(RenderGeometryClipper, LineLeavingAndReenteringGivesTwoRunsWithTheirDistances) {
  // Out through the right side at x 100, back in 40 units lower.
  const Floats line{50, 10, 150, 10, 150, 50, 50, 50};
  const auto runs = clipPolyline(line, kRect, false);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs.runs[0], (Floats{50, 10, 100, 10}));
  EXPECT_EQ(runs.runs[1], (Floats{100, 50, 50, 50}));
  EXPECT_DOUBLE_EQ(runs.startDistances[0], 0);
  EXPECT_DOUBLE_EQ(runs.startDistances[1], 100 + 40 + 50);
  EXPECT_EQ(clipPolyline(Floats{200, 200, 300, 300}, kRect, false).size(), 0u);
}

TEST(RenderGeometryClipper, EdgesCornersAndRepeatedPoints) {
  // On the edge line, parallel to it: inside.
  EXPECT_EQ(clipPolyline(Floats{0, 10, 0, 90}, kRect, false).runs.at(0), (Floats{0, 10, 0, 90}));
  // Touching the corner in one point ends the open run and adds none.
  const auto corner = clipPolyline(Floats{50, 50, 100, 100, 150, 50, 200, 100}, ClipRect{0, 0, 100, 100}, false);
  ASSERT_EQ(corner.size(), 1u);
  EXPECT_EQ(corner.runs[0], (Floats{50, 50, 100, 100}));
  const auto touch = clipPolyline(Floats{-10, 110, 10, 90, 10, 90}, ClipRect{0, 0, 100, 100}, false);
  ASSERT_EQ(touch.size(), 1u);
  EXPECT_EQ(touch.runs[0], (Floats{0, 100, 10, 90}));
  // Repeated points neither split a run nor move a distance.
  const auto repeated = clipPolyline(Floats{10, 10, 10, 10, 20, 10, 20, 10, 150, 10, 160, 10}, kRect, false);
  ASSERT_EQ(repeated.size(), 1u);
  EXPECT_EQ(repeated.runs[0], (Floats{10, 10, 20, 10, 100, 10}));
  // Corner to corner: only the two clipped ends.
  EXPECT_EQ(clipPolyline(Floats{-50, -50, 150, 150}, kRect, false).runs.at(0), (Floats{0, 0, 100, 100}));
  // One point, or nothing: no runs.
  EXPECT_EQ(clipPolyline(Floats{10, 10}, kRect, false).size(), 0u);
}

TEST(RenderGeometryClipper, RingInsideIsOneClosedRunEndingAtItsStart) {
  const auto runs = clipPolyline(Floats{10, 10, 20, 10, 20, 20}, kRect, true);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs.closed[0]);
  EXPECT_EQ(runs.runs[0], (Floats{10, 10, 20, 10, 20, 20, 10, 10}));
}

TEST(RenderGeometryClipper, RingThroughItsStartIsJoinedWithANegativeStart) {
  // Starts inside at (50, 50), leaves right, comes back from below.
  const Floats ring{50, 50, 150, 50, 150, 150, 50, 150};
  const auto runs = clipPolyline(ring, kRect, true);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs.closed[0]);
  EXPECT_EQ(runs.runs[0], (Floats{50, 100, 50, 50, 100, 50}));
  const double length = 400;
  // The joined run begins 50 before the ring's end, at distance 350.
  EXPECT_DOUBLE_EQ(runs.startDistances[0], 350 - length);
  // A ring whose first point lies outside is measured as a line.
  const auto outside = clipPolyline(Floats{150, 50, 150, 150, 50, 150, 50, 50}, kRect, true);
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside.runs[0], (Floats{50, 100, 50, 50, 100, 50}));
  EXPECT_DOUBLE_EQ(outside.startDistances[0], 250);
}

TEST(RenderGeometryClipper, LongRunsGrowTheScratchWithoutChangingTheResult) {
  Floats line;
  for (int i = 0; i < 600; ++i) line.insert(line.end(), {static_cast<float>(i % 90 + 1), static_cast<float>(i / 7 + 1)});
  const auto runs = clipPolyline(line, kRect, false);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs.runs[0], line);
}

TEST(RenderGeometryClipper, RingClippingFollowsTheSides) {
  EXPECT_EQ(clipRing(Floats{-10, -10, 10, -10, 10, 10, -10, 10}, kRect), (Floats{0, 0, 10, 0, 10, 10, 0, 10}));
  EXPECT_FALSE(clipRing(Floats{200, 10, 300, 10, 300, 50}, kRect).has_value());
  EXPECT_FALSE(clipRing(Floats{10, 10, 20, 20}, kRect).has_value());
  // A triangle cut to a quadrilateral by the right side.
  const auto cut = clipRing(Floats{50, 10, 150, 50, 50, 90}, kRect);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(*cut, (Floats{50, 10, 100, 30, 100, 70, 50, 90}));
}
