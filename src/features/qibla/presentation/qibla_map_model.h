#pragma once
// The qibla map tab: the pin (the current place at first, then wherever the
// user taps or the device is), the great circle to the Kaaba drawn across
// the antimeridian without a jump, and the qibla as the screen shows it for
// the map view's camera: the pin's point, the arrow head at the Kaaba while
// it is in view, and the angles to the screen's axes (with the map's
// rotation and the projection's distortion at the pin).
//
//   QiblaMapModel { id: qibla; view: map.mapView }
//   ManagedMap { polylines: qibla.lines; onTapped: (la, lo) => qibla.setPin(la, lo) }
//   QiblaOverlay { hasPin: qibla.hasScreen; pin: qibla.pinPoint; … }
#include <optional>

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "features/map/presentation/map_view.h"
#include "features/qibla/domain/screen_qibla.h"

namespace orvanta::qibla {

class QiblaMapModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(orvanta::MapView* view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(bool satellite READ satellite WRITE setSatellite NOTIFY satelliteChanged)
  // The current place when the tab was made: the camera's first centre.
  Q_PROPERTY(double startLatitude READ startLatitude NOTIFY startChanged)
  Q_PROPERTY(double startLongitude READ startLongitude NOTIFY startChanged)
  Q_PROPERTY(double pinLatitude READ pinLatitude NOTIFY pinChanged)
  Q_PROPERTY(double pinLongitude READ pinLongitude NOTIFY pinChanged)
  Q_PROPERTY(bool hasDirection READ hasDirection NOTIFY pinChanged)
  // The qibla line for the map view's `polylines`; empty without a direction.
  Q_PROPERTY(QVariantList lines READ lines NOTIFY pinChanged)
  // The cross colour: darker over the imagery.
  Q_PROPERTY(QColor crossColor READ crossColor NOTIFY satelliteChanged)
  // From here on, what follows every camera event.
  Q_PROPERTY(bool hasScreen READ hasScreen NOTIFY screenChanged)
  Q_PROPERTY(QPointF pinPoint READ pinPoint NOTIFY screenChanged)
  Q_PROPERTY(bool hasArrow READ hasArrow NOTIFY screenChanged)
  Q_PROPERTY(QPointF arrowBase READ arrowBase NOTIFY screenChanged)
  Q_PROPERTY(QPointF arrowDirection READ arrowDirection NOTIFY screenChanged)
  Q_PROPERTY(QString bearingText READ bearingText NOTIFY screenChanged)
  Q_PROPERTY(QString verticalText READ verticalText NOTIFY screenChanged)
  Q_PROPERTY(QString horizontalText READ horizontalText NOTIFY screenChanged)
  Q_PROPERTY(bool atMinZoom READ atMinZoom NOTIFY screenChanged)
  Q_PROPERTY(bool atMaxZoom READ atMaxZoom NOTIFY screenChanged)

 public:
  static constexpr double kLocatedZoom = 14;

  explicit QiblaMapModel(QObject* parent = nullptr);
  ~QiblaMapModel() override;

  MapView* view() const { return view_; }
  void setView(MapView* view);
  bool satellite() const { return satellite_; }
  void setSatellite(bool satellite);
  double startLatitude() const { return start_.latitude; }
  double startLongitude() const { return start_.longitude; }
  double pinLatitude() const { return pin_.latitude; }
  double pinLongitude() const { return pin_.longitude; }
  bool hasDirection() const { return direction_.has_value(); }
  QVariantList lines() const { return lines_; }
  QColor crossColor() const;
  bool hasScreen() const { return screen_.has_value(); }
  QPointF pinPoint() const;
  bool hasArrow() const { return screen_ && screen_->arrowBase; }
  QPointF arrowBase() const;
  QPointF arrowDirection() const;
  QString bearingText() const { return bearingText_; }
  QString verticalText() const { return verticalText_; }
  QString horizontalText() const { return horizontalText_; }
  bool atMinZoom() const;
  bool atMaxZoom() const;
  const std::optional<ScreenQibla>& screen() const { return screen_; }

  // Moves the pin (the camera stays).
  Q_INVOKABLE void setPin(double latitude, double longitude);
  // A device fix: the pin and the camera go there at zoom 14.
  Q_INVOKABLE void placeAt(double latitude, double longitude);
  Q_INVOKABLE void zoomBy(double step);
  Q_INVOKABLE void rotateBy(double degrees);
  Q_INVOKABLE void northUp();
  // Recomputes what the screen shows (called on every camera event).
  Q_INVOKABLE void follow();

 signals:
  void viewChanged();
  void startChanged();
  void satelliteChanged();
  void pinChanged();
  void screenChanged();

 protected:
  void attach() override;

 private:
  void pinMoved();

  QPointer<MapView> view_;
  QMetaObject::Connection viewConnection_;
  bool satellite_ = false;
  GeoPoint start_{35.6944, 51.4215};
  GeoPoint pin_{35.6944, 51.4215};
  std::optional<QiblaDirection> direction_;
  std::vector<GeoPoint> path_;
  QVariantList lines_;
  std::optional<ScreenQibla> screen_;
  QString bearingText_, verticalText_, horizontalText_;
};

}  // namespace orvanta::qibla
