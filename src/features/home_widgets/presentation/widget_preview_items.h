#pragma once
// The painted parts of the widget previews as Qt Quick items: the forecast
// chart of a preview and one band bar of the air-quality chart.
//
//   WidgetForecastCanvas { preview: card.preview; daily: true; color: card.preview.foreground
//                          textScale: 1.2; rightToLeft: card.LayoutMirroring.enabled }
//   AirWidgetBar { value: 121; width: 18; height: 30 }
#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "features/home_widgets/presentation/home_widget_preview_model.h"

class QPainter;

namespace orvanta {

// An item whose picture is painted once per change into an image that the
// scene graph shows as a texture. A gallery makes a dozen cards at once:
// a painted item would allocate, clear and copy a pixmap for each of them
// before painting it, which costs more than the painting itself.
class WidgetImageItem : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit WidgetImageItem(QQuickItem* parent = nullptr);

 protected:
  // Paints the picture in item coordinates on a cleared, antialiased painter.
  virtual void paintImage(QPainter& painter);
  // Asks for the picture to be painted again before the next frame.
  void repaintImage();

  QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  bool stale_ = true;
};

class WidgetForecastCanvas : public WidgetImageItem {
  Q_OBJECT
  QML_ELEMENT
  // The chart's points come from the preview; it repaints when it changes.
  Q_PROPERTY(orvanta::HomeWidgetPreviewModel* preview READ preview WRITE setPreview NOTIFY changed)
  Q_PROPERTY(bool daily READ daily WRITE setDaily NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
  Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)
  // The top part of the item above the drawing: the labels of the highest
  // temperatures stand above the drawing's top edge and are painted there.
  Q_PROPERTY(double topOverflow READ topOverflow WRITE setTopOverflow NOTIFY changed)
  Q_PROPERTY(int repaints READ repaints NOTIFY changed)

 public:
  explicit WidgetForecastCanvas(QQuickItem* parent = nullptr);

  HomeWidgetPreviewModel* preview() const { return preview_; }
  bool daily() const { return daily_; }
  QColor color() const { return color_; }
  double textScale() const { return textScale_; }
  bool rightToLeft() const { return rightToLeft_; }
  double topOverflow() const { return topOverflow_; }
  int repaints() const { return repaints_; }
  void setPreview(HomeWidgetPreviewModel* preview);
  void setDaily(bool daily);
  void setColor(const QColor& color);
  void setTextScale(double scale);
  void setRightToLeft(bool rightToLeft);
  void setTopOverflow(double overflow);

 signals:
  void changed();

 protected:
  void paintImage(QPainter& painter) override;

 private:
  void repaint();

  QPointer<HomeWidgetPreviewModel> preview_;
  QMetaObject::Connection previewConnection_;
  bool daily_ = false;
  QColor color_ = Qt::white;
  double textScale_ = 1;
  bool rightToLeft_ = false;
  double topOverflow_ = 0;
  int repaints_ = 0;
};

// The card of a preview: a rounded gradient with a thin border over a soft
// shadow. The item reaches `inset` beyond the card on every side, so the
// shadow has room.
class WidgetCardBackground : public WidgetImageItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor start MEMBER start_ NOTIFY changed)
  Q_PROPERTY(QColor middle MEMBER middle_ NOTIFY changed)
  Q_PROPERTY(QColor end MEMBER end_ NOTIFY changed)
  Q_PROPERTY(QColor border MEMBER border_ NOTIFY changed)
  Q_PROPERTY(QColor shadow MEMBER shadow_ NOTIFY changed)
  // From the top-left to the bottom-right corner; else from left to right.
  Q_PROPERTY(bool diagonal MEMBER diagonal_ NOTIFY changed)
  Q_PROPERTY(double inset MEMBER inset_ NOTIFY changed)

 public:
  explicit WidgetCardBackground(QQuickItem* parent = nullptr);

 signals:
  void changed();

 protected:
  void paintImage(QPainter& painter) override;

 private:
  QColor start_;
  QColor middle_;
  QColor end_;
  QColor border_ = Qt::transparent;
  QColor shadow_ = Qt::transparent;
  bool diagonal_ = true;
  double inset_ = 0;
};

class AirWidgetBar : public WidgetImageItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)

 public:
  explicit AirWidgetBar(QQuickItem* parent = nullptr);
  double value() const { return value_; }
  void setValue(double value);

 signals:
  void changed();

 protected:
  void paintImage(QPainter& painter) override;

 private:
  double value_ = 0;
};

}  // namespace orvanta
