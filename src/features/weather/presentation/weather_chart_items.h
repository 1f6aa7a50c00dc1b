/*
 * Holds the inputs of each weather picture in plain fields and paints it through QPainter. A value
 * bound in QML lands in a private field, the class tells QML through a single `changed` signal,
 * and the scene graph calls paint() later, so whatever a picture needs has to be in the fields by
 * then. paint() may run on the render thread while the GUI thread waits: it can read the fields,
 * but should not emit signals or create QObjects. The common base adds a repaint counter and
 * leaves paint() pure virtual, so it cannot be created by itself.
 */
#pragma once
// The painted pictures of the weather tab and the air-quality pages, as Qt
// Quick items. Each repaints only when one of its properties changes; a list
// property counts as changed whenever QML hands over a new list. Numbers of
// the lists may be null or undefined for "no value".
//
//   HourlyForecastCanvas {      // as wide as the scroller, following it
//       x: strip.contentX; width: strip.width; chartWidth: hours * slot; viewLeft: x
//       temperatures: model.hourlyTemperatures; feelsLike: model.hourlyFeelsLike
//       precipitation: model.hourlyPrecipitation; labels: model.hourlyTemperatureLabels
//       slotWidth: slot; rightToLeft: Qt.application.layoutDirection === Qt.RightToLeft
//   }
//   AqiDial { aqi: 87; trackColor: Theme.colors.surfaceContainerHighest }

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvanta::weather {

// Counts repaints asked for (tests of "only on change").
class WeatherPaintedItem : public QQuickPaintedItem {
  Q_OBJECT
  Q_PROPERTY(int repaints READ repaints NOTIFY repaintsChanged)

 public:
  explicit WeatherPaintedItem(QQuickItem* parent = nullptr);
  int repaints() const { return repaints_; }

 signals:
  void repaintsChanged();

 protected:
  // The way for the derived items to move the counter, which is private and read-only for QML.
  void requestRepaint();

 private:
  // Can run ahead of the pictures drawn: the scene graph may answer several requests before a
  // frame with one paint().
  int repaints_ = 0;
};

// Index i stands for the same hour in the value lists and the labels; the details model fills them
// together, one entry per hour. With chartWidth and viewLeft the item need not grow with the
// forecast: 48 hours at 56 make a chart 2688 wide, while an item 400 wide keeps a picture of 400
// and shows the chart from viewLeft to viewLeft + 400.
class HourlyForecastCanvas : public WeatherPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList temperatures READ temperatures WRITE setTemperatures NOTIFY changed)
  Q_PROPERTY(QVariantList feelsLike READ feelsLike WRITE setFeelsLike NOTIFY changed)
  Q_PROPERTY(QVariantList precipitation READ precipitation WRITE setPrecipitation NOTIFY changed)
  Q_PROPERTY(QStringList labels READ labels WRITE setLabels NOTIFY changed)
  Q_PROPERTY(qreal slotWidth READ slotWidth WRITE setSlotWidth NOTIFY changed)
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)
  Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont NOTIFY changed)
  Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY changed)
  Q_PROPERTY(QColor stripeColor READ stripeColor WRITE setStripeColor NOTIFY changed)
  Q_PROPERTY(QColor feelsLikeColor READ feelsLikeColor WRITE setFeelsLikeColor NOTIFY changed)
  Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
  // The whole chart's width, of which the item shows `width` from `viewLeft`
  // on; 0 for a chart as wide as the item.
  Q_PROPERTY(qreal chartWidth READ chartWidth WRITE setChartWidth NOTIFY changed)
  Q_PROPERTY(qreal viewLeft READ viewLeft WRITE setViewLeft NOTIFY changed)

 public:
  explicit HourlyForecastCanvas(QQuickItem* parent = nullptr) : WeatherPaintedItem(parent) {}
  void paint(QPainter* painter) override;
  // The getters return copies, but Qt's lists share their storage until one side writes, so
  // reading one does not walk over its hours.
  QVariantList temperatures() const { return temperatures_; }
  QVariantList feelsLike() const { return feelsLike_; }
  QVariantList precipitation() const { return precipitation_; }
  QStringList labels() const { return labels_; }
  qreal slotWidth() const { return slotWidth_; }
  bool rightToLeft() const { return rightToLeft_; }
  QFont labelFont() const { return labelFont_; }
  QColor labelColor() const { return labelColor_; }
  QColor stripeColor() const { return stripeColor_; }
  QColor feelsLikeColor() const { return feelsLikeColor_; }
  qreal textScale() const { return textScale_; }
  qreal chartWidth() const { return chartWidth_; }
  qreal viewLeft() const { return viewLeft_; }

  void setTemperatures(const QVariantList& v);
  void setFeelsLike(const QVariantList& v);
  void setPrecipitation(const QVariantList& v);
  void setLabels(const QStringList& v);
  void setSlotWidth(qreal v);
  void setRightToLeft(bool v);
  void setLabelFont(const QFont& v);
  void setLabelColor(const QColor& v);
  void setStripeColor(const QColor& v);
  void setFeelsLikeColor(const QColor& v);
  void setTextScale(qreal v);
  void setChartWidth(qreal v);
  void setViewLeft(qreal v);

 signals:
  // One signal for all the properties: a binding to slotWidth is evaluated again when viewLeft
  // changes too, which happens throughout a scroll.
  void changed();

 private:
  QVariantList temperatures_;
  QVariantList feelsLike_;
  QVariantList precipitation_;
  QStringList labels_;
  qreal slotWidth_ = 56;
  bool rightToLeft_ = false;
  // A default-made QFont is the application's font and may carry a point size instead of a pixel
  // size; paintHourlyCurves therefore tries both.
  QFont labelFont_;
  QColor labelColor_ = Qt::black;
  // Alpha 13 of 255, about 5 percent, so that a stripe tints the surface behind it instead of
  // covering it.
  QColor stripeColor_ = QColor(0, 0, 0, 13);
  // Written as alpha, red, green, blue. This QColor constructor ignores the alpha byte, so a
  // translucent default would need QColor::fromRgba.
  QColor feelsLikeColor_ = QColor(0xFF7D5260);
  qreal textScale_ = 1;
  qreal chartWidth_ = 0;
  qreal viewLeft_ = 0;
};

// Lows and highs are indexed by day, null where a day has none. The scale is an input because the
// range bars of the days are placed on it too: both need the details model's dailyScaleMin and
// dailyScaleMax, or the lines and the bars no longer share one axis.
class DailyFeelsCanvas : public WeatherPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList lows READ lows WRITE setLows NOTIFY changed)
  Q_PROPERTY(QVariantList highs READ highs WRITE setHighs NOTIFY changed)
  Q_PROPERTY(qreal scaleMin READ scaleMin WRITE setScaleMin NOTIFY changed)
  Q_PROPERTY(qreal scaleMax READ scaleMax WRITE setScaleMax NOTIFY changed)
  Q_PROPERTY(qreal slotWidth READ slotWidth WRITE setSlotWidth NOTIFY changed)
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit DailyFeelsCanvas(QQuickItem* parent = nullptr) : WeatherPaintedItem(parent) {}
  void paint(QPainter* painter) override;
  QVariantList lows() const { return lows_; }
  QVariantList highs() const { return highs_; }
  qreal scaleMin() const { return scaleMin_; }
  qreal scaleMax() const { return scaleMax_; }
  qreal slotWidth() const { return slotWidth_; }
  bool rightToLeft() const { return rightToLeft_; }
  QColor color() const { return color_; }
  void setLows(const QVariantList& v);
  void setHighs(const QVariantList& v);
  void setScaleMin(qreal v);
  void setScaleMax(qreal v);
  void setSlotWidth(qreal v);
  void setRightToLeft(bool v);
  void setColor(const QColor& v);

 signals:
  void changed();

 private:
  QVariantList lows_;
  QVariantList highs_;
  // 0 to 1 keeps the span above zero until a real scale is set; the details model falls back to
  // the same pair.
  qreal scaleMin_ = 0;
  qreal scaleMax_ = 1;
  qreal slotWidth_ = 64;
  bool rightToLeft_ = false;
  QColor color_ = QColor(0xFF7D5260);
};

// Knows nothing of the chart it explains, so its colour and dashing have to be set to match the
// line there.
class LegendStroke : public WeatherPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY changed)

 public:
  explicit LegendStroke(QQuickItem* parent = nullptr) : WeatherPaintedItem(parent) {}
  void paint(QPainter* painter) override;
  QColor color() const { return color_; }
  bool dashed() const { return dashed_; }
  void setColor(const QColor& v);
  void setDashed(bool v);

 signals:
  void changed();

 private:
  QColor color_ = Qt::black;
  bool dashed_ = false;
};

// The reading is a QVariant and not an int because 0 is a reading as well: a dial without one must
// stay distinct from a dial at 0.
class AqiDial : public WeatherPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // A whole number, or null/undefined for no reading.
  Q_PROPERTY(QVariant aqi READ aqi WRITE setAqi NOTIFY changed)
  Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)

 public:
  explicit AqiDial(QQuickItem* parent = nullptr) : WeatherPaintedItem(parent) {}
  void paint(QPainter* painter) override;
  QVariant aqi() const { return aqi_; }
  QColor trackColor() const { return trackColor_; }
  bool wide() const { return wide_; }
  void setAqi(const QVariant& v);
  void setTrackColor(const QColor& v);
  void setWide(bool v);

 signals:
  void changed();

 private:
  // Starts invalid, which QML sees as undefined, so the dial has no reading until one is set.
  QVariant aqi_;
  QColor trackColor_ = QColor(0xE0, 0xE0, 0xE0);
  bool wide_ = false;
};

// Takes a plain number and so, unlike the dial, has no form for a missing reading; 0 is the value
// it starts with.
class AqiStackedBar : public WeatherPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY changed)

 public:
  explicit AqiStackedBar(QQuickItem* parent = nullptr) : WeatherPaintedItem(parent) {}
  void paint(QPainter* painter) override;
  qreal value() const { return value_; }
  void setValue(qreal v);

 signals:
  void changed();

 private:
  qreal value_ = 0;
};

}  // namespace orvanta::weather
