/*
 * Stateless functions turn optional forecast values into points, rectangles and integer shares, in
 * coordinates where y grows downwards. For the hourly chart, hourlyChartScale must see both series
 * first; its y() and slotCenter then supply the coordinates that curvePieces joins up. A curve
 * piece passes through flatten before dashes can cut it, while linePieces already yields
 * polylines. For the daily strip, dailyFeels fills absent values from the hours, and the scale
 * from dailyScale feeds both rangeFlexes and dailyFeelsY.
 */
#include "features/weather/domain/forecast_chart_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orvanta::weather {

double forecastChartScale(double textScale) {
  // NaN would pass through std::clamp, as it compares false with both bounds, and positive
  // infinity would give 1.6; both give 1 here.
  if (!std::isfinite(textScale)) return 1.0;
  return std::clamp(textScale, 1.0, 1.6);
}

double slotCenter(int index, double slotWidth, double width, bool rightToLeft) {
  const double fromStart = (index + 0.5) * slotWidth;
  // Slot 0 of 56 in a strip 560 wide is centred at 28, or at 532 when mirrored.
  return rightToLeft ? width - fromStart : fromStart;
}

double slotLeft(int index, double slotWidth, double width, bool rightToLeft) {
  // Mirrored, the left edge is the slot's far side from the start, hence index + 1: slot 0 of 56
  // in 560 begins at 504.
  return rightToLeft ? width - (index + 1) * slotWidth : index * slotWidth;
}

double HourlyChartScale::y(double celsius) const {
  const double middle = (min + max) / 2;
  // The middle of the values lands on the middle of the band, and warmer values go up. With min
  // 10, max 12, range 4, top 26.4 and bottom 112, 12 degrees lies at 69.2 - 1/4 * 85.6 = 47.8.
  return (top + bottom) / 2 - (celsius - middle) / range * (bottom - top);
}

std::optional<HourlyChartScale> hourlyChartScale(const std::vector<std::optional<double>>& temperatures,
                                                 const std::vector<std::optional<double>>& feelsLike,
                                                 double canvasHeight, double labelFontPixels) {
  std::optional<double> low;
  std::optional<double> high;
  // Both series share one scale, so equal temperatures get equal heights on either curve.
  for (const auto* list : {&temperatures, &feelsLike}) {
    for (const auto& v : *list) {
      if (!v) continue;
      low = low ? std::min(*low, *v) : *v;
      high = high ? std::max(*high, *v) : *v;
    }
  }
  // low and high are always set together, so testing one covers both.
  if (!low) return std::nullopt;
  HourlyChartScale scale;
  scale.min = *low;
  scale.max = *high;
  // The floor of 4 also keeps y() from dividing by zero when all values are equal.
  scale.range = std::max(*high - *low, 4.0);
  scale.top = labelFontPixels * 1.6 + 4;
  scale.bottom = canvasHeight - 8;
  return scale;
}

std::vector<CurvePiece> curvePieces(const std::vector<std::optional<double>>& values,
                                    const std::function<double(int)>& xOf, const std::function<double(double)>& yOf) {
  std::vector<CurvePiece> pieces;
  bool open = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) {
      // A gap only closes the piece. The next present value opens a new one, so gaps at the ends
      // or in a row leave no empty pieces.
      open = false;
      continue;
    }
    const ChartPoint point{xOf(static_cast<int>(i)), yOf(*values[i])};
    if (!open) {
      // A value with gaps on both sides stays a piece with a start and no segments.
      pieces.push_back(CurvePiece{point, {}});
      open = true;
      continue;
    }
    CurvePiece& piece = pieces.back();
    const ChartPoint from = piece.segments.empty() ? piece.start : piece.segments.back().to;
    const double middle = (from.x + point.x) / 2;
    // Each control point shares the height of its own end, which makes the curve level there. From
    // (0, 10) to (56, 30) the controls are (28, 10) and (28, 30).
    piece.segments.push_back(CurveSegment{{middle, from.y}, {middle, point.y}, point});
  }
  return pieces;
}

std::vector<std::vector<ChartPoint>> linePieces(const std::vector<std::optional<double>>& values,
                                                const std::function<double(int)>& xOf,
                                                const std::function<double(double)>& yOf) {
  std::vector<std::vector<ChartPoint>> pieces;
  bool open = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) {
      open = false;
      continue;
    }
    // A lone value becomes a piece of one point, for which dashes returns nothing.
    if (!open) pieces.emplace_back();
    open = true;
    pieces.back().push_back({xOf(static_cast<int>(i)), yOf(*values[i])});
  }
  return pieces;
}

std::vector<ChartPoint> flatten(const CurvePiece& piece, int steps) {
  std::vector<ChartPoint> points{piece.start};
  ChartPoint from = piece.start;
  for (const CurveSegment& s : piece.segments) {
    // k starts at 1 because the segment's start is already in the list; two segments at 16 steps
    // give 33 points. At k == steps the weights are 0, 0, 0 and 1, so the last point is exactly
    // the segment's end.
    for (int k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps;
      const double u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      points.push_back({a * from.x + b * s.control1.x + c * s.control2.x + d * s.to.x,
                        a * from.y + b * s.control1.y + c * s.control2.y + d * s.to.y});
    }
    from = s.to;
  }
  return points;
}

std::vector<std::vector<ChartPoint>> dashes(const std::vector<ChartPoint>& polyline, double on, double off) {
  std::vector<std::vector<ChartPoint>> result;
  // The loop below advances by on + off, so a positive `on` and a non-negative `off` guarantee
  // that it ends.
  if (polyline.size() < 2 || on <= 0 || off < 0) return result;
  // Distance along the line at each vertex.
  std::vector<double> at(polyline.size(), 0.0);
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    at[i] = at[i - 1] + std::hypot(polyline[i].x - polyline[i - 1].x, polyline[i].y - polyline[i - 1].y);
  }
  const double length = at.back();
  // Finds the point at distance d, moving `segment` forwards only, so calls sharing an index must
  // not go back along the line. The index stops at the last segment, which keeps segment + 1
  // valid.
  auto pointAt = [&](double d, std::size_t& segment) {
    while (segment + 2 < polyline.size() && at[segment + 1] < d) ++segment;
    const double span = at[segment + 1] - at[segment];
    // Repeated points make a segment of length zero; its start is used instead of dividing by
    // zero.
    const double t = span > 0 ? std::clamp((d - at[segment]) / span, 0.0, 1.0) : 0.0;
    return ChartPoint{polyline[segment].x + (polyline[segment + 1].x - polyline[segment].x) * t,
                      polyline[segment].y + (polyline[segment + 1].y - polyline[segment].y) * t};
  };
  std::size_t segment = 0;
  for (double d = 0; d < length; d += on + off) {
    // The last dash is cut at the end of the line: a length of 25 with 6 on and 4 off gives 0 to
    // 6, 10 to 16 and 20 to 25.
    const double end = std::min(d + on, length);
    std::vector<ChartPoint> dash{pointAt(d, segment)};
    std::size_t walk = segment;
    // Vertices passed before the dash ends are copied, so a dash follows bends rather than cutting
    // across them.
    while (walk + 1 < polyline.size() && at[walk + 1] < end) {
      ++walk;
      dash.push_back(polyline[walk]);
    }
    std::size_t last = walk;
    dash.push_back(pointAt(end, last));
    result.push_back(std::move(dash));
  }
  return result;
}

std::optional<ChartRect> hourlyRainBar(int index, std::optional<double> probabilityPct, double slotWidth,
                                       double width, double height, bool rightToLeft) {
  const double p = std::clamp(probabilityPct.value_or(0.0) / 100.0, 0.0, 1.0);
  // Written as a negation so that NaN, which survives the clamp, also gives no bar.
  if (!(p > 0)) return std::nullopt;
  const double barWidth = 0.46 * slotWidth;
  const double x = slotCenter(index, slotWidth, width, rightToLeft) - barWidth / 2;
  // The bar stands on the foot of the canvas: 25 percent at height 120 gives top 90 and height 30.
  const double top = (1 - p) * height;
  return ChartRect{x, top, barWidth, height - top};
}

DailyFeels dailyFeels(const std::vector<DailyFeelsInput>& days, const std::vector<HourlyFeelsInput>& hours) {
  // Lowest and highest feels-like value of each local date; the first hour of a date sets both.
  std::map<std::string, std::pair<double, double>, std::less<>> byDate;
  for (const HourlyFeelsInput& hour : hours) {
    if (!hour.localDate || !hour.feelsLikeC) continue;
    auto [it, added] = byDate.try_emplace(*hour.localDate, *hour.feelsLikeC, *hour.feelsLikeC);
    if (!added) {
      it->second.first = std::min(it->second.first, *hour.feelsLikeC);
      it->second.second = std::max(it->second.second, *hour.feelsLikeC);
    }
  }
  DailyFeels feels;
  for (const DailyFeelsInput& day : days) {
    std::optional<double> low = day.feelsLikeMinC;
    std::optional<double> high = day.feelsLikeMaxC;
    // The hours are consulted only when the day has neither value of its own, and their date text
    // must equal the day's exactly.
    if (!low && !high) {
      if (const auto it = byDate.find(day.date); it != byDate.end()) {
        low = it->second.first;
        high = it->second.second;
      }
    }
    // Each day adds one entry to both lists, even an empty one, so their indexes stay in step with
    // `days`.
    feels.lows.push_back(low ? low : high);
    feels.highs.push_back(high ? high : low);
  }
  return feels;
}

DailyScale dailyScale(const std::vector<std::optional<double>>& values) {
  std::optional<double> low;
  std::optional<double> high;
  for (const auto& v : values) {
    if (!v) continue;
    low = low ? std::min(*low, *v) : *v;
    high = high ? std::max(*high, *v) : *v;
  }
  // Both defaults apply together or not at all, since low and high are set by the same value.
  return DailyScale{low.value_or(0.0), high.value_or(1.0)};
}

RangeFlexes rangeFlexes(double low, double high, const DailyScale& scale) {
  // A spread under one degree counts as one, which avoids a division by zero on a flat scale.
  const double span = std::max(scale.max - scale.min, 1.0);
  // Halves away from zero, as whole-number rounding does.
  const int top = static_cast<int>(std::round((scale.max - high) / span * 1000));
  // On a scale of 0 to 20, a day from 5 to 15 gives 250, 500 and 250. The minimum bar can push the
  // sum past 1000, so these are relative shares.
  const int bar = std::max(30, static_cast<int>(std::round((high - low) / span * 1000)));
  return RangeFlexes{top, bar, std::max(1000 - top - bar, 0)};
}

double dailyFeelsY(double celsius, const DailyScale& scale, double height) {
  const double span = std::max(scale.max - scale.min, 1.0);
  // Leaves 22 above and below. At height 150 on a scale of 0 to 20, 15 degrees lies at 5/20 * 106
  // + 22 = 48.5.
  const double usable = std::max(height - 44, 8.0);
  return (scale.max - celsius) / span * usable + 22;
}

}  // namespace orvanta::weather
