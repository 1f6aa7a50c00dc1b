// The two costs of the prayer settings screens that a user waits for: one
// lunar month of the monthly table (aim: under 4 ms), and the zone picker's
// list built when the sheet opens plus one keystroke of its search (aim: under
// 16 ms, one frame).
#include <benchmark/benchmark.h>

#include "core/calendar/calendar_converter.h"
#include "core/time/time_zones.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/monthly_prayer_schedule.h"
#include "features/prayer/domain/prayer_zone_list.h"

namespace {

// Times the monthly prayer table and the zone picker's search. The month benchmark computes each
// day through a callback inside the timed loop, with the converter and settings prepared
// beforehand. The two zone benchmarks run the same query but differ in where the list is built:
// inside the loop for opening plus a keystroke, before it for a keystroke alone. Each benchmark
// loads the time-zone data itself, so they can run alone or in any order.
void BM_MonthlyPrayerScheduleOneMonth(benchmark::State& state) {
  orvanta::TimeZones::load();
  orvanta::PrayerSettings settings;
  settings = settings.withTimeZoneId(std::string("Asia/Tehran"));
  const orvanta::WeatherLocation place{"Tehran", 35.6944, 51.4215, "Asia/Tehran"};
  const orvanta::CalendarConverter converter(orvanta::HijriMonthTable::iranOfficial());
  // Captures by reference, so place, settings and converter must outlive every call made through
  // it.
  const auto dayOf = [&](orvanta::IsoDay day) { return orvanta::computePrayerDay(day, place, settings, &converter); };
  std::size_t days = 0;
  for (auto _ : state) {
    // Month 9 of lunar year 1446. The converter uses the official Iranian month table, which
    // decides which civil days belong to the month.
    const auto rows = orvanta::buildMonthlyPrayerSchedule(converter, 1446, 9, dayOf, "Asia/Tehran", {});
    days = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["days"] = double(days);
  state.counters["months_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonthlyPrayerScheduleOneMonth)->Unit(benchmark::kMillisecond);

void BM_PrayerZoneListAndOneKeystroke(benchmark::State& state) {
  orvanta::TimeZones::load();
  const auto at = orvanta::Instant(std::chrono::sys_days{std::chrono::year{2025} / 1 / 15});
  std::size_t zones = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    // Rebuilt on each pass on purpose: building the list is part of what the user waits for when
    // the sheet opens.
    const auto list = orvanta::PrayerZoneList::build(at, orvanta::AppLanguage::persian);
    const auto hits = list.filter(orvanta::PrayerZoneList::normalizeQuery("new y"));
    zones = list.size();
    found = hits.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["zones"] = double(zones);
  state.counters["found"] = double(found);
}
BENCHMARK(BM_PrayerZoneListAndOneKeystroke)->Unit(benchmark::kMillisecond);

void BM_PrayerZoneFilterKeystroke(benchmark::State& state) {
  orvanta::TimeZones::load();
  const auto at = orvanta::Instant(std::chrono::sys_days{std::chrono::year{2025} / 1 / 15});
  // Built once outside the loop, so the figure covers only normalizing the query and filtering.
  const auto list = orvanta::PrayerZoneList::build(at, orvanta::AppLanguage::persian);
  for (auto _ : state) {
    const auto hits = list.filter(orvanta::PrayerZoneList::normalizeQuery("new y"));
    benchmark::DoNotOptimize(hits.data());
  }
}
BENCHMARK(BM_PrayerZoneFilterKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
