#pragma once
// The picker's map tab (and the "Iran map" page): the first camera, the
// picked point with the default name that follows the kind of pick, and
// saving the point as a place (its zone from the time-zone look-up, else the
// device's zone).
//
//   CityMapTabModel { id: mapTab; iranMapPage: screen.mapOnly; onSaved: (place) => picker.select(place) }
//   map.onTapped: (latitude, longitude) => mapTab.pick(latitude, longitude, false)
//   TextField { text: mapTab.name; onTextEdited: mapTab.name = text; onAccepted: mapTab.save() }
#include <optional>

#include <QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "core/state/alive_token.h"
#include "features/map/domain/web_mercator.h"

namespace orvanta::weather {

class CityMapTabModel : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool iranMapPage READ iranMapPage WRITE setIranMapPage NOTIFY cameraChanged)
  // The first camera, from the current place when the tab is made.
  Q_PROPERTY(double initialLatitude READ initialLatitude NOTIFY cameraChanged)
  Q_PROPERTY(double initialLongitude READ initialLongitude NOTIFY cameraChanged)
  Q_PROPERTY(double initialZoom READ initialZoom NOTIFY cameraChanged)
  Q_PROPERTY(bool picked READ picked NOTIFY pickChanged)
  Q_PROPERTY(double pickedLatitude READ pickedLatitude NOTIFY pickChanged)
  Q_PROPERTY(double pickedLongitude READ pickedLongitude NOTIFY pickChanged)
  // "35.6944, 51.4215": always ASCII digits, laid out left to right.
  Q_PROPERTY(QString coordinates READ coordinates NOTIFY pickChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

 public:
  static constexpr int kMaxNameLength = 60;

  explicit CityMapTabModel(QObject* parent = nullptr);
  ~CityMapTabModel() override;

  bool iranMapPage() const { return iranMapPage_; }
  void setIranMapPage(bool iranMapPage);
  double initialLatitude() const { return camera_.center.latitude; }
  double initialLongitude() const { return camera_.center.longitude; }
  double initialZoom() const { return camera_.zoom; }
  bool picked() const { return pick_.has_value(); }
  double pickedLatitude() const { return pick_ ? pick_->latitude : 0; }
  double pickedLongitude() const { return pick_ ? pick_->longitude : 0; }
  QString coordinates() const;
  QString name() const { return name_; }
  void setName(const QString& name);
  bool saving() const { return saving_; }

  Q_INVOKABLE void pick(double latitude, double longitude, bool fromDevice);
  // Needs a point and a name that is not blank; false when nothing starts.
  Q_INVOKABLE bool save();

 signals:
  void cameraChanged();
  void pickChanged();
  void nameChanged();
  void savingChanged();
  // The new place, as the picker's select() takes it.
  void saved(const QVariantMap& place);

 protected:
  void attach() override;

 private:
  void placeCamera();
  QCoro::Task<void> runSave(GeoPoint point, QString name);

  bool iranMapPage_ = false;
  MapCameraState camera_{{32.4279, 53.688}, 5};
  std::optional<GeoPoint> pick_;
  bool pickFromDevice_ = false;
  QString name_;
  bool saving_ = false;
  state::AliveFlag alive_;
};

}  // namespace orvanta::weather
