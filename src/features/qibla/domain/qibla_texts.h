#pragma once
// The qibla screen's angle texts, numbers in the interface language's digits.
//
//   qiblaDms(AppLanguage::english, 218.4753);    // "218° 28′ 31″"
//   qiblaHeading(AppLanguage::english, 22.5);    // "23° NE"
//   qiblaDegrees(AppLanguage::persian, 251.5);   // "۲۵۲°"
#include <string>

#include "core/l10n/app_language.h"

namespace orvanta::qibla {

// A bearing as degrees, minutes and whole seconds; 60 seconds carry into the
// minutes and 60 minutes into the degrees (359.99999° is "0° 0′ 0″").
std::string qiblaDms(AppLanguage language, double bearing);
// A compass heading in whole degrees with its sector of eight ("N", "NE",
// … "NW", the same letters in every language); 359.5 is "0° N".
std::string qiblaHeading(AppLanguage language, double heading);
// An angle to the nearest whole degree (halves away from zero) and "°".
std::string qiblaDegrees(AppLanguage language, double degrees);

}  // namespace orvanta::qibla
