#pragma once
// The plain-text summary of a day that the today card shares: the day in the
// three calendars, its prayer times at the current place and a line about
// the application.
//
//   const std::string text = dayShareText(converter, day, AppLocalizations(language), place, settings);
//
// Day and year numbers use the interface language's digits (not each
// calendar's); a prayer time the day lacks (high latitudes) reads
// "Undefined".
#include <string>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_localizations.h"
#include "features/prayer/domain/prayer_settings.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta {

inline constexpr std::string_view kProductSite = "https://orvanta.app/";

std::string dayShareText(const CalendarConverter& converter, IsoDay day, const AppLocalizations& localizations,
                         const weather::WeatherLocation& place, const PrayerSettings& settings);

}  // namespace orvanta
