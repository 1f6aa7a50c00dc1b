/*
 * Reads the builder's inputs from the providers in one stretch without suspending, so they
 * describe a single moment, then computes one day per turn of the event loop. The token is tested
 * on entry and after each turn, before the scope is used again. Weather and the notification
 * settings are read after the last day, so they can be newer than the days beside them.
 */
#include "features/home_widgets/application/widget_snapshot_task.h"

#include <chrono>

#include <QCoroTimer>
#include <nlohmann/json.hpp>

#include "core/prayer/zoned_times.h"
#include "core/state/state.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/home_widgets/application/widget_snapshot.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

namespace {

// One turn of the event loop.
QCoro::Task<void> yieldToEventLoop() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

}  // namespace

// `scope` is a reference kept across suspensions, so it may be used only after `alive` has been
// tested since the last one. The token is taken by value and lives in the coroutine frame.
QCoro::Task<std::optional<nlohmann::ordered_json>> buildWidgetSnapshot(state::ProviderContainer& scope,
                                                                       state::AliveToken alive) {
  if (!alive) co_return std::nullopt;
  WidgetSnapshotInputs in;
  in.now = scope.read(clockProvider)->now();
  const AppSettings settings = scope.read(settingsControllerProvider);
  in.language = settings.language();
  in.primaryCalendar = settings.primaryCalendar();
  in.place = scope.read(weather::weatherLocationProvider);
  in.prayerSettings = scope.read(effectivePrayerSettingsProvider);
  in.converter = scope.read(calendarConverterProvider);
  in.occasions = widgetSnapshotOccasions(scope.read(occasionsProvider).occasions());
  in.events = scope.read(remindersControllerProvider).items();
  // Derived from `in.now` and not from a second clock reading, so the date and "generatedAt" agree
  // even when midnight passes during these reads.
  in.today = ZonedTimes::localDate(in.now, scope.read(deviceTimeZoneProvider));

  // The builder owns copies of its inputs: nothing read above is touched
  // again once the loop has run.
  const WidgetSnapshotBuilder builder(std::move(in));
  nlohmann::ordered_json days = nlohmann::ordered_json::array();
  for (int offset : kWidgetSnapshotDayOffsets) {
    days.push_back(builder.day(offset));
    auto turn = yieldToEventLoop();
    co_await std::move(turn);
    // Must directly follow the wait. After the last day it also guards the two reads below the
    // loop.
    if (!alive) co_return std::nullopt;
  }
  const weather::WeatherState weatherState = scope.read(weather::weatherProvider);
  nlohmann::ordered_json weatherEntry = builder.weather(weatherState.data);
  co_return builder.assemble(std::move(days), scope.read(persistentNotificationProvider), std::move(weatherEntry));
}

}  // namespace orvanta
