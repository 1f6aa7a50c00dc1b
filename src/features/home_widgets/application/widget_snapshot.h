#pragma once
// The widget snapshot: everything a home widget can show, as one JSON map of
// ready-made texts (localised names, each calendar's or the language's
// digits): ten days in the three calendars with occasions, personal events,
// moon-in-Scorpio marks and prayer times, the current weather with its hourly
// and daily forecast, the widget labels and the persistent-notification
// settings. Format version 1; built on demand, never stored.
//
// The builder is pure: the caller gathers the inputs (WidgetSnapshotTask
// reads them from the providers), then asks for each day and the weather.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/calendar_system.h"
#include "core/calendar/iso_dates.h"
#include "core/l10n/app_language.h"
#include "core/prayer/instant.h"
#include "features/occasions/domain/occasion.h"
#include "features/prayer/domain/prayer_settings.h"
#include "features/reminders/domain/reminder.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_location.h"

namespace orvanta {

struct PersistentNotificationSettings;

struct WidgetSnapshotInputs {
  Instant now;
  AppLanguage language = AppLanguage::persian;
  CalendarSystem primaryCalendar = CalendarSystem::persian;
  weather::WeatherLocation place = weather::WeatherLocation::defaultPlace();
  PrayerSettings prayerSettings;
  CalendarConverter converter;
  // The feed's occasions (the server's moon-in-Scorpio copies are dropped).
  OccasionList occasions;
  std::vector<Reminder> events;
  // The device's civil date.
  IsoDay today;
};

// The order of the ten days: today, the next seven, then the two before.
inline constexpr int kWidgetSnapshotDayOffsets[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -2};

class WidgetSnapshotBuilder {
 public:
  explicit WidgetSnapshotBuilder(WidgetSnapshotInputs inputs);
  ~WidgetSnapshotBuilder();
  WidgetSnapshotBuilder(const WidgetSnapshotBuilder&) = delete;
  WidgetSnapshotBuilder& operator=(const WidgetSnapshotBuilder&) = delete;

  const std::string& prayerZone() const;
  // The entry of today + `offset` days. Throws what a neighbour throws (a
  // converter that cannot place a date).
  nlohmann::ordered_json day(int offset) const;
  // The weather entry; no data gives the empty entry marked stale.
  nlohmann::ordered_json weather(const std::optional<weather::WeatherData>& data) const;
  // The top level, in its fixed key order.
  nlohmann::ordered_json assemble(nlohmann::ordered_json days, const PersistentNotificationSettings& persistent,
                                  nlohmann::ordered_json weatherEntry) const;

  // Every day at once, then the whole map (for the probe and benchmarks).
  nlohmann::ordered_json build(const std::optional<weather::WeatherData>& data,
                               const PersistentNotificationSettings& persistent) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The occasions a snapshot uses: the feed's, without the server's copies of
// the moon-in-Scorpio days (the application computes those itself).
OccasionList widgetSnapshotOccasions(const OccasionList& feed);

// The label of a forecast hour "HH:MM": format(hour) when the text is exactly
// two integers around ":", the hour 0..23 and the minute 0; else nothing.
std::optional<std::string> widgetHourLabel(std::string_view localTime, const std::function<std::string(int)>& format);

}  // namespace orvanta
