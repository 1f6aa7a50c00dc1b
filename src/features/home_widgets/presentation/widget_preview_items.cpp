#include "features/home_widgets/presentation/widget_preview_items.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>

#include "features/home_widgets/presentation/air_widget_preview.h"
#include "features/home_widgets/presentation/widget_forecast_chart.h"

namespace orvanta {

WidgetForecastCanvas::WidgetForecastCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void WidgetForecastCanvas::paint(QPainter* painter) {
  if (!preview_) return;
  WidgetForecastStyle style;
  style.daily = daily_;
  style.rightToLeft = rightToLeft_;
  style.color = color_;
  style.scale = textScale_;
  const double overflow = std::clamp(topOverflow_, 0.0, height());
  painter->translate(0, overflow);
  paintWidgetForecast(*painter, QSizeF(width(), height() - overflow), preview_->chart(), style);
}

void WidgetForecastCanvas::repaint() {
  ++repaints_;
  update();
  emit changed();
}

void WidgetForecastCanvas::setPreview(HomeWidgetPreviewModel* preview) {
  if (preview_ == preview) return;
  disconnect(previewConnection_);
  preview_ = preview;
  if (preview) previewConnection_ = connect(preview, &HomeWidgetPreviewModel::changed, this, [this] { repaint(); });
  repaint();
}

void WidgetForecastCanvas::setDaily(bool daily) {
  if (daily_ == daily) return;
  daily_ = daily;
  repaint();
}

void WidgetForecastCanvas::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  repaint();
}

void WidgetForecastCanvas::setTextScale(double scale) {
  if (textScale_ == scale) return;
  textScale_ = scale;
  repaint();
}

void WidgetForecastCanvas::setTopOverflow(double overflow) {
  if (topOverflow_ == overflow) return;
  topOverflow_ = overflow;
  repaint();
}

void WidgetForecastCanvas::setRightToLeft(bool rightToLeft) {
  if (rightToLeft_ == rightToLeft) return;
  rightToLeft_ = rightToLeft;
  repaint();
}

WidgetCardBackground::WidgetCardBackground(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &WidgetCardBackground::changed, this, [this] { update(); });
}

void WidgetCardBackground::paint(QPainter* painter) {
  constexpr double kRadius = 16;
  constexpr double kShadowOffset = 6;
  constexpr double kShadowBlur = 18;
  constexpr int kShadowSteps = 6;
  const QRectF card(inset_, inset_, width() - 2 * inset_, height() - 2 * inset_);
  if (card.width() <= 0 || card.height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  // A blur of 18 approximated by rings that fade outwards.
  if (shadow_.alpha() > 0) {
    for (int i = kShadowSteps; i >= 1; --i) {
      const double spread = kShadowBlur / 2 * i / kShadowSteps;
      QColor ring = shadow_;
      ring.setAlphaF(shadow_.alphaF() / kShadowSteps);
      painter->setBrush(ring);
      painter->drawRoundedRect(card.translated(0, kShadowOffset).adjusted(-spread, -spread, spread, spread),
                               kRadius + spread, kRadius + spread);
    }
  }
  QLinearGradient gradient(card.topLeft(), diagonal_ ? card.bottomRight() : card.topRight());
  gradient.setColorAt(0, start_);
  gradient.setColorAt(0.5, middle_);
  gradient.setColorAt(1, end_);
  painter->setBrush(gradient);
  painter->setPen(border_.alpha() > 0 ? QPen(border_, 1) : QPen(Qt::NoPen));
  painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

AirWidgetBar::AirWidgetBar(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void AirWidgetBar::paint(QPainter* painter) { paintAirWidgetBar(*painter, size(), value_); }

void AirWidgetBar::setValue(double value) {
  if (value_ == value) return;
  value_ = value;
  update();
  emit changed();
}

}  // namespace orvanta
