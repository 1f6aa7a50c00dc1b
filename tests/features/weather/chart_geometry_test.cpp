/*
 * Pins the numbers behind the forecast charts and the air quality dial, gauge and bars. The
 * functions tested are pure: each maps values and sizes to coordinates, and no state is kept
 * between tests. Expected values are mostly written as the arithmetic that gives them, so a
 * changed constant shows which part of a formula moved. Vertical positions grow downwards, as on a
 * canvas, so a higher value has a smaller y.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "features/weather/domain/air_quality_geometry.h"
#include "features/weather/domain/forecast_chart_geometry.h"

namespace orvanta::weather {
namespace {

using Values = std::vector<std::optional<double>>;

TEST(ForecastChartGeometry, ScaleFollowsTheTextWithinLimits) {
  // The text scale is held between 1.0 and 1.6. At 2.0 the slot is therefore 56 × 1.6 = 89.6 wide
  // and the canvas 120 × 1.6 = 192 high.
  EXPECT_DOUBLE_EQ(forecastChartScale(0.8), 1.0);
  EXPECT_DOUBLE_EQ(forecastChartScale(1.3), 1.3);
  const double s = forecastChartScale(2.0);
  EXPECT_DOUBLE_EQ(s, 1.6);
  EXPECT_DOUBLE_EQ(kHourlySlotWidth * s, 89.6);
  EXPECT_DOUBLE_EQ(kHourlyCanvasHeight * s, 192.0);
}

TEST(ForecastChartGeometry, SlotsMirrorRightToLeft) {
  EXPECT_DOUBLE_EQ(slotCenter(0, 56, 560, false), 28);
  // Mirroring subtracts from the full width: 560 - 28 = 532. For a left edge the slot's own width
  // goes off too, so slot 1 starts at 560 - 2 × 56 = 448.
  EXPECT_DOUBLE_EQ(slotCenter(0, 56, 560, true), 532);
  EXPECT_DOUBLE_EQ(slotLeft(1, 56, 560, false), 56);
  EXPECT_DOUBLE_EQ(slotLeft(1, 56, 560, true), 448);
}

TEST(ForecastChartGeometry, VerticalScaleCentresNarrowSpreads) {
  // 20 … 21 degrees: the range is 4, so both lie near the middle.
  const auto narrow = hourlyChartScale({20.0, 21.0}, {}, 120, 14);
  ASSERT_TRUE(narrow);
  // The top leaves room for a line of text, 14 × 1.6 + 4 = 26.4, and the bottom stays 8 above the
  // height of 120.
  EXPECT_DOUBLE_EQ(narrow->top, 14 * 1.6 + 4);
  EXPECT_DOUBLE_EQ(narrow->bottom, 112);
  const double middle = (narrow->top + narrow->bottom) / 2;
  EXPECT_NEAR(narrow->y(20.5), middle, 1e-9);
  // 21 lies half a degree above the middle of a range of 4, which is one eighth of the height. The
  // sign is negative because y grows downwards.
  EXPECT_NEAR(narrow->y(21) - middle, -(narrow->bottom - narrow->top) / 8, 1e-9);
  // A spread of 4 or more fills top to bottom; feels-like values count too.
  const auto wide = hourlyChartScale({10.0, std::nullopt}, {14.0}, 120, 14);
  EXPECT_NEAR(wide->y(14), wide->top, 1e-9);
  EXPECT_NEAR(wide->y(10), wide->bottom, 1e-9);
  // With no value in either series there is no scale at all, so callers have to handle an empty
  // result.
  EXPECT_FALSE(hourlyChartScale({std::nullopt}, {std::nullopt}, 120, 14));
}

TEST(ForecastChartGeometry, CurvesSplitAtGapsAndRunFlatThroughPoints) {
  const auto x = [](int i) { return i * 10.0; };
  const auto y = [](double v) { return -v; };
  // The gap at index 2 splits the values into indexes 0 to 1 and 3 to 5, and x keeps counting
  // across the gap.
  const auto pieces = curvePieces({1.0, 3.0, std::nullopt, 5.0, 6.0, 7.0}, x, y);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].start, (ChartPoint{0, -1}));
  ASSERT_EQ(pieces[0].segments.size(), 1u);
  // Both control points sit halfway in x, at 5, each at the height of its own end. The curve is
  // therefore level at every value and does not overshoot between two of them.
  EXPECT_EQ(pieces[0].segments[0], (CurveSegment{{5, -1}, {5, -3}, {10, -3}}));
  EXPECT_EQ(pieces[1].segments.size(), 2u);
  // A lone value is a piece without segments: a dot, no curve.
  const auto lone = curvePieces({std::nullopt, 4.0}, x, y);
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_TRUE(lone[0].segments.empty());
}

TEST(ForecastChartGeometry, DashesAreSixOnFourOff) {
  // Dashes start every 10 units, at 0, 10 and 20. The last would run to 26 but is cut at the end
  // of the line, 25.
  const auto cut = dashes({{0, 0}, {25, 0}});
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0].front(), (ChartPoint{0, 0}));
  EXPECT_EQ(cut[0].back(), (ChartPoint{6, 0}));
  EXPECT_EQ(cut[1].front(), (ChartPoint{10, 0}));
  EXPECT_EQ(cut[2].front(), (ChartPoint{20, 0}));
  EXPECT_EQ(cut[2].back(), (ChartPoint{25, 0}));
  // Round a corner: the dash keeps the corner's vertex.
  const auto bent = dashes({{0, 0}, {3, 0}, {3, 3}});
  ASSERT_EQ(bent.size(), 1u);
  EXPECT_EQ(bent[0], (std::vector<ChartPoint>{{0, 0}, {3, 0}, {3, 3}}));
}

TEST(ForecastChartGeometry, RainBars) {
  // No value and a zero both give no bar.
  EXPECT_FALSE(hourlyRainBar(0, std::nullopt, 56, 560, 120, false));
  EXPECT_FALSE(hourlyRainBar(0, 0.0, 56, 560, 120, false));
  const auto full = hourlyRainBar(1, 150.0, 56, 560, 120, false);
  ASSERT_TRUE(full);
  // Slot 1 is centred at 84 and the bar is 0.46 of the slot wide. The 150 percent is capped at
  // 100, so the bar fills the height of 120 and does not start above the canvas.
  EXPECT_EQ(*full, (ChartRect{84 - 0.46 * 56 / 2, 0, 0.46 * 56, 120}));
  const auto rtl = hourlyRainBar(1, 50.0, 56, 560, 120, true);
  // The centre is mirrored, 560 - 84 = 476, and 50 percent starts halfway down, at 60.
  EXPECT_DOUBLE_EQ(rtl->left + rtl->width / 2, 476);
  EXPECT_DOUBLE_EQ(rtl->top, 60);
}

TEST(ForecastChartGeometry, DailyFeelsFromDaysOrTheirHours) {
  const std::vector<DailyFeelsInput> days = {
      {"2025-01-01", 3.0, 9.0},
      {"2025-01-02", std::nullopt, std::nullopt},
      {"2025-01-03", std::nullopt, 12.0},
      {"2025-01-04", std::nullopt, std::nullopt},
  };
  const std::vector<HourlyFeelsInput> hours = {
      {"2025-01-02", 4.0}, {"2025-01-02", -1.0}, {"2025-01-02", std::nullopt}, {std::nullopt, 30.0},
      {"2025-01-03", 40.0}, {"2025-01-01", 50.0},
  };
  // A day's own value wins, so the 50 and 40 in the hours are ignored. The second day has none and
  // takes the lowest and highest of its hours, -1 and 4, skipping the empty one. The third has
  // just a high, which also serves as its low. The hour without a date belongs to no day, and the
  // fourth day stays empty.
  const DailyFeels feels = dailyFeels(days, hours);
  EXPECT_EQ(feels.lows, (Values{3.0, -1.0, 12.0, std::nullopt}));
  EXPECT_EQ(feels.highs, (Values{9.0, 4.0, 12.0, std::nullopt}));
}

TEST(ForecastChartGeometry, DailyScaleAndRangeFlexes) {
  // Without values the scale is 0 to 1, so its span is never zero. Missing values are skipped in
  // the line below.
  EXPECT_EQ(dailyScale({}), (DailyScale{0, 1}));
  EXPECT_EQ(dailyScale({std::nullopt, 5.0, -2.0}), (DailyScale{-2, 5}));
  // A spread of 4 degrees: 0 … 4.
  EXPECT_EQ(rangeFlexes(1, 3, {0, 4}), (RangeFlexes{250, 500, 250}));
  // Within one degree the span is 1, not the smaller spread.
  EXPECT_EQ(rangeFlexes(20.2, 20.6, {20.2, 20.6}), (RangeFlexes{0, 400, 600}));
  // A tiny range still gets a bar of 30.
  EXPECT_EQ(rangeFlexes(10, 10.01, {0, 20}), (RangeFlexes{500, 30, 470}));
  // The three parts are space before, bar and space after, in thousandths of the span. Here the
  // bar takes the full 1000. Where the minimum of 30 applies, the space after gives way, so the
  // sum stays 1000.
  EXPECT_EQ(rangeFlexes(0, 20, {0, 20}), (RangeFlexes{0, 1000, 0}));
  // The curve keeps 22 clear at both ends: the highest value is at 22 and the lowest at 150 - 22 =
  // 128.
  EXPECT_DOUBLE_EQ(dailyFeelsY(20, {0, 20}, 150), 22);
  EXPECT_DOUBLE_EQ(dailyFeelsY(0, {0, 20}, 150), 128);
}

TEST(AirQualityGeometry, DialFills) {
  struct Case {
    std::optional<std::int64_t> aqi;
    std::array<double, 6> fractions;  // of each band's sweep
  };
  // The first band holds the 51 values 0 to 50 and counts its own first value, so an index of 0
  // already fills 1/51. The second holds 50 values, and 75 is the 25th of them, hence 0.5. Above
  // the last band everything is full. A negative index fills nothing, just like a missing one.
  const Case cases[] = {
      {std::nullopt, {0, 0, 0, 0, 0, 0}},
      {0, {1.0 / 51, 0, 0, 0, 0, 0}},
      {50, {1, 0, 0, 0, 0, 0}},
      {75, {1, 0.5, 0, 0, 0, 0}},
      {700, {1, 1, 1, 1, 1, 1}},
      {-5, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto dial = aqiDial(c.aqi, 86, 86, false);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(dial.segments[i].fillSweep, c.fractions[i] * kAqiDialSweep, 1e-12)
          << "aqi " << c.aqi.value_or(-1) << " band " << i;
    }
  }
  const auto dial = aqiDial(75, 86, 86, false);
  // The stroke is 0.095 of the side, 86 × 0.095 = 8.17, and the arc's radius is half the side less
  // one whole stroke.
  EXPECT_NEAR(dial.strokeWidth, 8.17, 1e-9);
  EXPECT_NEAR(dial.arc.width, (43 - 8.17) * 2, 1e-9);
  // The dial runs clockwise from 3π/4 to 2π + π/4, three quarters of a circle, and loses 0.02 at
  // each outer end.
  EXPECT_NEAR(dial.segments[0].startAngle, 3 * kPi / 4 + 0.02, 1e-12);
  EXPECT_NEAR(dial.segments[5].startAngle + kAqiDialSweep, 2 * kPi + kPi / 4 - 0.02, 1e-12);
}

TEST(AirQualityGeometry, GaugeDialSide) {
  // The second argument picks the size, 54 at 420 and 86 at 430, and the first caps it: with just
  // 60 available the dial is 60.
  EXPECT_EQ(aqiGaugeDialSide(200, 420), 54);
  EXPECT_EQ(aqiGaugeDialSide(200, 430), 86);
  EXPECT_EQ(aqiGaugeDialSide(60, 900), 60);
}

TEST(AirQualityGeometry, StackedBars) {
  // 120: 50/120 good at the bottom, 50/120 moderate, 20/120 at the top.
  const auto bar = aqiBarParts(120, 120);
  // At a height of 120 each index point is one unit, and positions count from the top: good covers
  // 70 to 120, moderate 20 to 70, and the remaining 20 points lie above them.
  const AqiBarPart expected[] = {{AqiBand::good, 70, 120}, {AqiBand::moderate, 20, 70},
                                 {AqiBand::unhealthyForSensitive, 0, 20}};
  ASSERT_EQ(bar.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bar[i].band, expected[i].band) << i;
    EXPECT_NEAR(bar[i].top, expected[i].top, 1e-9) << i;
    EXPECT_NEAR(bar[i].bottom, expected[i].bottom, 1e-9) << i;
  }
  // An index of 0 has nothing to divide by, yet it still gives one good part over the full height.
  EXPECT_EQ(aqiBarParts(0, 2), (std::vector<AqiBarPart>{{AqiBand::good, 0, 2}}));
  // Above 500 the top stays unpainted.
  const auto high = aqiBarParts(1000, 100);
  ASSERT_EQ(high.size(), 6u);
  // The bands end at 500, half of 1000, so the painted parts begin at 50 of 100.
  EXPECT_DOUBLE_EQ(high.back().top, 50);
  // A zero still gets a bar 2 high. Half of the scale gives 69, half of the full bar.
  EXPECT_DOUBLE_EQ(historyBarHeight(0, 50), 2);
  EXPECT_DOUBLE_EQ(historyBarHeight(100, 200), 69);
  EXPECT_DOUBLE_EQ(historyColumnWidth(1), 55);
  EXPECT_DOUBLE_EQ(historyColumnWidth(0.8), 52);
}

}  // namespace
}  // namespace orvanta::weather
