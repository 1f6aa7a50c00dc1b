/*
 * Keeps a map camera, one picked point and a name for it, and turns these into a saved place. Each
 * pick replaces the point and may replace the name. Saving copies both into a coroutine that waits
 * for the time zone and then reports the place through a signal, so a later pick does not alter a
 * save already under way.
 */
#include "features/weather/presentation/city_map_tab_model.h"

#include <algorithm>
#include <cmath>

#include <QtCore/qdebug.h>

#include "core/diagnostics/detached_task.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/qml/qt_text.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/domain/city_picker_rules.h"
#include "features/weather/domain/fixed_point.h"
#include "features/weather/presentation/place_list_models.h"

namespace orvanta::weather {

CityMapTabModel::CityMapTabModel(QObject* parent) : ScopedViewModel("weather.city_map_tab", parent) {}
// Tells a runSave still waiting for its zone that the model is gone, so it ends without touching
// members.
CityMapTabModel::~CityMapTabModel() { alive_.kill(); }

void CityMapTabModel::attach() { placeCamera(); }

void CityMapTabModel::setIranMapPage(bool iranMapPage) {
  if (iranMapPage_ == iranMapPage) return;
  iranMapPage_ = iranMapPage;
  placeCamera();
  // Also the notify signal of iranMapPage, so it is needed even when placeCamera returns early for
  // lack of a scope.
  emit cameraChanged();
}

// Read once from the current place: a later change of the place does not
// move the map.
void CityMapTabModel::placeCamera() {
  if (!bound()) return;
  const PickerCamera camera = pickerInitialCamera(iranMapPage_, scope().read(weatherLocationProvider));
  camera_ = MapCameraState{{camera.latitude, camera.longitude}, camera.zoom};
  emit cameraChanged();
}

QString CityMapTabModel::coordinates() const {
  if (!pick_) return {};
  return q(toFixed(pick_->latitude, 4) + ", " + toFixed(pick_->longitude, 4));
}

void CityMapTabModel::setName(const QString& name) {
  // Cut before comparing: typing past the limit gives the same kept text and emits nothing.
  const QString kept = name.left(kMaxNameLength);
  if (name_ == kept) return;
  name_ = kept;
  emit nameChanged();
}

void CityMapTabModel::pick(double latitude, double longitude, bool fromDevice) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return;
  // Read before it is overwritten, as nameAfterPick needs both the old and the new kind of pick.
  const bool previousFromDevice = pickFromDevice_;
  // Latitude stops at the poles while longitude wraps around: 190 becomes -170.
  pick_ = GeoPoint{std::clamp(latitude, -90.0, 90.0), std::remainder(longitude, 360.0)};
  pickFromDevice_ = fromDevice;
  emit pickChanged();
  const AppLocalizations texts(bound() ? scope().read(settingsControllerProvider).language() : kDefaultAppLanguage);
  const std::string field = name_.toStdString();
  // Without a result the name in the field stays as it is.
  if (const auto next = nameAfterPick(field, previousFromDevice, fromDevice, texts.text("pickerMyPlace"),
                                      texts.text("pickerSelectedPlace"))) {
    setName(q(*next));
  }
}

bool CityMapTabModel::save() {
  if (!bound() || !pick_ || name_.trimmed().isEmpty()) return false;
  saving_ = true;
  emit savingChanged();
  runDetached(runSave(*pick_, name_.trimmed()));
  return true;
}

// Point and name are taken by value because the coroutine can outlive the call that started it.
QCoro::Task<void> CityMapTabModel::runSave(GeoPoint point, QString name) {
  const state::AliveToken alive = alive_.token();
  const auto repository = scope().read(weatherRepositoryProvider);
  std::string zone;
  try {
    auto lookup = repository->timeZoneOf(point.latitude, point.longitude);
    zone = co_await std::move(lookup);
  } catch (...) {
    // The look-up never blocks saving: the device's zone stands in.
  }
  // The model may have been destroyed or unbound during the wait, so this check precedes any use
  // of its members.
  if (!alive || !bound()) co_return;
  if (zone.empty()) zone = scope().read(deviceTimeZoneProvider);
  saving_ = false;
  emit savingChanged();
  WeatherLocation place{name.toStdString(), point.latitude, point.longitude, zone};
  emit saved(placeToVariant(place, place));
}

}  // namespace orvanta::weather
