/*
 * Holds a map camera and paints tiles and polylines for it into one image. Gestures, keys,
 * property writes and controller calls all end in setCamera(), which emits the change signals,
 * asks the layer for the visible tiles and schedules a repaint. Tiles arrive later through the
 * layer's tileReady signal, which only triggers another paint; until then paint() uses what the
 * layer already holds. Painting works in an unturned frame that the painter rotates about the
 * centre, while input offsets are turned back by the same angle.
 */
#include "features/map/presentation/map_view.h"

#include <cmath>
#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QWheelEvent>

#include "features/map/domain/polyline_clip.h"

namespace orvanta {

namespace {

// A fling slows by this factor per frame and ends below kStopSpeed.
constexpr double kFlingDecay = 0.92;
constexpr double kStopSpeed = 0.02;  // pixels per millisecond
constexpr double kMinFlingSpeed = 0.3;

double wrapLongitude(double longitude) {
  // The result lies in [-180, 180): 190 becomes -170, and 180 itself becomes -180 so that the
  // antimeridian has one value.
  const double wrapped = std::remainder(longitude, 360.0);
  return wrapped == 180.0 ? -180.0 : wrapped;
}

std::optional<GeoPoint> pointOf(const QVariant& value) {
  double latitude = NAN, longitude = NAN;
  if (value.typeId() == QMetaType::QVariantMap) {
    const QVariantMap map = value.toMap();
    latitude = map.value(QStringLiteral("latitude"), NAN).toDouble();
    longitude = map.value(QStringLiteral("longitude"), NAN).toDouble();
  } else {
    const QVariantList pair = value.toList();
    if (pair.size() != 2) return std::nullopt;
    latitude = pair[0].toDouble();
    longitude = pair[1].toDouble();
  }
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
  return GeoPoint{latitude, longitude};
}

double nonNegative(const QVariant& value, double fallback) {
  bool ok = false;
  const double v = value.toDouble(&ok);
  return ok && std::isfinite(v) && v >= 0 ? v : fallback;
}

}  // namespace

MapPolyline MapPolyline::fromVariant(const QVariantMap& map) {
  MapPolyline line;
  for (const QVariant& item : map.value(QStringLiteral("points")).toList()) {
    // An unusable point is skipped, not the whole line, so its neighbours are joined directly.
    if (const auto point = pointOf(item)) line.points.push_back(*point);
  }
  const QColor color(map.value(QStringLiteral("color")).toString());
  // A missing or unreadable colour gives an invalid QColor, and the default of the struct then
  // stays.
  if (color.isValid()) line.color = color;
  line.width = nonNegative(map.value(QStringLiteral("width")), line.width);
  const QColor border(map.value(QStringLiteral("borderColor")).toString());
  if (border.isValid()) line.borderColor = border;
  line.borderWidth = nonNegative(map.value(QStringLiteral("borderWidth")), line.borderWidth);
  return line;
}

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
  // flingStep() multiplies the speed by this same constant, so the interval and the distance per
  // step must stay tied to it.
  flingTimer_.setInterval(kFlingFrameMs);
  connect(&flingTimer_, &QTimer::timeout, this, &MapView::flingStep);
}

void MapView::setCamera(const MapCameraState& camera) {
  // An unchanged camera emits nothing and requests no tiles. Otherwise the new camera is stored
  // before any signal, so that handlers already read the new values.
  if (camera == camera_) return;
  camera_ = camera;
  emit cameraChanged();
  bumpRevision();
  emit mapEvent(QStringLiteral("move"));
  requestTiles();
  update();
}

void MapView::bumpRevision() {
  ++revision_;
  emit revisionChanged();
}

bool MapView::move(double latitude, double longitude, double zoom) {
  const auto camera = MapCameraState::make(latitude, longitude, zoom, minZoom_, maxZoom_);
  if (!camera) return false;
  // make() is given no rotation, so the current one is carried over; without this every pan or
  // zoom would lose the map's turn.
  setCamera(camera->withRotation(camera_.rotation));
  return true;
}

bool MapView::rotateTo(double degrees) {
  if (!std::isfinite(degrees)) return false;
  setCamera(camera_.withRotation(degrees));
  return true;
}

void MapView::setLatitude(double latitude) { move(latitude, camera_.center.longitude, camera_.zoom); }
void MapView::setLongitude(double longitude) { move(camera_.center.latitude, longitude, camera_.zoom); }
void MapView::setZoom(double zoom) { move(camera_.center.latitude, camera_.center.longitude, zoom); }

void MapView::setMinZoom(double zoom) {
  if (!std::isfinite(zoom) || zoom == minZoom_) return;
  minZoom_ = zoom;
  emit zoomLimitsChanged();
  // Sends the current zoom through move() again so that the camera is rebuilt under the new
  // limits.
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

void MapView::setBackgroundColor(const QColor& color) {
  if (background_ == color) return;
  background_ = color;
  emit backgroundColorChanged();
  update();
}

void MapView::setPolylines(const QVariantList& polylines) {
  polylinesVariant_ = polylines;
  polylines_.clear();
  // The lines are converted once here, not in each paint; the original list is kept only to be
  // read back through the property.
  for (const QVariant& item : polylines) polylines_.push_back(MapPolyline::fromVariant(item.toMap()));
  emit polylinesChanged();
  update();
}

void MapView::setTileLayer(MapTileLayer* layer) {
  if (layer_ == layer) return;
  // Without this the previous layer would go on repainting the view whenever one of its tiles
  // arrived.
  disconnect(layerConnection_);
  layer_ = layer;
  if (layer_) layerConnection_ = connect(layer_, &MapTileLayer::tileReady, this, [this] { update(); });
  emit tileLayerChanged();
  requestTiles();
  update();
}

bool MapView::fitBounds(double south, double west, double north, double east, double padding) {
  const auto camera = cameraFitting({south, west, north, east}, width(), height(), padding, minZoom_, maxZoom_);
  if (!camera) return false;
  setCamera(camera->withRotation(camera_.rotation));
  return true;
}

// Undoes the map's turn. With the map turned 90° clockwise, north points to the right of the
// screen, so the screen offset (10, 0) becomes the world offset (0, -10).
WorldPoint MapView::screenToWorldOffset(double x, double y) const { return rotateOffset(x, y, -camera_.rotation); }

void MapView::panBy(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // The centre is projected at the current zoom, where one world unit is one screen pixel, so the
  // turned step can be added directly. Positive dx moves the camera right, and the map's content
  // left.
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint step = screenToWorldOffset(dx, dy);
  const GeoPoint moved = unprojectFromWorld({center.x + step.x, center.y + step.y}, camera_.zoom);
  move(moved.latitude, moved.longitude, camera_.zoom);
}

void MapView::zoomAbout(double delta, double x, double y) {
  if (!std::isfinite(delta) || !std::isfinite(x) || !std::isfinite(y)) return;
  // Clamping comes first so that the anchor is computed for the zoom really reached. At the limit
  // the zoom stays the same and so does the centre.
  const double zoom = std::clamp(camera_.zoom + delta, minZoom_, maxZoom_);
  // The point under (x, y) stays under it.
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint offset = screenToWorldOffset(x - width() / 2, y - height() / 2);
  const GeoPoint anchor = unprojectFromWorld({center.x + offset.x, center.y + offset.y}, camera_.zoom);
  const WorldPoint anchorAfter = projectToWorld(anchor, zoom);
  // Keeps the anchor at the same screen offset after the zoom. For one level in, with the centre
  // at x = 1000 and an offset of 100, the anchor moves from 1100 to 2200 and the new centre is
  // 2100.
  const GeoPoint newCenter = unprojectFromWorld({anchorAfter.x - offset.x, anchorAfter.y - offset.y}, zoom);
  move(newCenter.latitude, newCenter.longitude, zoom);
}

QPointF MapView::toScreen(double latitude, double longitude) const {
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint point = projectToWorld({latitude, longitude}, camera_.zoom);
  // The copy of the world nearest to the camera.
  const double worldWidth = kMapTileSize * std::exp2(camera_.zoom);
  // The remainder brings the horizontal distance within half a world width: in a world 1024 pixels
  // wide, a difference of 900 becomes -124, the copy on the other side. Latitude has no such
  // copies.
  const WorldPoint turned =
      rotateOffset(std::remainder(point.x - center.x, worldWidth), point.y - center.y, camera_.rotation);
  return {turned.x + width() / 2, turned.y + height() / 2};
}

QPointF MapView::toCoordinate(double x, double y) const {
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const WorldPoint offset = screenToWorldOffset(x - width() / 2, y - height() / 2);
  const GeoPoint point = unprojectFromWorld({center.x + offset.x, center.y + offset.y}, camera_.zoom);
  return {point.latitude, wrapLongitude(point.longitude)};
}

std::vector<MapTileId> MapView::visibleTileIds() const {
  if (!layer_) return {};
  return visibleTiles(camera_, width(), height(), layer_->tileZoomFor(camera_.zoom));
}

void MapView::requestTiles() {
  // Before layout has given the item a size, or while it is hidden, nothing is requested;
  // geometryChange() and itemChange() ask again once that changes.
  if (!layer_ || !isVisible() || width() <= 0 || height() <= 0) return;
  layer_->want(visibleTileIds());
}

void MapView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // Screen positions are relative to the item, so moving it without resizing leaves them, and the
  // visible tiles, unchanged.
  if (newGeometry.size() != oldGeometry.size()) {
    bumpRevision();
    requestTiles();
    update();
  }
}

void MapView::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickPaintedItem::itemChange(change, value);
  if (change != ItemVisibleHasChanged || !layer_) return;
  // A map that is not shown (its page covered, its panel closed) holds no
  // decoded tiles; shown again, it loads them from the disk cache.
  if (value.boolValue) {
    requestTiles();
    update();
  } else {
    layer_->release();
  }
}

void MapView::paint(QPainter* painter) {
  const QRectF whole(0, 0, width(), height());
  // Both backgrounds are filled before the rotation is applied, so they cover the corners of the
  // view at every angle.
  if (background_.alpha() > 0) painter->fillRect(whole, background_);
  if (layer_ && layer_->background().alpha() > 0) painter->fillRect(whole, layer_->background());
  painter->save();
  if (camera_.rotation != 0) {
    // Moves the origin to the centre, turns, and moves it back, so the map turns about the middle
    // of the view and not its top left corner.
    painter->translate(width() / 2, height() / 2);
    painter->rotate(camera_.rotation);
    painter->translate(-width() / 2, -height() / 2);
  }
  paintTiles(painter);
  paintPolylines(painter);
  painter->restore();
}

// In the unturned frame: the view's centre at (width / 2, height / 2).
void MapView::paintTiles(QPainter* painter) {
  if (!layer_) return;
  const int tileZoom = layer_->tileZoomFor(camera_.zoom);
  // Tiles are drawn larger when the view is deeper than their zoom: view zoom 5.5 on tile zoom 5
  // gives about 1.41, and view zoom 19 on tile zoom 17 gives 4.
  const double scale = std::exp2(camera_.zoom - tileZoom);
  const double tilePixels = kMapTileSize * scale;
  const WorldPoint center = projectToWorld(camera_.center, tileZoom);
  // The centre was projected at the tile zoom, so it is scaled to view pixels here. The origin is
  // where the world's left edge falls in the view.
  const double originX = width() / 2 - center.x * scale;
  const double originY = height() / 2 - center.y * scale;
  const int count = 1 << tileZoom;
  // Smoothing is needed only when tiles are resampled; at scale 1 without rotation they are drawn
  // at their own size.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, camera_.rotation != 0 || std::abs(scale - 1.0) > 1e-6);
  for (const MapTileId& id : visibleTileIds()) {
    // The column as drawn: the wrapped column nearest to the camera.
    double column = id.x;
    // Tile ids are wrapped, so a column may have to be drawn outside the world's own range. At
    // zoom 3 there are 8 columns; with the camera at column 0.2, tile 7 is 6.8 away, more than 4,
    // and is drawn as column -1.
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
      // Each level up halves the column and row. For tile 13, 9 at zoom 5, one level up is tile 6,
      // 4 at zoom 4, and the remainders 1 and 1 select its lower right quarter.
      const MapTileId parent{id.z - up, id.x >> up, id.y >> up};
      if (const QImage* image = layer_->image(parent)) {
        const int part = 1 << up;
        // Measured from the image itself, so tiles of another pixel size are still cut into the
        // right parts.
        const double size = double(image->width()) / part;
        const QRectF source((id.x % part) * size, (id.y % part) * size, size, size);
        painter->drawImage(target, *image, source);
        break;
      }
    }
  }
}

void MapView::paintPolylines(QPainter* painter) {
  if (polylines_.empty()) return;
  const WorldPoint center = projectToWorld(camera_.center, camera_.zoom);
  const double worldWidth = kMapTileSize * std::exp2(camera_.zoom);
  // What the turned view covers, in the unturned frame around its centre.
  const WorldPoint extent = rotatedExtent(width(), height(), camera_.rotation);
  painter->setRenderHint(QPainter::Antialiasing, true);
  for (const MapPolyline& line : polylines_) {
    if (line.points.size() < 2) continue;
    // Half the widest stroke plus two pixels. Clipping to this larger box keeps the round caps at
    // the cut ends out of sight.
    const double reach = (line.width + line.borderWidth) / 2 + 2;
    const PixelBox view{-extent.x / 2 - reach, -extent.y / 2 - reach, extent.x / 2 + reach, extent.y / 2 + reach};
    std::vector<WorldPoint> offsets;
    offsets.reserve(line.points.size());
    double minX = INFINITY, maxX = -INFINITY;
    for (const GeoPoint& p : line.points) {
      // Longitudes are not wrapped here, so a line across the antimeridian stays in one piece; the
      // copies below bring it into view.
      const WorldPoint w = projectToWorld(p, camera_.zoom);
      offsets.push_back({w.x - center.x, w.y - center.y});
      minX = std::min(minX, offsets.back().x);
      maxX = std::max(maxX, offsets.back().x);
    }
    // Every copy of the line that reaches the view (a line drawn with
    // unwrapped longitudes lies partly in the next copy of the world).
    const int first = int(std::ceil((view.left - maxX) / worldWidth));
    const int last = int(std::floor((view.right - minX) / worldWidth));
    for (int copy = first; copy <= last && copy - first < 3; ++copy) {
      // Shifting the box instead of the points lets the same offsets serve every copy; the shift
      // is added back when the points are drawn.
      const PixelBox shifted{view.left - copy * worldWidth, view.top, view.right - copy * worldWidth, view.bottom};
      const auto runs = clipPolylineToBox(offsets, shifted);
      std::vector<QPointF> points;
      // The order matters: all runs of the border are stroked before the line, which would
      // otherwise be covered by it.
      const std::pair<QColor, double> strokes[] = {{line.borderColor, line.width + line.borderWidth},
                                                    {line.color, line.width}};
      for (const auto& [color, penWidth] : strokes) {
        // Qt draws a pen of width 0 as a one-pixel line, so a zero width has to be skipped to draw
        // nothing.
        if (color.alpha() == 0 || penWidth <= 0) continue;
        painter->setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const auto& run : runs) {
          points.clear();
          for (const WorldPoint& p : run) {
            points.emplace_back(p.x + copy * worldWidth + width() / 2, p.y + height() / 2);
          }
          painter->drawPolyline(points.data(), int(points.size()));
        }
      }
    }
  }
  painter->setRenderHint(QPainter::Antialiasing, false);
}

void MapView::mousePressEvent(QMouseEvent* event) {
  if (!interactive_) {
    // Ignoring the event offers it to the items underneath, so a map that is not interactive does
    // not swallow input.
    event->ignore();
    return;
  }
  forceActiveFocus(Qt::MouseFocusReason);
  // Touching a gliding map stops it at once, and the velocity is cleared below so that nothing of
  // the old fling carries into the new gesture.
  stopFling();
  pressed_ = true;
  dragging_ = false;
  pressPos_ = lastPos_ = event->position();
  lastMoveMs_ = event->timestamp();
  velocity_ = {};
  event->accept();
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  if (!dragging_) {
    // Until the pointer has moved a drag distance the press may still be a
    // tap: the map stays put. Then it follows the pointer from the press on.
    const QPointF moved = event->position() - pressPos_;
    // lastPos_ is not advanced while the press is undecided, so the first drag step covers the
    // whole distance since the press and the map catches up with the pointer.
    if (std::hypot(moved.x(), moved.y()) < QGuiApplication::styleHints()->startDragDistance()) return;
    dragging_ = true;
  }
  const QPointF delta = event->position() - lastPos_;
  // At least one millisecond, since two events can carry the same timestamp and the next line
  // divides by this.
  const qint64 elapsed = std::max<qint64>(1, qint64(event->timestamp()) - lastMoveMs_);
  // A smoothed speed in which the newest step weighs most: a previous 1 and a new 2 pixels per
  // millisecond give 1.8. This evens out jitter in the last event before release.
  velocity_ = velocity_ * 0.2 + (delta / double(elapsed)) * 0.8;
  lastPos_ = event->position();
  lastMoveMs_ = event->timestamp();
  // Negated because the camera moves against the pointer: dragging right brings what lies to the
  // left into view.
  panBy(-delta.x(), -delta.y());
}

void MapView::mouseReleaseEvent(QMouseEvent* event) {
  if (!pressed_) return;
  pressed_ = false;
  if (!dragging_) {
    const QPointF point = toCoordinate(event->position().x(), event->position().y());
    emit tapped(point.x(), point.y());
    return;
  }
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

void MapView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!interactive_) {
    event->ignore();
    return;
  }
  zoomAbout(kDoubleClickZoom, event->position().x(), event->position().y());
  // The zoom is applied in one step, so the gesture ends here without a fling.
  emit mapEvent(QStringLiteral("moveEnd"));
  event->accept();
}

void MapView::flingStep() {
  // A speed of 1 pixel per millisecond moves the map 16 pixels in this step, in the direction of
  // the drag before it.
  panBy(-velocity_.x() * kFlingFrameMs, -velocity_.y() * kFlingFrameMs);
  velocity_ *= kFlingDecay;
  // The decay alone would never reach zero. From the slowest permitted start of 0.3, the speed
  // falls below the limit after 33 steps, about half a second.
  if (std::hypot(velocity_.x(), velocity_.y()) < kStopSpeed) {
    stopFling();
    emit mapEvent(QStringLiteral("moveEnd"));
  }
}

void MapView::stopFling() {
  // Callers need not check whether a fling is running; flingingChanged is emitted only when one
  // really stops, and after the timer is off so that handlers read false.
  if (!flingTimer_.isActive()) return;
  flingTimer_.stop();
  emit flingingChanged();
}

void MapView::wheelEvent(QWheelEvent* event) {
  if (!interactive_) {
    event->ignore();
    return;
  }
  // Qt reports 120 units for a usual wheel notch, which zooms by 0.5. Finer devices send less and
  // zoom in proportion: 30 units give 0.125.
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
    // The equal and underscore keys are accepted too, so zooming works whether or not Shift is
    // held on layouts that share them with plus and minus. Zooming about the middle keeps the
    // centre in place.
    case Qt::Key_Equal: zoomAbout(1, width() / 2, height() / 2); break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: zoomAbout(-1, width() / 2, height() / 2); break;
    // Keys the map does not use are passed on, so shortcuts and Tab navigation around it keep
    // working.
    default: event->ignore(); return;
  }
  event->accept();
}

}  // namespace orvanta
