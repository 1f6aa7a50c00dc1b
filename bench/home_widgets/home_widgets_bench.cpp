// The widget snapshot as a page builds it: ten days in the three calendars
// with their prayer times, occasions and moon-in-Scorpio marks, and a
// forecast of 48 hours and 10 days. Aim: under 5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/calendar/iso_dates.h"
#include "core/time/time_zones.h"
#include "features/home_widgets/application/widget_snapshot.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"

namespace {

using namespace orvanta;
using namespace std::chrono;

// Fills the report with values computed from the loop counters, so each run gets the same forecast
// for a given `now`.
weather::WeatherData sampleWeather(Instant now) {
  weather::ForecastReport report;
  report.attribution = "sample";
  report.fetchedAtUtc = now;
  report.validUntilUtc = now + hours(1);
  report.current = weather::CurrentConditions{};
  report.current->temperatureC = 21.4;
  for (int h = 0; h < 48; ++h) {
    weather::HourlyPoint point;
    point.timeUtc = now + hours(h);
    // The label is three hours ahead of the noon UTC that the benchmark passes in: h = 0 gives
    // "15:00" and h = 9 wraps past midnight to "0:00".
    point.localTime = std::to_string((h + 15) % 24) + ":00";
    point.temperatureC = 15 + h % 9;
    point.precipitationProbabilityPct = h % 60;
    report.hourly.push_back(point);
  }
  for (int d = 0; d < 10; ++d) {
    weather::DailyPoint point;
    // Ten days from 10 March end on the 19th, so the day number stays valid without carrying into
    // another month.
    point.date = Instant(IsoDates::of(2025, 3, 10 + d));
    point.minC = 8 + d;
    point.maxC = 19 + d;
    report.daily.push_back(point);
  }
  weather::WeatherData data;
  data.weather = report;
  return data;
}

void BM_WidgetSnapshot(benchmark::State& state) {
  // Loaded before the loop, so that the cost is not counted as part of a snapshot.
  TimeZones::load();
  const Instant now = Instant(IsoDates::of(2025, 3, 10)) + hours(12);
  const auto weatherData = sampleWeather(now);
  Occasion sample;
  sample.month = 12;
  sample.day = 20;
  sample.titleFa = "نمونه";
  const OccasionList occasions{std::make_shared<const Occasion>(sample)};
  for (auto _ : state) {
    // The inputs are moved into the builder, so they have to be filled again in each iteration.
    // That filling, including the copy of the occasion list, is part of the measured time.
    WidgetSnapshotInputs in;
    in.now = now;
    in.today = IsoDates::of(2025, 3, 10);
    in.occasions = occasions;
    const WidgetSnapshotBuilder builder(std::move(in));
    benchmark::DoNotOptimize(builder.build(weatherData, PersistentNotificationSettings{}));
  }
}
BENCHMARK(BM_WidgetSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
