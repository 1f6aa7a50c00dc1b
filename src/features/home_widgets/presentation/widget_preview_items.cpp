/*
 * Paints the preview pictures with QPainter into images and hands them to the Qt Quick scene graph
 * as textures. A shared base holds a stale flag: repaintImage() sets it and schedules an update,
 * then updatePaintNode() calls the subclass's paintImage() and clears it, so updates without a
 * change keep the texture they have. The forecast canvas also listens to its preview model, and
 * the card background feeds its own change signal into the same path. The forecast and the air bar
 * leave the actual drawing to paint functions declared elsewhere.
 */
#include "features/home_widgets/presentation/widget_preview_items.h"

#include <algorithm>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include "features/home_widgets/presentation/air_widget_preview.h"
#include "features/home_widgets/presentation/widget_forecast_chart.h"

namespace orvanta {

WidgetImageItem::WidgetImageItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void WidgetImageItem::paintImage(QPainter&) {}

void WidgetImageItem::repaintImage() {
  stale_ = true;
  update();
}

void WidgetImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  // The picture is drawn relative to the item's own origin, so a mere move needs no new painting.
  if (newGeometry.size() != oldGeometry.size()) repaintImage();
}

// Qt Quick calls this while the GUI thread is blocked, which is why paintImage() may read the
// item's members without locking. Outside that moment, node and texture must not be touched.
QSGNode* WidgetImageItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
  auto* node = static_cast<QSGImageNode*>(oldNode);
  QQuickWindow* shown = window();
  const double ratio = shown ? shown->effectiveDevicePixelRatio() : 1.0;
  // Whole pixels, shown one to one, as a painted item would.
  const QSize itemSize(qRound(width()), qRound(height()));
  // The item size is rounded before scaling, so image and node rectangle agree: a width of 100.4
  // becomes 100, and at ratio 1.5 the image is 150 pixels wide for a rectangle of 100.
  const QSize pixels(qRound(itemSize.width() * ratio), qRound(itemSize.height() * ratio));
  // Returning null tells the scene graph that the item has no node any more, so the old one has to
  // be deleted here. An item that later gets a size starts over with a new node.
  if (!shown || pixels.isEmpty()) {
    delete node;
    stale_ = true;
    return nullptr;
  }
  if (!node) {
    node = shown->createImageNode();
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    stale_ = true;
  }
  if (stale_ || !node->texture()) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
      paintImage(painter);
    }
    // The node owns its texture, but not every scene graph deletes the one it
    // replaces: hand it over without ownership and delete the old one here.
    QSGTexture* previous = node->texture();
    node->setOwnsTexture(false);
    node->setTexture(shown->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setOwnsTexture(true);
    delete previous;
    stale_ = false;
  }
  node->setRect(QRectF(QPointF(0, 0), QSizeF(itemSize)));
  return node;
}

WidgetForecastCanvas::WidgetForecastCanvas(QQuickItem* parent) : WidgetImageItem(parent) {}

void WidgetForecastCanvas::paintImage(QPainter& painter) {
  if (!preview_) return;
  WidgetForecastStyle style;
  style.daily = daily_;
  style.rightToLeft = rightToLeft_;
  style.color = color_;
  style.scale = textScale_;
  // With a height of 100 and an overflow of 20 the chart gets 80 units, starting 20 lower, and
  // labels drawn above its top edge land in the free strip. The clamp keeps the chart height from
  // going negative.
  const double overflow = std::clamp(topOverflow_, 0.0, height());
  painter.translate(0, overflow);
  paintWidgetForecast(painter, QSizeF(width(), height() - overflow), preview_->chart(), style);
}

void WidgetForecastCanvas::repaint() {
  // Counts requests, not paintings: three setters called before one frame add three, yet the image
  // is painted once.
  ++repaints_;
  repaintImage();
  emit changed();
}

void WidgetForecastCanvas::setPreview(HomeWidgetPreviewModel* preview) {
  if (preview_ == preview) return;
  // Without this the former model would go on triggering repaints after being replaced.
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

WidgetCardBackground::WidgetCardBackground(QQuickItem* parent) : WidgetImageItem(parent) {
  // The properties are bound straight to members and have no setters, so their shared notify
  // signal is the one place where a change can be turned into a repaint.
  connect(this, &WidgetCardBackground::changed, this, [this] { repaintImage(); });
}

void WidgetCardBackground::paintImage(QPainter& painter) {
  constexpr double kRadius = 16;
  constexpr double kShadowOffset = 6;
  constexpr double kShadowBlur = 18;
  constexpr int kShadowSteps = 6;
  const QRectF card(inset_, inset_, width() - 2 * inset_, height() - 2 * inset_);
  if (card.width() <= 0 || card.height() <= 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // A blur of 18 approximated by rings that fade outwards.
  if (shadow_.alpha() > 0) {
    for (int i = kShadowSteps; i >= 1; --i) {
      // The spread runs from 9 at i = 6 down to 1.5 at i = 1. Each ring carries a sixth of the
      // shadow's alpha, so the area covered by all six is the darkest and the outermost edge the
      // faintest.
      const double spread = kShadowBlur / 2 * i / kShadowSteps;
      QColor ring = shadow_;
      ring.setAlphaF(shadow_.alphaF() / kShadowSteps);
      painter.setBrush(ring);
      painter.drawRoundedRect(card.translated(0, kShadowOffset).adjusted(-spread, -spread, spread, spread),
                               kRadius + spread, kRadius + spread);
    }
  }
  QLinearGradient gradient(card.topLeft(), diagonal_ ? card.bottomRight() : card.topRight());
  gradient.setColorAt(0, start_);
  gradient.setColorAt(0.5, middle_);
  gradient.setColorAt(1, end_);
  painter.setBrush(gradient);
  painter.setPen(border_.alpha() > 0 ? QPen(border_, 1) : QPen(Qt::NoPen));
  // A pen one unit wide is centred on its path; moving the path in by half a unit keeps the border
  // inside the card.
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

AirWidgetBar::AirWidgetBar(QQuickItem* parent) : WidgetImageItem(parent) {}

void AirWidgetBar::paintImage(QPainter& painter) { paintAirWidgetBar(painter, size(), value_); }

void AirWidgetBar::setValue(double value) {
  if (value_ == value) return;
  value_ = value;
  repaintImage();
  emit changed();
}

}  // namespace orvanta
