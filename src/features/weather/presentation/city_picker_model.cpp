/*
 * Applies a chosen place to the app and keeps the recent list and the language in step with the
 * providers. A selection holds a busy flag from its start until finishSelection, which may come at
 * once or only after the page has answered a permission question. Leaving the page is signalled
 * only while it is on top.
 */
#include "features/weather/presentation/city_picker_model.h"

#include <exception>

#include <QtCore/qdebug.h>

#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "features/prayer/platform/audio_policy_platform.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/application/weather_providers.h"

namespace orvanta::weather {

// Only a real boolean false counts as missing. A status of {exact: false} gives true, while an
// absent key or a value of another type, such as the number 0, is passed over.
bool playbackCheckMissing(const QVariantMap& status) {
  for (const char* key : {"notifications", "exact", "fullScreen", "battery", "playbackChannel"}) {
    const QVariant value = status.value(QLatin1String(key));
    if (value.typeId() == QMetaType::Bool && !value.toBool()) return true;
  }
  return false;
}

CityPickerModel::CityPickerModel(QObject* parent) : ScopedViewModel("weather.city_picker", parent) {}
CityPickerModel::~CityPickerModel() = default;

void CityPickerModel::attach() {
  // Drops earlier subscriptions so that attaching again does not run rebuild twice per change.
  subscriptions_.clear();
  const auto again = [this](const auto*, const auto&) { rebuild(); };
  subscriptions_.push_back(scope().listen(recentLocationsProvider, again));
  subscriptions_.push_back(scope().listen(weatherLocationProvider, again));
  subscriptions_.push_back(scope().listen(settingsControllerProvider, again));
  rebuild();
}

void CityPickerModel::rebuild() {
  if (!bound()) return;
  const QString language = q(languageCode(scope().read(settingsControllerProvider).language()));
  if (language != language_) {
    // Stored before the signal, so handlers that read the language get the new one.
    language_ = language;
    emit languageChanged();
  }
  recent_.setPlaces(scope().read(recentLocationsProvider), scope().read(weatherLocationProvider));
}

void CityPickerModel::setOnTop(bool onTop) {
  if (onTop_ == onTop) return;
  onTop_ = onTop;
  emit onTopChanged();
}

void CityPickerModel::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

// False means the selection was not taken up: busy, unbound or an unreadable map. True does not
// promise success, since a failure while storing the place is logged and also returns true.
bool CityPickerModel::select(const QVariantMap& map) {
  if (busy_ || !bound()) return false;
  const auto place = placeFromVariant(map);
  if (!place) return false;
  setBusy(true);
  // The platform is read before anything else changes.
  std::shared_ptr<AudioPolicyPlatform> platform;
  try {
    platform = scope().read(audioPolicyPlatformProvider);
    scope().read(weatherLocationProvider.notifier()).select(*place);
  } catch (const std::exception& e) {
    qWarning().noquote() << "weather.select_failed:" << e.what();
    setBusy(false);
    return true;
  }
  // Away from the top the place is still stored, but there is no refresh, permission question or
  // leaving.
  if (!onTop_) {
    setBusy(false);
    return true;
  }
  runDetached(scope().read(weatherProvider.notifier()).refresh());
  bool missing = false;
  try {
    missing = platform && playbackCheckMissing(platform->status());
  } catch (...) {
    // A status that cannot be read counts as nothing missing.
  }
  if (missing) {
    emit permissionWanted();  // busy until finishSelection
  } else {
    finishSelection(false);
  }
  return true;
}

void CityPickerModel::finishSelection(bool accepted) {
  // Without a selection in progress there is nothing to finish, so a repeated answer cannot emit
  // leave twice.
  if (!busy_) return;
  setBusy(false);
  // Checked again because the page may have lost the top while the question was open.
  if (onTop_) emit leave(accepted);
}

void CityPickerModel::addPreviewRecent() {
  if (!bound()) return;
  try {
    const auto repository = scope().read(weatherRepositoryProvider);
    const std::string language = language_.toStdString();
    auto& recent = scope().read(recentLocationsProvider.notifier());
    for (const char* province : {"IR-KHZ", "IR-FAR", "IR-ESF"}) {
      const auto cities = repository->cities(province, language);
      // A province without cities is skipped, as front() on an empty list is undefined.
      if (!cities.empty()) recent.add(cities.front());
    }
    recent.add(scope().read(weatherLocationProvider));
  } catch (const std::exception& e) {
    qWarning().noquote() << "weather.preview_failed:" << e.what();
  }
}

void CityPickerModel::removeRecent(int row) {
  // A row from the page can be out of range, for instance after the list has shrunk.
  if (!bound() || row < 0 || row >= recent_.count()) return;
  scope().read(recentLocationsProvider.notifier()).remove(recent_.places()[std::size_t(row)]);
}

}  // namespace orvanta::weather
