/*
 * Holds the fixed table of calculation methods and looks rows up by id, falling back to the first
 * row.
 */
#include "core/prayer/prayer_method.h"

#include <array>

namespace orvanta {

namespace {
using MD = MidnightDefinition;
// Row 0 must stay tehran, since tehran() picks it by position. The ummAlQura row has no isha angle
// but 90 minutes, which the engine adds to maghrib; the engine also matches that id to use 120 in
// Ramadan, so renaming it would lose the longer gap.
const std::array<PrayerMethod, 7> kMethods = {{
    {"tehran", 17.7, 4.5, 14.0, std::nullopt, MD::sunsetToFajr, 2.0 / 7.0,
     "Institute of Geophysics, University of Tehran"},
    {"leva", 16.0, 4.0, 14.0, std::nullopt, MD::sunsetToFajr, 2.0 / 7.0, "Leva Institute, Qom"},
    {"mwl", 18.0, std::nullopt, 17.0, std::nullopt, MD::sunsetToSunrise, 1.0, "Muslim World League"},
    {"isna", 15.0, std::nullopt, 15.0, std::nullopt, MD::sunsetToSunrise, 1.0,
     "Islamic Society of North America"},
    {"egypt", 19.5, std::nullopt, 17.5, std::nullopt, MD::sunsetToSunrise, 1.0,
     "Egyptian General Authority of Survey"},
    {"karachi", 18.0, std::nullopt, 18.0, std::nullopt, MD::sunsetToSunrise, 1.0,
     "University of Islamic Sciences, Karachi"},
    {"ummAlQura", 18.5, std::nullopt, std::nullopt, 90, MD::sunsetToSunrise, 1.0, "Umm al-Qura, Makkah"},
}};
}  // namespace

std::span<const PrayerMethod> PrayerMethod::all() { return kMethods; }

const PrayerMethod& PrayerMethod::tehran() { return kMethods[0]; }

const PrayerMethod& PrayerMethod::byId(std::optional<std::string_view> id) {
  if (id) {
    for (const PrayerMethod& method : kMethods) {
      if (method.id == *id) return method;
    }
  }
  return tehran();
}

}  // namespace orvanta
