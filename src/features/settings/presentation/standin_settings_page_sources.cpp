#include "features/settings/presentation/standin_settings_page_sources.h"

#include "features/prayer/application/standin_weather_location.h"

namespace orvanta {

QString StandinSettingsPageSources::placeName() const {
  return QString::fromStdString(standin::WeatherLocationController::tehran().name);
}

}  // namespace orvanta
