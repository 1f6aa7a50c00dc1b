/*
 * Draws the weather pictures with QPainter from plain data passed in as arguments, keeping nothing
 * between calls. The domain functions work out slots, curves, dashes, arcs and bar parts; the
 * helpers here turn those points and packed colours into Qt's types, and the paint functions
 * stroke and fill them in layers, later ones on top. paintHourlyCurves saves and restores the
 * painter, while the others leave their pen, hints or clip set, so a caller that goes on drawing
 * has to save the painter itself.
 */
#include "features/weather/presentation/weather_painters.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "features/weather/domain/air_quality_geometry.h"
#include "features/weather/domain/forecast_colors.h"
#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {

namespace {

// Keeps the alpha byte, which the plain QColor constructor for such a value would drop: 0x143D7FD9
// has alpha 0x14, or 20 of 255, about 8 percent.
QColor argb(std::uint32_t value) { return QColor::fromRgba(value); }

// Replaces the alpha instead of scaling it; a caller that wants to fade a translucent colour has
// to multiply first, as paintDailyFeels does.
QColor withAlpha(QColor color, double alpha) {
  color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  return color;
}

QPointF toQt(const ChartPoint& p) { return {p.x, p.y}; }

// A segment holds only its control points and its end, and begins where the one before it stopped,
// so the order of the segments matters.
QPainterPath pathOf(const CurvePiece& piece) {
  QPainterPath path(toQt(piece.start));
  for (const CurveSegment& s : piece.segments) path.cubicTo(toQt(s.control1), toQt(s.control2), toQt(s.to));
  return path;
}

// Draws each dash as a line of its own instead of using Qt's dash pattern. Round caps add half the
// pen's width at both ends, so with a pen of 2 each gap looks 2 shorter than dashes() made it.
void strokeDashed(QPainter& painter, const std::vector<ChartPoint>& polyline, const QPen& pen) {
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const auto& dash : dashes(polyline)) {
    QPolygonF line;
    for (const ChartPoint& p : dash) line << toQt(p);
    painter.drawPolyline(line);
  }
}

int presentCount(const OptionalValues& values) {
  return static_cast<int>(std::count_if(values.begin(), values.end(), [](const auto& v) { return v.has_value(); }));
}

// Takes a brush so that a gradient can colour a stroke; a plain colour converts by itself.
QPen roundPen(const QBrush& brush, double width) {
  QPen pen(brush, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// The hours [first, last] whose slots reach into the window, widened by one
// hour each side: a curve runs on to its neighbour and a label may be wider
// than its slot. Without a window, every hour.
struct HourRange {
  // The defaults make an empty range: first greater than last means no hour.
  int first = 0;
  int last = -1;
};

// Tests each slot by its position, so it works in both directions. With slots of 56 starting at 0,
// 56, 112 and so on, a window from 100 to 300 meets hours 1 to 5, and the result is 0 to 6. A slot
// that only touches the window's edge does not count.
HourRange hoursToPaint(int hours, double slotWidth, double chartWidth, bool rtl,
                       const std::optional<ChartWindow>& window) {
  if (!window) return {0, hours - 1};
  // Starts as an impossible range, so that the first hit sets both ends and no hit leaves it
  // empty.
  HourRange range{hours, -1};
  for (int i = 0; i < hours; ++i) {
    const double left = slotLeft(i, slotWidth, chartWidth, rtl);
    if (left + slotWidth <= window->left || left >= window->left + window->width) continue;
    range.first = std::min(range.first, i);
    range.last = std::max(range.last, i);
  }
  if (range.first > range.last) return range;  // nothing shows
  return {std::max(0, range.first - 1), std::min(hours - 1, range.last + 1)};
}

// The values with everything outside `range` left out. A curve segment
// depends only on its two ends, so the segments kept are the ones of the
// whole curve.
OptionalValues within(const OptionalValues& values, const HourRange& range) {
  // Keeps the full length with gaps outside the range, because the index decides the x position.
  // The list may be shorter than the chart's hours, hence the second bound.
  OptionalValues kept(values.size());
  for (int i = std::max(0, range.first); i <= range.last && i < static_cast<int>(values.size()); ++i) kept[i] = values[i];
  return kept;
}

// Compares the line's horizontal extent with [from, to], edges included. The smallest and largest
// x are searched for because a line may run right to left.
bool reachesInto(const std::vector<ChartPoint>& line, double from, double to) {
  if (line.empty()) return false;
  const auto [low, high] = std::minmax_element(line.begin(), line.end(),
                                               [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
  return high->x >= from && low->x <= to;
}

}  // namespace

// `size` is that of the whole chart, even when `window` selects a part of it: slot positions are
// computed from the full width and then shifted. The painter comes back in the state it had, also
// on the early returns.
void paintHourlyCurves(QPainter& painter, QSizeF size, const HourlyCurveData& data, const HourlyCurveStyle& style,
                       std::optional<ChartWindow> window) {
  const double width = size.width();
  const double height = size.height();
  const double w = data.slotWidth;
  const bool rtl = data.rightToLeft;
  // The longest list sets the number of hours; each loop below checks its own list's length again.
  const int hours = static_cast<int>(std::max({data.temperatures.size(), data.feelsLike.size(),
                                               data.precipitation.size()}));
  const HourRange range = hoursToPaint(hours, w, width, rtl, window);
  if (range.first > range.last) return;
  painter.save();
  // From here on all coordinates are those of the whole chart.
  if (window) painter.translate(-window->left, 0);
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto xc = [&](int i) { return slotCenter(i, w, width, rtl); };

  // 1. Stripes on every odd hour.
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.stripeColor);
  // Setting the lowest bit gives the first odd hour of the range: 4 becomes 5, and 5 stays.
  // Stripes thus belong to hours and do not jump while scrolling.
  for (int i = range.first | 1; i <= range.last; i += 2) {
    painter.drawRoundedRect(QRectF(slotLeft(i, w, width, rtl), 0, w, height), 8, 8);
  }

  // 2. Precipitation bars.
  for (int i = range.first; i <= range.last && i < static_cast<int>(data.precipitation.size()); ++i) {
    const auto bar = hourlyRainBar(i, data.precipitation[i], w, width, height, rtl);
    if (!bar) continue;
    // Runs from the foot to this bar's own top, so a low bar fades out as fully as a high one.
    QLinearGradient gradient(0, height, 0, bar->top);
    gradient.setColorAt(0, argb(0x8A3D7FD9));
    gradient.setColorAt(1, argb(0x143D7FD9));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(bar->left, bar->top, bar->width, bar->height), 8, 8);
  }

  // 3. The vertical scale, over every hour so that it stays put while the
  // chart scrolls; without values there is nothing more.
  const double fontPixels =
      (style.labelFont.pixelSize() > 0 ? style.labelFont.pixelSize()
                                       : (style.labelFont.pointSizeF() > 0 ? style.labelFont.pointSizeF() : 14)) *
      style.textScale;
  const auto scale = hourlyChartScale(data.temperatures, data.feelsLike, height, fontPixels);
  if (!scale) {
    // Without this the caller's painter would stay shifted by the window.
    painter.restore();
    return;
  }
  auto y = [&](double v) { return scale->y(v); };
  const QColor hot = argb(forecastColorForTemperature(scale->max));
  const QColor cold = argb(forecastColorForTemperature(scale->min));

  // 5. The temperature area and line.
  if (presentCount(data.temperatures) >= 2) {
    for (const CurvePiece& piece : curvePieces(within(data.temperatures, range), xc, y)) {
      // A single value between gaps has no segment to stroke; its dot in step 7 still shows it.
      if (piece.segments.empty()) continue;
      const QPainterPath line = pathOf(piece);
      // Down from the line's end and back along the foot to below its start:
      // the line runs right to left in right-to-left charts.
      QPainterPath area = line;
      area.lineTo(line.currentPosition().x(), height);
      area.lineTo(piece.start.x, height);
      area.closeSubpath();
      QLinearGradient fill(0, 0, 0, height);
      fill.setColorAt(0, withAlpha(hot, 0.35));
      fill.setColorAt(1, withAlpha(cold, 0.02));
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      painter.drawPath(area);
      // Spans the scale and not the piece, so that the same height has the same colour in all
      // pieces of the line.
      QLinearGradient stroke(0, scale->top, 0, scale->bottom);
      stroke.setColorAt(0, hot);
      stroke.setColorAt(1, cold);
      painter.setBrush(Qt::NoBrush);
      painter.setPen(roundPen(QBrush(stroke), 2.5));
      painter.drawPath(line);
    }
  }

  // 6. The dashed feels-like line. Its dashes are counted from the start of
  // each piece of the whole curve, so that they do not shift while the chart
  // scrolls; only those that reach into the window are drawn.
  if (presentCount(data.feelsLike) >= 2) {
    const QPen pen = roundPen(style.feelsLikeColor, 2.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // One slot is added on each side, so a window from 100 to 300 with slots of 56 keeps dashes
    // between 44 and 356. Without a window the limits are so wide that everything passes.
    const double from = window ? window->left - w : -1e300;
    const double to = window ? window->left + window->width + w : 1e300;
    // Takes all the values, unlike the temperature line: cutting them to the range would move the
    // start from which the dashes are counted.
    for (const CurvePiece& piece : curvePieces(data.feelsLike, xc, y)) {
      if (piece.segments.empty()) continue;
      const std::vector<ChartPoint> polyline = flatten(piece);
      if (!reachesInto(polyline, from, to)) continue;
      for (const auto& dash : dashes(polyline)) {
        if (!reachesInto(dash, from, to)) continue;
        QPolygonF line;
        for (const ChartPoint& p : dash) line << toQt(p);
        painter.drawPolyline(line);
      }
    }
  }

  // 7. Temperature dots and their labels, laid out left to right.
  QFont font = style.labelFont;
  // setPixelSize needs a value above zero, so a tiny text scale still gives 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontPixels))));
  painter.setFont(font);
  for (int i = range.first; i <= range.last && i < static_cast<int>(data.temperatures.size()); ++i) {
    const auto& v = data.temperatures[i];
    // A missing hour gets neither a dot nor a label, even when the list holds a text for it.
    if (!v) continue;
    const QPointF centre(xc(i), y(*v));
    painter.setPen(Qt::NoPen);
    painter.setBrush(argb(forecastColorForTemperature(*v)));
    painter.drawEllipse(centre, 3.5, 3.5);
    if (i >= static_cast<int>(data.labels.size())) continue;
    const QString& label = data.labels[i];
    QTextLayout layout(label, font);
    QTextOption option;
    // Keeps a sign in front of its number in right-to-left charts as well.
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    // No width is set, so the label stays on one line; its size is known only after endLayout().
    QTextLine line = layout.createLine();
    layout.endLayout();
    const double labelWidth = line.naturalTextWidth();
    const double labelHeight = line.height();
    painter.setPen(style.labelColor);
    // Centred over the dot, with 6 between the label's foot and the dot's centre. A label 20 wide
    // and 14 high over a dot at (100, 60) is drawn at (90, 40).
    layout.draw(&painter, QPointF(centre.x() - labelWidth / 2, centre.y() - labelHeight - 6));
  }

  // 8. Feels-like dots.
  painter.setPen(Qt::NoPen);
  painter.setBrush(style.feelsLikeColor);
  for (int i = range.first; i <= range.last && i < static_cast<int>(data.feelsLike.size()); ++i) {
    if (data.feelsLike[i]) painter.drawEllipse(QPointF(xc(i), y(*data.feelsLike[i])), 2.5, 2.5);
  }
  painter.restore();
}

// Expects the scale on which the days' range bars were laid out. `size` is the whole chart here,
// as there is no window.
void paintDailyFeels(QPainter& painter, QSizeF size, const OptionalValues& lows, const OptionalValues& highs,
                     const DailyScale& scale, double slotWidth, bool rightToLeft, const QColor& color) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto x = [&](int i) { return slotCenter(i, slotWidth, size.width(), rightToLeft); };
  auto y = [&](double v) { return dailyFeelsY(v, scale, size.height()); };
  // Three quarters of the colour's own alpha: 1.0 becomes 0.75 and 0.5 becomes 0.375, which sets
  // the lows apart from the highs.
  const QColor lowColor = withAlpha(color, color.alphaF() * 0.75);
  for (const auto& [values, lineColor] : {std::pair{&highs, color}, std::pair{&lows, lowColor}}) {
    if (presentCount(*values) < 2) continue;
    for (const auto& piece : linePieces(*values, x, y)) {
      // A day whose neighbours have no value makes a piece of one point, which gives no line.
      if (piece.size() >= 2) strokeDashed(painter, piece, roundPen(lineColor, 2.0));
    }
  }
}

// Runs along the middle from edge to edge; with a pen of 2.5 the round caps reach 1.25 beyond both
// ends.
void paintLegendStroke(QPainter& painter, QSizeF size, const QColor& color, bool dashed) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const double middle = size.height() / 2;
  const QPen pen = roundPen(color, 2.5);
  if (dashed) {
    strokeDashed(painter, {{0, middle}, {size.width(), middle}}, pen);
  } else {
    painter.setPen(pen);
    painter.drawLine(QPointF(0, middle), QPointF(size.width(), middle));
  }
}

// Without a reading the segments are painted in the plain track colour; with one, each track is
// tinted with its band's colour and the filled part goes on top.
void paintAqiDial(QPainter& painter, QSizeF size, std::optional<std::int64_t> aqi, const QColor& trackColor,
                  bool wide) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  const AqiDialGeometry dial = aqiDial(aqi, size.width(), size.height(), wide);
  const QRectF arc(dial.arc.left, dial.arc.top, dial.arc.width, dial.arc.height);
  painter.setBrush(Qt::NoBrush);
  // QPainter's angles are in 1/16 degree, counter-clockwise: the negated
  // clockwise angle.
  auto sixteenths = [](double radians) { return static_cast<int>(std::lround(-radians * 180 / kPi * 16)); };
  for (const AqiDialSegment& segment : dial.segments) {
    const QColor band = argb(WeatherFormat::aqiColor(std::string(aqiBandName(segment.band))));
    QColor track = trackColor;
    if (aqi) {
      // The band colour at 0.24 over the track.
      const double a = 0.24;
      // Per channel: a band of 0.2 over a track of 0.8 gives 0.2 * 0.24 + 0.8 * 0.76 = 0.656. The
      // alpha stays that of the track.
      track = QColor::fromRgbF(static_cast<float>(band.redF() * a + trackColor.redF() * (1 - a)),
                               static_cast<float>(band.greenF() * a + trackColor.greenF() * (1 - a)),
                               static_cast<float>(band.blueF() * a + trackColor.blueF() * (1 - a)),
                               trackColor.alphaF());
    }
    QPen pen(track, dial.strokeWidth);
    // Flat ends stop exactly at the segment's angles; round ones would reach into the next
    // segment.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawArc(arc, sixteenths(segment.startAngle), sixteenths(segment.sweep));
    if (segment.fillSweep > 0) {
      pen.setColor(band);
      painter.setPen(pen);
      // Starts at the same angle as the track, so the fill covers its beginning and leaves the
      // rest visible.
      painter.drawArc(arc, sixteenths(segment.startAngle), sixteenths(segment.fillSweep));
    }
  }
}

// Rounds only the upper corners, by clipping the parts to an outline. The clip replaces one set
// earlier and is still on the painter afterwards.
void paintAqiBar(QPainter& painter, QSizeF size, double value, double topRadius) {
  painter.setPen(Qt::NoPen);
  // Held to half the width and height, so that the two corners cannot overlap: a radius of 8 on a
  // bar 6 wide and 40 high becomes 3. At 0 the bar stays square and is not clipped.
  const double r = std::min({topRadius, size.width() / 2, size.height() / 2});
  if (r > 0) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.moveTo(0, size.height());
    outline.lineTo(0, r);
    outline.quadTo(0, 0, r, 0);
    outline.lineTo(size.width() - r, 0);
    outline.quadTo(size.width(), 0, size.width(), r);
    outline.lineTo(size.width(), size.height());
    outline.closeSubpath();
    painter.setClipPath(outline);
  }
  for (const AqiBarPart& part : aqiBarParts(value, size.height())) {
    painter.fillRect(QRectF(0, part.top, size.width(), part.bottom - part.top), argb(aqiBarColor(part.band)));
  }
}

}  // namespace orvanta::weather
