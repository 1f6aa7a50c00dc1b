#pragma once
// The geometry of the air-quality pictures, apart from any drawing: the dial
// of an index (six band segments over 270 degrees, the index's band partly
// filled), the stacked history bar (each band's share of 0 … value, lowest at
// the bottom) and the history chart's columns.
//
//   AqiDialGeometry dial = aqiDial(75, 86, 86, /*wide=*/false);
//   for (const auto& segment : dial.segments) … segment.fillSweep …

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/weather/domain/aqi_band.h"
#include "features/weather/domain/forecast_chart_geometry.h"

namespace orvanta::weather {

inline constexpr double kPi = 3.14159265358979323846;
// Each band's sweep: a quarter turn less the 0.04 rad gap.
inline constexpr double kAqiDialSweep = kPi / 4 - 0.04;

struct AqiDialSegment {
  AqiBand band = AqiBand::good;
  double startAngle = 0;  // radians, clockwise from the positive x axis
  double sweep = kAqiDialSweep;
  double fillSweep = 0;   // 0: only the track
  friend bool operator==(const AqiDialSegment&, const AqiDialSegment&) = default;
};

struct AqiDialGeometry {
  double strokeWidth = 0;
  ChartRect arc;  // the rectangle the arcs are inscribed in
  std::array<AqiDialSegment, 6> segments;
};

// The dial of `aqi` (none: only tracks) in a `width` × `height` area; a wide
// dial sits at the top of a wide, low area.
AqiDialGeometry aqiDial(std::optional<std::int64_t> aqi, double width, double height, bool wide);
// The gauges' dial side: at most 86 in a window at least 430 high, else 54.
double aqiGaugeDialSide(double availableWidth, double windowHeight);

// One band's part of a stacked bar, in the bar's own coordinates (0 at top).
struct AqiBarPart {
  AqiBand band = AqiBand::good;
  double top = 0;
  double bottom = 0;
  friend bool operator==(const AqiBarPart&, const AqiBarPart&) = default;
};
// The parts of a bar of `value` drawn `height` high: each band its share of
// 0 … value from the bottom; the part above 500 stays unpainted. A value of 0
// is all good.
std::vector<AqiBarPart> aqiBarParts(double value, double height);

inline constexpr double kHistoryPlotHeight = 138;
// Columns widen with the text: max(52, 5 × 11 × text scale).
double historyColumnWidth(double textScale);
// A bar's height on a plot of 138: at least 2.
double historyBarHeight(double value, std::int64_t scaleTop);

}  // namespace orvanta::weather
