/*
 * Filters the cities by the typed query and turns each match into a map that QML can show, in the
 * order the cities came. All texts are finished here, so a change of language, query or selection
 * needs a new call.
 */
#include "features/weather/presentation/air_city_picker_rows.h"

#include <QVariantMap>

#include "core/l10n/qml/qt_text.h"
#include "core/l10n/text_template.h"
#include "features/weather/domain/air_station_rules.h"
#include "features/weather/domain/weather_format.h"
#include "features/weather/presentation/device_local_time.h"

namespace orvanta::weather {

QVariantList airCityPickerRows(const std::vector<AirCityEntry>& cities, const QString& query, AppLanguage language,
                               std::string_view selectedKey) {
  const WeatherFormat format(language, &deviceLocalTime);
  const std::string_view stations = format.texts().text("aqiStationCount");
  // Normalised once, before the loop, since airCityMatches takes the query in this form for each
  // city.
  const std::string normalized = normalizeAirCity(query.toStdString());
  QVariantList rows;
  for (const AirCityEntry& city : cities) {
    if (!airCityMatches(city, normalized, language)) continue;
    rows.push_back(QVariantMap{
        {QStringLiteral("key"), q(city.key)},
        {QStringLiteral("name"), q(city.name)},
        {QStringLiteral("state"), q(city.state)},
        {QStringLiteral("title"), q(airCityWithState(city, language))},
        {QStringLiteral("subtitle"), q(fillTemplate(stations, {{"n", format.number(city.stations)}}))},
        {QStringLiteral("selected"), city.key == selectedKey},
    });
  }
  return rows;
}

}  // namespace orvanta::weather
