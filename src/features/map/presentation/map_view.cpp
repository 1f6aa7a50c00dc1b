#include "features/map/presentation/map_view.h"

#include <cmath>

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace orvanta {

namespace {

// A fling slows by this factor per frame and ends below kStopSpeed.
constexpr double kFlingDecay = 0.92;
constexpr double kStopSpeed = 0.02;  // pixels per millisecond
constexpr double kMinFlingSpeed = 0.3;

}  // namespace

MapView::MapView(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::LeftButton);
  setFlag(ItemIsFocusScope, false);
  setActiveFocusOnTab(true);
  setAntialiasing(false);
  // Painted into an image with the raster engine on every graphics backend
  // (a framebuffer target exists only on OpenGL): the same drawing and cost
  // everywhere, and no second copy of each tile as a texture of the GL paint
  // engine's own cache.
  setRenderTarget(QQuickPaintedItem::Image);
  flingTimer_.setInterval(kFlingFrameMs);
  connect(&flingTimer_, &QTimer::timeout, this, &MapView::flingStep);
}

void MapView::setCamera(const MapCameraState& camera) {
  if (camera == camera_) return;
  camera_ = camera;
  emit cameraChanged();
  emit mapEvent(QStringLiteral("move"));
  requestTiles();
  feedVectorLayer(true);
  update();
}

bool MapView::move(double latitude, double longitude, double zoom) {
  const auto camera = MapCameraState::make(latitude, longitude, zoom, minZoom_, maxZoom_);
  if (!camera) return false;
  setCamera(*camera);
  return true;
}

void MapView::setLatitude(double latitude) { move(latitude, camera_.center.longitude, camera_.zoom); }
void MapView::setLongitude(double longitude) { move(camera_.center.latitude, longitude, camera_.zoom); }
void MapView::setZoom(double zoom) { move(camera_.center.latitude, camera_.center.longitude, zoom); }

void MapView::setMinZoom(double zoom) {
  if (!std::isfinite(zoom) || zoom == minZoom_) return;
  minZoom_ = zoom;
  emit zoomLimitsChanged();
  setZoom(camera_.zoom);
}

void MapView::setMaxZoom(double zoom) {
  if (!std::isfinite(zoom) || zoom == maxZoom_) return;
  maxZoom_ = zoom;
  emit zoomLimitsChanged();
  setZoom(camera_.zoom);
}

void MapView::setInteractive(bool interactive) {
  if (interactive_ == interactive) return;
  interactive_ = interactive;
  emit interactiveChanged();
}

void MapView::setTileLayer(MapTileLayer* layer) {
  if (layer_ == layer) return;
  disconnect(layerConnection_);
  layer_ = layer;
  if (layer_) layerConnection_ = connect(layer_, &MapTileLayer::tileReady, this, [this] { update(); });
  emit tileLayerChanged();
  requestTiles();
  update();
}

void MapView::setVectorLayer(VectorTileLayer* layer) {
  if (vectorLayer_ == layer) return;
  disconnect(vectorConnection_);
  if (vectorLayer_) vectorLayer_->attach(nullptr);
  vectorLayer_ = layer;
  if (vectorLayer_) {
    vectorConnection_ = connect(vectorLayer_, &VectorTileLayer::repaintNeeded, this, [this] { update(); });
    vectorLayer_->attach(this);
    feedVectorLayer(false);
  }
  emit vectorLayerChanged();
  update();
}

void MapView::feedVectorLayer(bool moved) {
  if (!vectorLayer_ || !isVisible() || width() <= 0 || height() <= 0) return;
  vectorLayer_->viewChanged(camera_, width(), height(), 0, moved);
}

bool MapView::fitBounds(double south, double west, double north, double east, double padding) {
  const auto camera = cameraFitting({south, west, north, east}, width(), height(), padding, minZoom_, maxZoom_);
  if (!camera) return false;
  setCamera(*camera);
  return true;
}

void MapView::panBy(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const GeoPoint moved = unprojectFromWorld({center.x + dx, center.y + dy}, camera_.zoom);
  move(moved.latitude, moved.longitude, camera_.zoom);
}

void MapView::zoomAbout(double delta, double x, double y) {
  if (!std::isfinite(delta) || !std::isfinite(x) || !std::isfinite(y)) return;
  const double zoom = std::clamp(camera_.zoom + delta, minZoom_, maxZoom_);
  // The point under (x, y) stays under it.
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint under{center.x + x - width() / 2, center.y + y - height() / 2};
  const GeoPoint anchor = unprojectFromWorld(under, camera_.zoom);
  const WorldPoint anchorAfter = projectToWorld(anchor, zoom);
  const GeoPoint newCenter =
      unprojectFromWorld({anchorAfter.x - (x - width() / 2), anchorAfter.y - (y - height() / 2)}, zoom);
  move(newCenter.latitude, newCenter.longitude, zoom);
}

QPointF MapView::toScreen(double latitude, double longitude) const {
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint point = projectToWorld({latitude, longitude}, camera_.zoom);
  return {point.x - center.x + width() / 2, point.y - center.y + height() / 2};
}

QPointF MapView::toCoordinate(double x, double y) const {
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const GeoPoint point = unprojectFromWorld({center.x + x - width() / 2, center.y + y - height() / 2}, camera_.zoom);
  return {point.latitude, point.longitude};
}

std::vector<MapTileId> MapView::visibleTileIds() const {
  if (!layer_) return {};
  return visibleTiles(camera_, width(), height(), layer_->tileZoomFor(camera_.zoom));
}

void MapView::requestTiles() {
  if (!layer_ || !isVisible() || width() <= 0 || height() <= 0) return;
  layer_->want(visibleTileIds());
}

void MapView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.size() != oldGeometry.size()) {
    requestTiles();
    feedVectorLayer(false);
    update();
  }
}

void MapView::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change != ItemVisibleHasChanged) return;
  // A map that is not shown (its page covered, its panel closed) holds no
  // decoded tiles; shown again, it loads them from the disk cache (and the
  // vector layer restores them from its finished tiles).
  if (value.boolValue) {
    requestTiles();
    feedVectorLayer(false);
    update();
  } else {
    if (layer_) layer_->release();
    if (vectorLayer_) vectorLayer_->release();
  }
}

void MapView::paint(QPainter* painter) {
  if (vectorLayer_) {
    vectorLayer_->paint(*painter);
    return;
  }
  if (!layer_) return;
  const QColor background = layer_->background();
  if (background.alpha() > 0) painter->fillRect(QRectF(0, 0, width(), height()), background);
  const int tileZoom = layer_->tileZoomFor(camera_.zoom);
  const double scale = std::exp2(camera_.zoom - tileZoom);
  const double tilePixels = kMapTileSize * scale;
  const WorldPoint center = projectToWorld(camera_.center, tileZoom);
  const double originX = width() / 2 - center.x * scale;
  const double originY = height() / 2 - center.y * scale;
  const int count = 1 << tileZoom;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, std::abs(scale - 1.0) > 1e-6);
  for (const MapTileId& id : visibleTileIds()) {
    // The column as drawn: the wrapped column nearest to the camera.
    double column = id.x;
    const double centerColumn = center.x / kMapTileSize;
    while (column - centerColumn > count / 2.0) column -= count;
    while (centerColumn - column > count / 2.0) column += count;
    const QRectF target(originX + column * tilePixels, originY + id.y * tilePixels, tilePixels, tilePixels);
    if (const QImage* image = layer_->image(id)) {
      painter->drawImage(target, *image);
      continue;
    }
    // Until the tile arrives: its nearest loaded ancestor, scaled up.
    for (int up = 1; up <= 3 && id.z - up >= 0; ++up) {
      const MapTileId parent{id.z - up, id.x >> up, id.y >> up};
      if (const QImage* image = layer_->image(parent)) {
        const int part = 1 << up;
        const double size = double(image->width()) / part;
        const QRectF source((id.x % part) * size, (id.y % part) * size, size, size);
        painter->drawImage(target, *image, source);
        break;
      }
    }
  }
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (!interactive_) {
    event->ignore();
    return;
  }
  forceActiveFocus(Qt::MouseFocusReason);
  stopFling();
  dragging_ = true;
  lastPos_ = event->position();
  lastMoveMs_ = event->timestamp();
  velocity_ = {};
  event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPointF delta = event->position() - lastPos_;
  const qint64 elapsed = std::max<qint64>(1, qint64(event->timestamp()) - lastMoveMs_);
  velocity_ = velocity_ * 0.2 + (delta / double(elapsed)) * 0.8;
  lastPos_ = event->position();
  lastMoveMs_ = event->timestamp();
  panBy(-delta.x(), -delta.y());
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) return;
  dragging_ = false;
  // A pause before release means the user stopped the map.
  const bool recent = qint64(event->timestamp()) - lastMoveMs_ < 100;
  if (recent && std::hypot(velocity_.x(), velocity_.y()) >= kMinFlingSpeed) {
    flingTimer_.start();
    emit flingingChanged();
    emit mapEvent(QStringLiteral("flingStart"));
  } else {
    emit mapEvent(QStringLiteral("moveEnd"));
  }
}

void MapView::flingStep() {
  panBy(-velocity_.x() * kFlingFrameMs, -velocity_.y() * kFlingFrameMs);
  velocity_ *= kFlingDecay;
  if (std::hypot(velocity_.x(), velocity_.y()) < kStopSpeed) {
    stopFling();
    emit mapEvent(QStringLiteral("moveEnd"));
  }
}

void MapView::stopFling() {
  if (!flingTimer_.isActive()) return;
  flingTimer_.stop();
  emit flingingChanged();
}

void MapView::wheelEvent(QWheelEvent* event) {
  if (!interactive_) {
    event->ignore();
    return;
  }
  const double steps = event->angleDelta().y() / 120.0;
  if (steps != 0) zoomAbout(steps * kWheelStepZoom, event->position().x(), event->position().y());
  event->accept();
}

void MapView::keyPressEvent(QKeyEvent* event) {
  if (!interactive_) {
    event->ignore();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left: panBy(-kKeyPanPixels, 0); break;
    case Qt::Key_Right: panBy(kKeyPanPixels, 0); break;
    case Qt::Key_Up: panBy(0, -kKeyPanPixels); break;
    case Qt::Key_Down: panBy(0, kKeyPanPixels); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomAbout(1, width() / 2, height() / 2); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: zoomAbout(-1, width() / 2, height() / 2); break;
    default: event->ignore(); return;
  }
  event->accept();
}

}  // namespace orvanta
