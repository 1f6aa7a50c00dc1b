/*
 * Builds the preview snapshot by copying the real one and overwriting its "language", "labels" and
 * "weather" members. The fixed tables supply the weather numbers, while the caller's `now` and the
 * snapshot's zone decide which hours and days they are attached to. Hours and days are assembled
 * as separate arrays first and then moved into the weather object. Display texts go through one
 * formatter, so digits and names follow the requested language, and the raw numbers stand beside
 * them for charting.
 */
#include "features/home_widgets/presentation/widget_demo_data.h"

#include <array>

#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/iso_dates.h"
#include "core/prayer/zoned_times.h"
#include "features/home_widgets/l10n/widget_labels.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by hours from now, not by the hour of the day.
constexpr std::array<int, 12> kHourTemperatures{14, 13, 12, 12, 11, 10, 10, 9, 11, 13, 15, 16};
// Each entry is two degrees below its neighbour in the table above; change both together to keep
// that gap.
constexpr std::array<int, 12> kHourFeelsLike{12, 11, 10, 10, 9, 8, 8, 7, 9, 11, 13, 14};
// Shared by hours and days. The hourly loop wraps with `i % 7`, so hour 7 reuses entry 0 and hour
// 11 entry 4.
constexpr std::array<int, 7> kRainPercent{2, 2, 9, 30, 16, 2, 17};
constexpr std::array<const char*, 7> kConditions{"clear",        "mostlyClear", "partlyCloudy", "rain",
                                                 "partlyCloudy", "clear",       "partlyCloudy"};
constexpr std::array<int, 7> kDailyMin{3, 6, 8, 6, 6, 8, 9};
constexpr std::array<int, 7> kDailyMax{18, 19, 19, 14, 17, 20, 20};
// The first eight sample hours are daytime, whatever the hour.
constexpr int kDaylightHours = 8;

// Floors instead of truncating, so an instant before 1970 also rounds to the earlier millisecond.
std::int64_t millisOf(Instant instant) {
  return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

}  // namespace

Json WidgetDemoData::snapshot(const Json* snapshot, AppLanguage language, Instant now, CalendarSystem primaryCalendar,
                             const CalendarConverter& converter) {
  const CalendarDateFormatter f(language);
  const std::string degrees = "°";
  const auto temperature = [&](int n) { return f.number(n) + degrees; };
  const auto rainLabel = [&](int n) { return f.number(n) + (language == AppLanguage::english ? "%" : "٪"); };
  const auto condition = [&](const char* key) { return std::string(f.localizations().weatherCondition(key)); };

  std::string zone = "Asia/Tehran";
  if (snapshot && snapshot->is_object()) {
    if (const auto it = snapshot->find("zone"); it != snapshot->end() && it->is_string()) zone = it->get<std::string>();
  }

  // The JSON copy is a full one, so the assignments below leave the caller's snapshot alone. A
  // null pointer or a value that is no object starts from an empty object.
  Json out = snapshot && snapshot->is_object() ? *snapshot : Json::object();
  out["language"] = std::string(languageCode(language));
  Json labels = Json::object();
  for (auto& [key, text] : WidgetLabels(language).all()) labels[key] = std::move(text);
  labels["appName"] = language == AppLanguage::english ? "Orvanta" : "اورانتا";
  out["labels"] = std::move(labels);

  Json hours = Json::array();
  for (int i = 0; i < 12; ++i) {
    // Steps are elapsed hours, converted to local time one by one, so a clock change in the zone
    // can skip or repeat an hour label.
    const Instant at = now + std::chrono::hours(i);
    const ZonedDateTime local = ZonedTimes::localDateTime(at, zone);
    const std::string time = f.time(local.hour, 0);
    Json hour = Json::object();
    hour["at"] = millisOf(at);
    // Keeps what stands before the first colon; a text without a colon stays whole.
    hour["time"] = time.substr(0, time.find(':'));
    hour["actual"] = temperature(kHourTemperatures[i]);
    hour["feels"] = temperature(kHourFeelsLike[i]);
    hour["temperature"] = kHourTemperatures[i];
    hour["apparent"] = kHourFeelsLike[i];
    hour["rain"] = kRainPercent[i % 7];
    hour["rainLabel"] = rainLabel(kRainPercent[i % 7]);
    hour["condition"] = kConditions[i % 7];
    hour["isDay"] = i < kDaylightHours;
    hours.push_back(std::move(hour));
  }

  // The date must come from the zone: at 21:00 UTC it is already 00:30 of the next day at an
  // offset of +3:30.
  const IsoDay today = ZonedTimes::localDate(now, zone);
  Json daily = Json::array();
  for (int i = 0; i < 7; ++i) {
    // The ISO day gives "date" and the weekday; only "dayNumber" depends on the primary calendar.
    const IsoDay day = today + std::chrono::days(i);
    const int weekday = IsoDates::isoWeekday(day);
    const CalendarDate date = converter.fromIsoDate(day, primaryCalendar).date;
    Json entry = Json::object();
    entry["date"] = IsoDates::format(day);
    entry["day"] = f.weekday(weekday);
    entry["shortDay"] = f.weekdayShort(weekday);
    entry["dayNumber"] = CalendarDigits::format(primaryCalendar, date.day());
    entry["min"] = kDailyMin[i];
    entry["max"] = kDailyMax[i];
    entry["minLabel"] = temperature(kDailyMin[i]);
    entry["maxLabel"] = temperature(kDailyMax[i]);
    entry["range"] = temperature(kDailyMin[i]) + " / " + temperature(kDailyMax[i]);
    entry["rain"] = kRainPercent[i];
    entry["rainLabel"] = rainLabel(kRainPercent[i]);
    entry["condition"] = kConditions[i];
    entry["label"] = condition(kConditions[i]);
    daily.push_back(std::move(entry));
  }

  Json weather = Json::object();
  // 14 and 12 repeat the first entries of the two hour tables, so the current values agree with
  // the first hour.
  weather["actual"] = temperature(14);
  weather["feels"] = temperature(12);
  weather["condition"] = "clear";
  weather["isDay"] = false;
  weather["label"] = condition("clear");
  // Both stamps are relative to `now`, so the sample looks freshly fetched on each call.
  weather["validUntil"] = millisOf(now + std::chrono::hours(2));
  weather["fetchedAt"] = millisOf(now);
  weather["stale"] = false;
  weather["hours"] = std::move(hours);
  weather["daily"] = std::move(daily);
  out["weather"] = std::move(weather);
  return out;
}

}  // namespace orvanta
