/*
 * Turns a pin on the map into a line to the Kaaba and into the points, angles and texts shown over
 * the map. Data flows one way: attach and setPin store the pin, pinMoved derives direction, path
 * and polyline from it, and follow projects these through the view's camera. A camera event enters
 * at follow, so panning does not rebuild the line. Zoom and rotation calls only command the view;
 * the model catches up when the view signals a revision.
 */
#include "features/qibla/presentation/qibla_map_model.h"

#include <algorithm>
#include <cmath>

#include "core/l10n/qml/qt_text.h"
#include "features/qibla/domain/qibla.h"
#include "features/qibla/domain/qibla_texts.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta::qibla {

QiblaMapModel::QiblaMapModel(QObject* parent) : ScopedViewModel("qibla.map", parent) {}
// Cut here because QObject's own destructor would disconnect only after this class's members are
// gone.
QiblaMapModel::~QiblaMapModel() { disconnect(viewConnection_); }

// The pin starts at the current place, read once: a later change of the
// place does not move it.
void QiblaMapModel::attach() {
  const auto place = scope().read(weather::weatherLocationProvider);
  start_ = pin_ = {place.latitude, place.longitude};
  emit startChanged();
  pinMoved();
}

void QiblaMapModel::setView(MapView* view) {
  if (view_ == view) return;
  // Otherwise the previous view's camera would go on driving follow. On the first call the handle
  // is empty and this does nothing.
  disconnect(viewConnection_);
  view_ = view;
  if (view_) viewConnection_ = connect(view_, &MapView::revisionChanged, this, &QiblaMapModel::follow);
  emit viewChanged();
  // Runs for a null view too, which drops the screen values computed for the old one.
  follow();
}

void QiblaMapModel::setSatellite(bool satellite) {
  if (satellite_ == satellite) return;
  satellite_ = satellite;
  emit satelliteChanged();
}

QColor QiblaMapModel::crossColor() const { return satellite_ ? QColor(0xFF102D38) : QColor(0xFF174D59); }

QPointF QiblaMapModel::pinPoint() const { return screen_ ? QPointF(screen_->pin.x, screen_->pin.y) : QPointF(); }
QPointF QiblaMapModel::arrowBase() const {
  return hasArrow() ? QPointF(screen_->arrowBase->x, screen_->arrowBase->y) : QPointF();
}
// hasArrow tests only arrowBase, so this relies on arrowDirection being set whenever arrowBase is.
QPointF QiblaMapModel::arrowDirection() const {
  return hasArrow() ? QPointF(screen_->arrowDirection->x, screen_->arrowDirection->y) : QPointF();
}

bool QiblaMapModel::atMinZoom() const { return view_ && view_->zoom() <= view_->minZoom(); }
bool QiblaMapModel::atMaxZoom() const { return view_ && view_->zoom() >= view_->maxZoom(); }

void QiblaMapModel::setPin(double latitude, double longitude) {
  // A NaN or infinite coordinate leaves the pin where it was and emits nothing.
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
  pin_ = {latitude, longitude};
  pinMoved();
}

void QiblaMapModel::placeAt(double latitude, double longitude) {
  setPin(latitude, longitude);
  if (view_) view_->move(latitude, longitude, kLocatedZoom);
}

void QiblaMapModel::pinMoved() {
  direction_ = directionFrom(pin_.latitude, pin_.longitude);
  // Without a direction the path is emptied, so no line of the previous pin remains.
  path_ = direction_ ? pathToKaaba(pin_.latitude, pin_.longitude) : std::vector<GeoPoint>{};
  lines_.clear();
  if (path_.size() >= 2) {
    QVariantList points;
    // Only the drawn copy is unwrapped; follow works on path_ as pathToKaaba returned it.
    for (const GeoPoint& p : unwrapLongitudes(path_)) points.append(QVariant(QVariantList{p.latitude, p.longitude}));
    lines_.append(QVariantMap{{QStringLiteral("points"), points},
                              {QStringLiteral("color"), QStringLiteral("#FF1A1A")},
                              {QStringLiteral("width"), 6},
                              {QStringLiteral("borderColor"), QStringLiteral("#FFF176")},
                              {QStringLiteral("borderWidth"), 4}});
  }
  // Handlers of this signal still see the old screen values; those are renewed by follow just
  // below.
  emit pinChanged();
  follow();
}

void QiblaMapModel::follow() {
  // setView can lead here before a scope is bound, when the settings cannot be read.
  const AppLanguage language = bound() ? scope().read(settingsControllerProvider).language() : kDefaultAppLanguage;
  screen_.reset();
  // Before the map is laid out there is no camera.
  if (view_ && view_->width() > 0 && view_->height() > 0) {
    const MapView& view = *view_;
    screen_ = screenQibla(
        pin_, direction_, path_,
        [&view](GeoPoint p) {
          const QPointF at = view.toScreen(p.latitude, p.longitude);
          return ScreenPoint{at.x(), at.y()};
        },
        view.width(), view.height());
  }
  if (direction_) {
    bearingText_ = q(qiblaDegrees(language, direction_->bearing));
    // Without a camera the angles are measured from the compass axes instead of the screen's.
    verticalText_ = q(qiblaDegrees(language, screen_ ? screen_->angles.fromVertical : direction_->fromNorthSouth));
    horizontalText_ = q(qiblaDegrees(language, screen_ ? screen_->angles.fromHorizontal : direction_->fromEastWest));
  } else {
    bearingText_.clear();
    verticalText_.clear();
    horizontalText_.clear();
  }
  emit screenChanged();
}

void QiblaMapModel::zoomBy(double step) {
  if (!view_) return;
  // The centre is kept and the zoom clamped: with a maximum of 18, a step of 1 from 17.5 ends at
  // 18.
  view_->move(view_->latitude(), view_->longitude(),
              std::clamp(view_->zoom() + step, view_->minZoom(), view_->maxZoom()));
}

void QiblaMapModel::rotateBy(double degrees) {
  if (view_) view_->rotateTo(view_->mapRotation() + degrees);
}

void QiblaMapModel::northUp() {
  if (view_) view_->rotateTo(0);
}

}  // namespace orvanta::qibla
