// Ops of the prayer settings screens: the zone picker's list and one lunar
// month of the monthly table.
//   {"op": "prayer.zones", "instant": "2025-01-15T12:00:00Z"}
//     → [{"id": "Asia/Tehran", "offset": "UTC+03:30"}, …] in picker order
//   {"op": "prayer.monthly", "year": 1446, "month": 9,
//    "place": {"name": "Tehran", "latitude": 35.69, "longitude": 51.42, "timeZone": "Asia/Tehran"},
//    "prayer": {"prayer.method": "mwl", …}}
//     → [{"date": "2025-03-01", "hijri": "1446-09-01", "isHoliday": false,
//         "times": {"fajr": "05:01", …, "midnight": null}}, …]
//   Without an occasions feed the holidays are the Fridays.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/instant.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/monthly_prayer_schedule.h"
#include "features/prayer/domain/prayer_zone_list.h"
#include "prayer_settings_keys.h"
#include "probe_registry.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Builds the list for the one instant given, since a zone's offset can change over the year. The
// language is fixed to English, and the zones keep the order the list holds them in.
Json zones(const Json& request) {
  const Json& value = requireField(request, "instant");
  // A value that is not a string becomes an empty optional, so a wrong type and an unreadable text
  // meet the same error below.
  const auto at = value.is_string() ? orvanta::parseInstant(value.get<std::string>()) : std::nullopt;
  if (!at) throw ProbeError("instant must be an ISO-8601 date-time");
  const auto list = orvanta::PrayerZoneList::build(*at, orvanta::AppLanguage::english);
  Json out = Json::array();
  for (const auto& zone : list.zones()) out.push_back(Json{{"id", zone.id}, {"offset", zone.offset}});
  return out;
}

// Reads a required integer with both bounds inclusive. The range is checked on the 64-bit value
// before narrowing, so 4294967297 is refused instead of wrapping to 1 as an int.
int intField(const Json& request, const char* name, int low, int high) {
  const Json& value = requireField(request, name);
  if (!value.is_number_integer() || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high) {
    throw ProbeError(std::string(name) + " must be an integer from " + std::to_string(low) + " to " +
                     std::to_string(high));
  }
  return value.get<int>();
}

// Pads both parts to two digits, so 5 and 1 give "05:01". A clock time needs six bytes with its
// terminator and fits the buffer.
std::string twoDigits(int hour, int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

Json monthly(const Json& request) {
  const int year = intField(request, "year", 1, 9664);
  const int month = intField(request, "month", 1, 12);
  const Json& placeValue = requireField(request, "place");
  if (!placeValue.is_object()) throw ProbeError("place must be an object");
  // Absent fields fall back to an empty name, coordinates 0 and 0, and the Tehran zone. A field
  // that is present with the wrong type makes the JSON library throw.
  const orvanta::WeatherLocation place{placeValue.value("name", std::string()), placeValue.value("latitude", 0.0),
                                       placeValue.value("longitude", 0.0),
                                       placeValue.value("timeZone", std::string("Asia/Tehran"))};
  // Without "prayer" an empty object is passed, so no key is stored and the repository loads from
  // an empty store.
  const orvanta::PrayerSettings settings =
      orvanta::probe::prayerSettingsFromKeys(request.value("prayer", Json::object()));
  const orvanta::CalendarConverter converter(orvanta::HijriMonthTable::iranOfficial());
  // Captures the place, settings and converter by reference, so it may be used only while this
  // call is running.
  const auto dayOf = [&](orvanta::IsoDay day) { return orvanta::computePrayerDay(day, place, settings, &converter); };
  const auto rows = orvanta::buildMonthlyPrayerSchedule(converter, year, month, dayOf,
                                                        settings.timeZoneFor(place.timeZone), {});
  Json out = Json::array();
  for (const auto& row : rows) {
    Json times = Json::object();
    for (orvanta::PrayerTime time : orvanta::kAllPrayerTimes) {
      // A time may be missing for a day; its name is still written, with null, so every row
      // carries the same set of names.
      const auto& at = row.timeOf(time);
      times[std::string(orvanta::prayerTimeName(time))] = at ? Json(twoDigits(at->hour(), at->minute())) : Json(nullptr);
    }
    // The Hijri date comes from the same calendar cell as the ISO day, so both name one row. Year
    // 1446, month 9, day 1 becomes "1446-09-01".
    const orvanta::CalendarDate& hijri = row.cell.in(orvanta::CalendarSystem::hijri).date;
    char hijriText[16];
    std::snprintf(hijriText, sizeof hijriText, "%04d-%02d-%02d", hijri.year(), hijri.month(), hijri.day());
    out.push_back(Json{{"date", orvanta::IsoDates::format(row.cell.day)},
                       {"hijri", hijriText},
                       {"isHoliday", row.isHoliday},
                       {"times", times}});
  }
  return out;
}

// Namespace-scope objects, so their constructors run during static initialization and no other
// code has to call into this file.
const orvanta::probe::ProbeRegistrar zonesReg("prayer.zones", &zones);
const orvanta::probe::ProbeRegistrar monthlyReg("prayer.monthly", &monthly);

}  // namespace
