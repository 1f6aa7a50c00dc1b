#pragma once
// The geometry of the forecast charts, apart from any drawing: the chart
// scale, where each hour or day sits (mirrored right to left), the vertical
// scale of the hourly curves, the curves themselves (split at missing values,
// cubic segments that run flat through every point), dashes cut along a
// path, the precipitation bars, the daily feels-like values and the flexes
// of a day's range bar.
//
//   const double s = forecastChartScale(textScale);      // 1 … 1.6
//   HourlyChartScale scale = *hourlyChartScale(temps, feels, 120 * s, 14 * textScale);
//   auto pieces = curvePieces(temps, [&](int i) { return slotCenter(i, 56 * s, width, rtl); }, scale);

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::weather {

struct ChartPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

// The text scale applied to 1, kept within 1.0 … 1.6.
double forecastChartScale(double textScale);

inline constexpr double kHourlySlotWidth = 56;
inline constexpr double kHourlyCanvasHeight = 120;
inline constexpr double kDailySlotWidth = 64;
inline constexpr double kDailyBarAreaHeight = 150;

// The centre of slot i counted from the start side of a strip `width` wide.
double slotCenter(int index, double slotWidth, double width, bool rightToLeft);
// The left edge of slot i.
double slotLeft(int index, double slotWidth, double width, bool rightToLeft);

// The vertical scale of the hourly curves over every present temperature and
// feels-like value: a spread under 4 degrees is centred, not stretched.
struct HourlyChartScale {
  double min = 0;
  double max = 0;
  double range = 4;
  double top = 0;     // below the labels
  double bottom = 0;  // 8 above the canvas's foot
  double y(double celsius) const;
};
// None when no value is present (nothing but stripes and bars is drawn).
// `labelFontPixels` is the label style's size after the text scale.
std::optional<HourlyChartScale> hourlyChartScale(const std::vector<std::optional<double>>& temperatures,
                                                 const std::vector<std::optional<double>>& feelsLike,
                                                 double canvasHeight, double labelFontPixels);

// One cubic segment ending at `to`.
struct CurveSegment {
  ChartPoint control1;
  ChartPoint control2;
  ChartPoint to;
  friend bool operator==(const CurveSegment&, const CurveSegment&) = default;
};
// A connected piece of a curve: a start and the segments after it.
struct CurvePiece {
  ChartPoint start;
  std::vector<CurveSegment> segments;
  friend bool operator==(const CurvePiece&, const CurvePiece&) = default;
};

// A missing value ends a piece; each next present value adds a segment whose
// control points sit half way across at the heights of its two ends.
std::vector<CurvePiece> curvePieces(const std::vector<std::optional<double>>& values,
                                    const std::function<double(int)>& xOf, const std::function<double(double)>& yOf);
// Straight segments, split the same way (the daily feels-like lines).
std::vector<std::vector<ChartPoint>> linePieces(const std::vector<std::optional<double>>& values,
                                                const std::function<double(int)>& xOf,
                                                const std::function<double(double)>& yOf);

// A piece as a polyline: each cubic segment cut into `steps` straight parts.
std::vector<ChartPoint> flatten(const CurvePiece& piece, int steps = 16);

inline constexpr double kDashLength = 6;
inline constexpr double kDashGap = 4;
// Dashes along a polyline: 6 drawn, 4 left out, from its start; each dash is
// its own polyline so that each gets its caps.
std::vector<std::vector<ChartPoint>> dashes(const std::vector<ChartPoint>& polyline, double on = kDashLength,
                                            double off = kDashGap);

// The precipitation bar of hour i (probability in percent, absent as 0,
// clamped to 0 … 100): none when there is no rain to show.
std::optional<ChartRect> hourlyRainBar(int index, std::optional<double> probabilityPct, double slotWidth,
                                       double width, double height, bool rightToLeft);

// The daily feels-like lows and highs: a day's own values, or else the
// lowest and highest feels-like of the hours of its local date; a lone value
// stands for both.
struct DailyFeels {
  std::vector<std::optional<double>> lows;
  std::vector<std::optional<double>> highs;
  friend bool operator==(const DailyFeels&, const DailyFeels&) = default;
};
struct DailyFeelsInput {
  std::string date;  // YYYY-MM-DD
  std::optional<double> feelsLikeMinC;
  std::optional<double> feelsLikeMaxC;
};
struct HourlyFeelsInput {
  std::optional<std::string> localDate;
  std::optional<double> feelsLikeC;
};
DailyFeels dailyFeels(const std::vector<DailyFeelsInput>& days, const std::vector<HourlyFeelsInput>& hours);

// The shared scale of the daily strip: 0 … 1 without values.
struct DailyScale {
  double min = 0;
  double max = 1;
  friend bool operator==(const DailyScale&, const DailyScale&) = default;
};
DailyScale dailyScale(const std::vector<std::optional<double>>& values);

// How a day's range column shares its height: space above, the bar (at
// least 30 of 1000), space below.
struct RangeFlexes {
  int top = 0;
  int bar = 0;
  int bottom = 0;
  friend bool operator==(const RangeFlexes&, const RangeFlexes&) = default;
};
RangeFlexes rangeFlexes(double low, double high, const DailyScale& scale);

// The feels-like overlay's height of a value on a canvas `height` high.
double dailyFeelsY(double celsius, const DailyScale& scale, double height);

}  // namespace orvanta::weather
