/*
 * Plain arithmetic from an air-quality index or average to angles and lengths. Nothing here draws
 * or keeps state, and the band bounds come from aqiBandRange, so a change of scale reaches dial
 * and bar together.
 */
#include "features/weather/domain/air_quality_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvanta::weather {

AqiDialGeometry aqiDial(std::optional<std::int64_t> aqi, double width, double height, bool wide) {
  AqiDialGeometry dial;
  const double s = std::min(width, height);
  const double w = 0.095 * s;
  dial.strokeWidth = w;
  if (!wide) {
    const double side = (s / 2 - w) * 2;
    dial.arc = ChartRect{(width - side) / 2, (height - side) / 2, side, side};
  } else {
    // The arcs end 45 degrees below the horizontal, so they reach r above the centre and about
    // 0.71 r below it; with the stroke and a margin of 2 at top and bottom that fills the height.
    const double r = (height - w - 4) / 1.71;
    const double arcWidth = width - w - 7;
    const double centreY = w / 2 + 2 + r;
    dial.arc = ChartRect{width / 2 - arcWidth / 2, centreY - r, arcWidth, 2 * r};
  }
  for (int i = 0; i < 6; ++i) {
    AqiDialSegment& segment = dial.segments[i];
    segment.band = kAqiBands[i];
    segment.startAngle = i * kPi / 4 + 3 * kPi / 4 + 0.02;
    const AqiRange range = aqiBandRange(segment.band);
    // Lower bands fill completely and higher ones stay empty: 75 gives 76 / 51, clamped to 1, for
    // good and 25 / 50 for moderate.
    if (aqi && *aqi >= range.lower) {
      // Computed in doubles: an index near the 64-bit limit must not wrap.
      const double f = (static_cast<double>(*aqi) - range.lower + 1) / (range.upper - range.lower + 1);
      segment.fillSweep = std::clamp(f, 0.0, 1.0) * kAqiDialSweep;
    }
  }
  return dial;
}

double aqiGaugeDialSide(double availableWidth, double windowHeight) {
  return std::min(availableWidth, windowHeight >= 430 ? 86.0 : 54.0);
}

std::vector<AqiBarPart> aqiBarParts(double value, double height) {
  std::vector<AqiBarPart> parts;
  if (!std::isfinite(value) || value < 0) return parts;
  if (value == 0) {
    parts.push_back({AqiBand::good, 0, height});
    return parts;
  }
  double below = 0;
  for (AqiBand band : kAqiBands) {
    const double upper = aqiBandRange(band).upper;
    const double t = std::min(value, upper);
    // For 120 at height 100, good spans 58.3 to 100, moderate 16.7 to 58.3 and the next band 0 to
    // 16.7.
    parts.push_back({band, (1 - t / value) * height, (1 - below / value) * height});
    if (upper >= value) break;
    below = upper;
  }
  return parts;
}

double historyColumnWidth(double textScale) { return std::max(52.0, 5 * 11 * textScale); }

double historyBarHeight(double value, std::int64_t scaleTop) {
  return std::max(2.0, value / static_cast<double>(scaleTop) * kHistoryPlotHeight);
}

}  // namespace orvanta::weather
