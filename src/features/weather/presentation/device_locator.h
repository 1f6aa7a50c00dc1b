#pragma once
// The "My location" action of the map screens (the city picker's map tab,
// the qibla map): asks the device where it is, at most once at a time, and
// says what came back. The button is disabled while `locating`; a result that
// arrives after the screen went is dropped.
//
//   DeviceLocator {
//       id: locator
//       onFound: (latitude, longitude) => …
//       onFailed: (messageKey, blocked) => snack.show(Localization.texts.text(messageKey), blocked)
//   }
//   locator.locate(); locator.openSettings()
#include <QtQml/qqmlregistration.h>

#include "core/app/scope/scoped_view_model.h"
#include "core/state/alive_token.h"
#include "features/weather/data/device_location_service.h"

namespace orvanta::weather {

// The text key of a failure's message.
const char* deviceLocationMessageKey(DeviceLocationError error);

class DeviceLocator : public ScopedViewModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool locating READ locating NOTIFY locatingChanged)

 public:
  explicit DeviceLocator(QObject* parent = nullptr);
  ~DeviceLocator() override;

  bool locating() const { return locating_; }
  // False (nothing starts) while a request runs.
  Q_INVOKABLE bool locate();
  Q_INVOKABLE void openSettings();

 signals:
  void locatingChanged();
  void found(double latitude, double longitude);
  // `blocked`: access is blocked for good; the message offers the settings
  // and stays until dismissed.
  void failed(const QString& messageKey, bool blocked);

 protected:
  void attach() override {}

 private:
  QCoro::Task<void> run();

  bool locating_ = false;
  state::AliveFlag alive_;
};

}  // namespace orvanta::weather
