/*
 * Serves QML the name of the current weather place and takes its choice of tray mode. The name
 * falls back to the default place's when there is no provider scope or the read throws.
 */
#include "features/settings/presentation/standin_settings_page_sources.h"

#include <QDebug>

#include "app/scope/app_scope.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

QString StandinSettingsPageSources::placeName() const {
  const QString fallback = QString::fromStdString(weather::WeatherLocation::defaultPlace().name);
  state::ProviderContainer* scope = AppScope::of(this);
  if (!scope) return fallback;
  try {
    // The first read subscribes and later reads reuse that subscription while it is active. The
    // const_cast is there because this const getter must hand the listener an object that can
    // emit.
    if (!placeSubscription_.active()) {
      auto* self = const_cast<StandinSettingsPageSources*>(this);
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

void StandinSettingsPageSources::selectTrayMode(const QString& mode) {
  static const QStringList kModes{QStringLiteral("logo"), QStringLiteral("persian"), QStringLiteral("hijri"),
                                  QStringLiteral("gregorian")};
  // The match is exact, so "Logo" is refused and the previous mode stays, with no signal.
  if (!kModes.contains(mode)) {
    qWarning().noquote() << "settings.unknown_tray_mode:" << mode;
    return;
  }
  trayMode_ = mode;
  ++traySelections_;
  emit trayModeChanged();
}

}  // namespace orvanta
