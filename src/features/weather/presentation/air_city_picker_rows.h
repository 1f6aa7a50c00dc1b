#pragma once
// The rows that the air-quality city picker (AirCityPickerSheet) lists, for
// every page that opens it: the cities whose names hold the query, each with
// its title, its station count ("Stations: 3", in the language's digits) and
// whether it is the selected one.
//
//   model: airCityPickerRows(cities, query, language, "Tehran|Tehran")
//   // [{key, name, state, title, subtitle, selected}, ...]

#include <string_view>
#include <vector>

#include <QString>
#include <QVariantList>

#include "core/l10n/app_language.h"
#include "features/weather/domain/air_quality.h"

namespace orvanta::weather {

// `selectedKey` is a city's key (its state, "|" and its name); empty when no
// city is selected.
QVariantList airCityPickerRows(const std::vector<AirCityEntry>& cities, const QString& query, AppLanguage language,
                               std::string_view selectedKey);

}  // namespace orvanta::weather
