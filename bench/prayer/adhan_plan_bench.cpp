// The native schedule of 15 days with all eight times enabled, each with
// pre-alerts: the planning a settings change costs before the host is told.
#include <benchmark/benchmark.h>

#include "core/calendar/calendar_converter.h"
#include "core/time/time_zones.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/adhan_planner.h"

namespace {

// Times AdhanPlanner::plan on one fixed input: all eight prayer times enabled, each with a
// repeating pre-alert, for Tehran at a fixed instant. Settings, place, converter, formatter and
// sounds are built before the loop, so their cost stays out of the figure. The planner gets prayer
// times through a callback, so the days it asks for are computed inside the timed part. The
// time-zone data is loaded first.
void BM_AdhanPlanFifteenDaysAllTimes(benchmark::State& state) {
  orvanta::TimeZones::load();
  using orvanta::PrayerTime;
  orvanta::PrayerSettings settings;
  settings.enabledTimes = {PrayerTime::fajr,   PrayerTime::sunrise, PrayerTime::dhuhr, PrayerTime::asr,
                           PrayerTime::sunset, PrayerTime::maghrib, PrayerTime::isha,  PrayerTime::midnight};
  for (PrayerTime t : orvanta::kAllPrayerTimes) {
    // withAlert hands back new settings, so each pass must assign the result to keep the alerts
    // set by earlier passes.
    settings = settings.withAlert(t, orvanta::PrayerAlert{}.withPreStartMinutes(30).withPreRepeatMinutes(10));
  }
  settings = settings.withTimeZoneId(std::string("Asia/Tehran"));
  const orvanta::WeatherLocation place{"Tehran", 35.6944, 51.4215, "Asia/Tehran"};
  const orvanta::CalendarConverter converter(orvanta::HijriMonthTable::iranOfficial());
  const orvanta::CalendarDateFormatter formatter(orvanta::AppLanguage::persian);
  // Five of the eight enabled times have a sound; sunrise, sunset and midnight have no entry here.
  const orvanta::AdhanPlanner::AdhanSounds sounds = {{PrayerTime::fajr, {"raw:adhan_falnor_miras"}},
                                                     {PrayerTime::dhuhr, {"raw:adhan_falnor_miras"}},
                                                     {PrayerTime::asr, {"raw:adhan_falnor_miras"}},
                                                     {PrayerTime::maghrib, {"raw:adhan_falnor_miras"}},
                                                     {PrayerTime::isha, {"raw:adhan_falnor_miras"}}};
  // Midnight UTC, which is 03:30 in Tehran. A fixed instant keeps the planned events the same from
  // run to run.
  const auto now = orvanta::Instant(std::chrono::sys_days{std::chrono::year{2025} / 3 / 10});
  const auto dayOf = [&](orvanta::IsoDay day) { return orvanta::computePrayerDay(day, place, settings, &converter); };
  std::size_t events = 0;
  for (auto _ : state) {
    const auto plan = orvanta::AdhanPlanner::plan(sounds, dayOf, formatter, {place.name, place.timeZone}, now, settings);
    // Overwritten on each pass; the counter below reports the size of the last plan, not a sum.
    events = plan.size();
    benchmark::DoNotOptimize(plan.data());
  }
  state.counters["events"] = double(events);
  state.counters["plans_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AdhanPlanFifteenDaysAllTimes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
