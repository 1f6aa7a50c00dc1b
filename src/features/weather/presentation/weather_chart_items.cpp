/*
 * Connects QML properties to the painter functions that do the drawing. A setter stores its value,
 * signals the change and requests a repaint; paint later gathers the stored fields into the
 * arguments of one painter function. Changes of width or height take the same route through
 * requestRepaint. The lists stay as QML gave them and are converted anew at each paint.
 */
#include "features/weather/presentation/weather_chart_items.h"

#include <cmath>

#include <QPainter>

#include "features/weather/presentation/weather_painters.h"

namespace orvanta::weather {

namespace {

// null, undefined and anything that is not a finite number read as absent.
OptionalValues valuesOf(const QVariantList& list) {
  OptionalValues values;
  values.reserve(list.size());
  for (const QVariant& item : list) {
    bool ok = false;
    // ok stays false for null and undefined, so the 0.0 given for them is never taken as a
    // reading.
    const double v = item.isValid() && !item.isNull() ? item.toDouble(&ok) : 0.0;
    // An absent entry keeps its slot, so positions still line up with the other lists: 10, null,
    // 12 becomes three entries with the middle one empty. NaN and infinity convert successfully,
    // hence the separate finite test.
    values.push_back(ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt);
  }
  return values;
}

}  // namespace

WeatherPaintedItem::WeatherPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  // Size changes are connected to requestRepaint so that they count in repaints_ like property
  // changes.
  connect(this, &QQuickItem::widthChanged, this, &WeatherPaintedItem::requestRepaint);
  connect(this, &QQuickItem::heightChanged, this, &WeatherPaintedItem::requestRepaint);
}

void WeatherPaintedItem::requestRepaint() {
  // Counts requests, not paints: several setters called before the next frame each add one, while
  // Qt may merge their update() calls into a single paint.
  ++repaints_;
  emit repaintsChanged();
  update();
}

// With `always` true the setter skips the comparison, so assigning an equal value still signals
// and repaints. With false an equal value returns early, which keeps a repeated assignment from
// causing work. The field is written before changed() is emitted, so handlers read the new value.
#define ORVANTA_SETTER(Class, name, Type, field, always)  \
  void Class::name(Type v) {                              \
    if (!(always) && field == v) return;                  \
    field = v;                                            \
    emit changed();                                       \
    requestRepaint();                                     \
  }

// The list properties pass true and the single values pass false.
ORVANTA_SETTER(HourlyForecastCanvas, setTemperatures, const QVariantList&, temperatures_, true)
ORVANTA_SETTER(HourlyForecastCanvas, setFeelsLike, const QVariantList&, feelsLike_, true)
ORVANTA_SETTER(HourlyForecastCanvas, setPrecipitation, const QVariantList&, precipitation_, true)
ORVANTA_SETTER(HourlyForecastCanvas, setLabels, const QStringList&, labels_, true)
ORVANTA_SETTER(HourlyForecastCanvas, setSlotWidth, qreal, slotWidth_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setRightToLeft, bool, rightToLeft_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setLabelFont, const QFont&, labelFont_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setLabelColor, const QColor&, labelColor_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setStripeColor, const QColor&, stripeColor_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setFeelsLikeColor, const QColor&, feelsLikeColor_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setTextScale, qreal, textScale_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setChartWidth, qreal, chartWidth_, false)
ORVANTA_SETTER(HourlyForecastCanvas, setViewLeft, qreal, viewLeft_, false)

ORVANTA_SETTER(DailyFeelsCanvas, setLows, const QVariantList&, lows_, true)
ORVANTA_SETTER(DailyFeelsCanvas, setHighs, const QVariantList&, highs_, true)
ORVANTA_SETTER(DailyFeelsCanvas, setScaleMin, qreal, scaleMin_, false)
ORVANTA_SETTER(DailyFeelsCanvas, setScaleMax, qreal, scaleMax_, false)
ORVANTA_SETTER(DailyFeelsCanvas, setSlotWidth, qreal, slotWidth_, false)
ORVANTA_SETTER(DailyFeelsCanvas, setRightToLeft, bool, rightToLeft_, false)
ORVANTA_SETTER(DailyFeelsCanvas, setColor, const QColor&, color_, false)

ORVANTA_SETTER(LegendStroke, setColor, const QColor&, color_, false)
ORVANTA_SETTER(LegendStroke, setDashed, bool, dashed_, false)

ORVANTA_SETTER(AqiDial, setAqi, const QVariant&, aqi_, false)
ORVANTA_SETTER(AqiDial, setTrackColor, const QColor&, trackColor_, false)
ORVANTA_SETTER(AqiDial, setWide, bool, wide_, false)

ORVANTA_SETTER(AqiStackedBar, setValue, qreal, value_, false)

#undef ORVANTA_SETTER

void HourlyForecastCanvas::paint(QPainter* painter) {
  HourlyCurveData data;
  data.temperatures = valuesOf(temperatures_);
  data.feelsLike = valuesOf(feelsLike_);
  data.precipitation = valuesOf(precipitation_);
  data.labels.assign(labels_.begin(), labels_.end());
  data.slotWidth = slotWidth_;
  data.rightToLeft = rightToLeft_;
  // Filled by position: the three colours share one type, so swapping two of them would still
  // compile and paint the wrong parts.
  HourlyCurveStyle style{labelFont_, labelColor_, stripeColor_, feelsLikeColor_, textScale_};
  // Without a positive chart width the item itself is as wide as the whole chart.
  if (chartWidth_ <= 0) {
    paintHourlyCurves(*painter, size(), data, style);
    return;
  }
  // Here the item is a window onto a wider chart. With a chart width of 2400, an item width of 360
  // and viewLeft_ at 600, the curves are laid out over 2400 and the window passed has left 600 and
  // width 360. The height is the item's own in both cases.
  paintHourlyCurves(*painter, QSizeF(chartWidth_, height()), data, style, ChartWindow{viewLeft_, width()});
}

void DailyFeelsCanvas::paint(QPainter* painter) {
  // The lows and highs are converted separately and share one scale, so both are placed by the
  // same minimum and maximum.
  paintDailyFeels(*painter, size(), valuesOf(lows_), valuesOf(highs_), DailyScale{scaleMin_, scaleMax_}, slotWidth_,
                  rightToLeft_, color_);
}

void LegendStroke::paint(QPainter* painter) { paintLegendStroke(*painter, size(), color_, dashed_); }

void AqiDial::paint(QPainter* painter) {
  std::optional<std::int64_t> aqi;
  bool ok = false;
  const qlonglong value = aqi_.isValid() && !aqi_.isNull() ? aqi_.toLongLong(&ok) : 0;
  // A null, undefined or unconvertible value leaves aqi empty, which keeps "no reading" apart from
  // a real index of 0.
  if (ok) aqi = value;
  paintAqiDial(*painter, size(), aqi, trackColor_, wide_);
}

void AqiStackedBar::paint(QPainter* painter) { paintAqiBar(*painter, size(), value_, 4); }

}  // namespace orvanta::weather
