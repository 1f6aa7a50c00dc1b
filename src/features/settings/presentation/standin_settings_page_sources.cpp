#include "features/settings/presentation/standin_settings_page_sources.h"

#include <QDebug>

#include "features/prayer/application/standin_weather_location.h"

namespace orvanta {

QString StandinSettingsPageSources::placeName() const {
  return QString::fromStdString(standin::WeatherLocationController::tehran().name);
}

void StandinSettingsPageSources::selectTrayMode(const QString& mode) {
  static const QStringList kModes{QStringLiteral("logo"), QStringLiteral("persian"), QStringLiteral("hijri"),
                                  QStringLiteral("gregorian")};
  if (!kModes.contains(mode)) {
    qWarning().noquote() << "settings.unknown_tray_mode:" << mode;
    return;
  }
  trayMode_ = mode;
  ++traySelections_;
  emit trayModeChanged();
}

}  // namespace orvanta
