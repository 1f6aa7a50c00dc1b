/*
 * Drives the state that carries labels from frame to frame: fades, the timing of placement passes,
 * remembered placements and the labels pinned to a retained tile. The stateful classes learn about
 * time only through the calls made here, as timestamps in microseconds or as a count of beginFrame
 * calls. A frame therefore has to begin before labels are shown, swept or looked up, and the
 * results depend on the exact sequence of calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "tilevane/labelpainter/label_continuity.h"
#include "tilevane/labelpainter/label_frame_math.h"

namespace tilevane::labels {
namespace {

// 16 ms in microseconds. Against the 150 ms fade, one frame moves an opacity by 16 / 150 ≈ 0.107.
constexpr Micros kFrame = 16000;

TEST(LabelFadeTracker, ANewLabelFadesInOverAHundredAndFiftyMillisecondsInEighths) {
  LabelFadeTracker fades;
  std::vector<double> drawn;
  for (int frame = 0; frame < 10; ++frame) {
    fades.beginFrame(frame * kFrame);
    drawn.push_back(placedOpacity(fades.show(7), 1));
  }
  // 1/8 at first sight, then 0.107 → 1/8, 0.213 → 1/4, 0.32 → 3/8 …
  EXPECT_EQ(drawn[0], 0.125);
  EXPECT_EQ(drawn[1], 0.125);
  EXPECT_EQ(drawn[2], 0.25);
  EXPECT_EQ(drawn[3], 0.375);
  EXPECT_EQ(drawn[9], 1.0);  // 0.96 is drawn as 1
  // Nine steps have passed since the first sight: 9 × 16 / 150 = 0.96. The tracker keeps the exact
  // value; rounding to eighths happens in placedOpacity alone, so the fade still counts as active.
  EXPECT_NEAR(fades.fadeOf(7)->opacity, 0.96, 1e-9);
  EXPECT_TRUE(fades.active());
  fades.beginFrame(10 * kFrame);
  fades.show(7);
  EXPECT_EQ(fades.fadeOf(7)->opacity, 1.0);
  EXPECT_FALSE(fades.active());
}

TEST(LabelFadeTracker, HeldWithoutPlacementFadesOutWithItAndComesBackFromWhereItWas) {
  LabelFadeTracker fades;
  fades.beginFrame(0);
  fades.show(1);
  fades.beginFrame(200000);  // 200 ms later: every fade completes at once
  EXPECT_EQ(fades.show(1), 1.0);

  fades.beginFrame(200000 + kFrame);
  std::vector<std::pair<LabelId, double>> seen;
  // The sweep reaches labels that are tracked but were not shown in the current frame. With hold
  // set, a label at full opacity stays there.
  fades.sweep([&](LabelId id, double o) { seen.emplace_back(id, o); }, /*hold=*/true);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, 1.0);  // held

  fades.beginFrame(200000 + 2 * kFrame);
  seen.clear();
  fades.sweep([&](LabelId id, double o) { seen.emplace_back(id, o); }, /*hold=*/false);
  EXPECT_NEAR(seen.at(0).second, 1 - 16.0 / 150, 1e-9);
  fades.beginFrame(200000 + 3 * kFrame);
  fades.sweep([](LabelId, double) {}, /*hold=*/true);  // keeps fading out once started
  EXPECT_NEAR(fades.fadeOf(1)->opacity, 1 - 32.0 / 150, 1e-9);

  fades.beginFrame(200000 + 4 * kFrame);
  // One step up from 1 - 32 / 150, with no restart from zero.
  EXPECT_NEAR(fades.show(1), 1 - 16.0 / 150, 1e-9);  // reverses from where it was

  // 216 ms after the previous frame, so the fade-out reaches zero and the label is forgotten.
  fades.beginFrame(400000 + 5 * kFrame);
  fades.sweep([](LabelId, double) {}, false);
  EXPECT_FALSE(fades.isTracked(1));
}

TEST(LabelFadeTracker, AClockGoingBackStepsNothing) {
  LabelFadeTracker fades;
  fades.beginFrame(1000000);
  fades.show(3);
  fades.beginFrame(500000);
  EXPECT_EQ(fades.step(), 0);
  EXPECT_EQ(fades.show(3), 0);
}

TEST(PlacementThrottle, AChangingVersionPlacesOncePerInterval) {
  PlacementThrottle throttle;
  const QSizeF size(800, 600);
  std::vector<Micros> passes;
  std::vector<bool> throttled;
  for (int frame = 0; frame < 24; ++frame) {
    if (throttle.shouldPlace(frame, 150000, frame * kFrame, size)) passes.push_back(frame * kFrame);
    throttled.push_back(throttle.throttled());
  }
  // The version changes in every frame, so the interval alone decides. 150 / 16 = 9.375, which
  // makes frame 10 the first one allowed, and frame 20 the next after it.
  EXPECT_EQ(passes, (std::vector<Micros>{0, 160000, 320000}));
  EXPECT_FALSE(throttled[0]);
  EXPECT_TRUE(throttled[5]);
  EXPECT_FALSE(throttled[10]);

  // The last change of a gesture is placed once the interval has passed;
  // the same version never places again, unless the size changes (without
  // setting throttled) or the clock goes back.
  EXPECT_TRUE(throttle.shouldPlace(23, 150000, 10000000, size));
  EXPECT_FALSE(throttle.shouldPlace(23, 150000, 10000000, size));
  EXPECT_FALSE(throttle.throttled());
  EXPECT_TRUE(throttle.shouldPlace(23, 150000, 10000001, QSizeF(800, 601)));
  EXPECT_FALSE(throttle.throttled());
  EXPECT_TRUE(throttle.shouldPlace(23, 150000, 5, QSizeF(800, 601)));
  // Version and size are unchanged and one microsecond has passed, so a pass here can come only
  // from the cleared state.
  throttle.reset();
  EXPECT_TRUE(throttle.shouldPlace(23, 150000, 6, QSizeF(800, 601)));
}

TEST(PlacementMemory, RecordsExpireNinetyOneFramesAfterTheirLastFetch) {
  PlacementMemory memory;
  memory.beginFrame(true);
  memory.sitting(9).textDropped = true;  // fetched in frame 1
  for (int i = 0; i < 89; ++i) memory.beginFrame(false);
  memory.beginFrame(true);  // frame 91 = F + 90: survives
  // Lookups do not count as fetches: the record still expires on schedule although it is looked up
  // here and again below.
  ASSERT_NE(memory.lookup(9), nullptr);
  EXPECT_TRUE(memory.lookup(9)->textDropped);
  memory.beginFrame(false);  // F + 91 without a placement: kept
  EXPECT_NE(memory.lookup(9), nullptr);
  memory.beginFrame(true);  // F + 92 with one: gone
  EXPECT_EQ(memory.lookup(9), nullptr);
}

TEST(PlacementMemory, ReadingBackwardsHasHysteresis) {
  SittingPlacement memory;
  EXPECT_FALSE(readsBackwards(memory, 0.5));
  EXPECT_FALSE(readsBackwards(memory, -0.05));  // read forwards: stays
  EXPECT_TRUE(readsBackwards(memory, -0.09));   // flips
  EXPECT_TRUE(readsBackwards(memory, 0.05));    // flipped: stays until 0.08
  EXPECT_FALSE(readsBackwards(memory, 0.08));
  SittingPlacement fresh;
  // Without a remembered direction the sign alone decides, so even -0.01 reads backwards.
  EXPECT_TRUE(readsBackwards(fresh, -0.01));
}

TEST(DrawnLabels, PinsARetainedTileToTheLabelsThatWereDrawn) {
  const std::vector<LabelId> ids = {5, 6, 7};
  // The result holds positions in the id list, not ids: 6 sits at index 1. No value means that
  // nothing has to be left out, while an empty list means that no label was drawn.
  EXPECT_EQ(drawnLabels(ids, std::set<LabelId>{6}), (std::vector<int>{1}));
  EXPECT_EQ(drawnLabels(ids, std::set<LabelId>{5, 6, 7}), std::nullopt);
  EXPECT_EQ(drawnLabels(ids, std::set<LabelId>{}), (std::vector<int>{}));
  EXPECT_EQ(drawnLabels({}, std::set<LabelId>{5}), std::nullopt);
}

}  // namespace
}  // namespace tilevane::labels
