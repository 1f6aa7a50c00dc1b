/*
 * Gives QML the current weather place's name and subscribes during the read, so that later changes
 * emit placeNameChanged; without a scope, or when reading fails, it gives the default place's
 * name.
 */
#include "features/settings/presentation/settings_page_sources.h"

#include <QDebug>

#include "core/app/scope/app_scope.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

QString SettingsPageSources::placeName() const {
  const QString fallback = QString::fromStdString(weather::WeatherLocation::defaultPlace().name);
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope) return fallback;
  try {
    // Listening only while inactive keeps repeated reads from replacing a working subscription,
    // and lets a later read subscribe after a failure.
    if (!placeSubscription_.active()) {
      auto* self = const_cast<SettingsPageSources*>(this);
      placeSubscription_ = scope->listen(weather::weatherLocationProvider,
                                         [self](const weather::WeatherLocation&) { emit self->placeNameChanged(); });
    }
    return QString::fromStdString(scope->read(weather::weatherLocationProvider).name);
  } catch (const std::exception& e) {
    // A scope without a store (some tests) has no current place to follow.
    qWarning().noquote() << "settings.place_unavailable:" << e.what();
    return fallback;
  }
}

}  // namespace orvanta
