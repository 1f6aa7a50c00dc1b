/*
 * Connects the QML items to the painter functions. Constructors set up the render target and the
 * repaint triggers: a change of size for all three items, and the changed signal for the two that
 * have properties of their own. paint then passes the current fields on, turning each flag and its
 * value into an optional.
 */
#include "features/qibla/presentation/qibla_items.h"

#include <QPainter>

#include "features/qibla/presentation/painting/qibla_painters.h"

namespace orvanta::qibla {

namespace {
// Painted into an image on every backend, as the map is.
void prepare(QQuickPaintedItem& item) {
  item.setRenderTarget(QQuickPaintedItem::Image);
  item.setAntialiasing(true);
  // The item is also the connection's context object, so the connection ends with it and the
  // captured reference is not used afterwards.
  QObject::connect(&item, &QQuickItem::widthChanged, &item, [&item] { item.update(); });
  QObject::connect(&item, &QQuickItem::heightChanged, &item, [&item] { item.update(); });
}
}  // namespace

CompassDial::CompassDial(QQuickItem* parent) : QQuickPaintedItem(parent) {
  prepare(*this);
  // update only schedules a repaint, so several properties set in a row can share one paint.
  connect(this, &CompassDial::changed, this, [this] { update(); });
}

void CompassDial::paint(QPainter* painter) {
  // A false flag becomes nullopt, which keeps the stored 0 from being drawn as a real heading or
  // bearing of north.
  paintCompassDial(*painter, QPointF(width() / 2, height() / 2), radius_,
                   hasHeading_ ? std::optional<double>(heading_) : std::nullopt,
                   hasBearing_ ? std::optional<double>(bearing_) : std::nullopt,
                   CompassLabels{north_, east_, south_, west_, fontFamily_});
}

KaabaMark::KaabaMark(QQuickItem* parent) : QQuickPaintedItem(parent) { prepare(*this); }

void KaabaMark::paint(QPainter* painter) { paintKaabaMark(*painter, QRectF(0, 0, width(), height())); }

QiblaOverlay::QiblaOverlay(QQuickItem* parent) : QQuickPaintedItem(parent) {
  prepare(*this);
  connect(this, &QiblaOverlay::changed, this, [this] { update(); });
}

void QiblaOverlay::paint(QPainter* painter) {
  // One flag decides both arrow values, so the painter gets both or neither.
  paintQiblaOverlay(*painter, QSizeF(width(), height()), hasPin_ ? std::optional<QPointF>(pin_) : std::nullopt,
                    hasArrow_ ? std::optional<QPointF>(arrowBase_) : std::nullopt,
                    hasArrow_ ? std::optional<QPointF>(arrowDirection_) : std::nullopt, lineColor_);
}

}  // namespace orvanta::qibla
