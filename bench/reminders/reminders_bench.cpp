// Planning speed of personal events: the alerts of 500 events of every
// shape and calendar, as one scheduling run computes them, and the rows the
// reminders list builds for 200 events (next occurrences, texts, order).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_localizations.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/presentation/reminder_rows.h"

namespace {

using namespace orvanta;
using namespace std::chrono;

// Events started up to three years before now in all three calendars, with
// one to three alerts, some all-day, some in another zone.
std::vector<Reminder> sampleEvents(int count) {
  const CalendarConverter converter;
  // Five shapes and three calendars share no factor, so i % 5 with i % 3 meets all 15 pairs within
  // any 15 events in a row.
  const RecurrenceFrequency shapes[] = {RecurrenceFrequency::once, RecurrenceFrequency::daily,
                                        RecurrenceFrequency::weekly, RecurrenceFrequency::monthlyByDay,
                                        RecurrenceFrequency::yearly};
  const CalendarSystem systems[] = {CalendarSystem::persian, CalendarSystem::hijri, CalendarSystem::gregorian};
  std::vector<Reminder> events;
  for (int i = 0; i < count; ++i) {
    // 37 and 1100 share no factor, so the first 1100 events all start on different days. Offsets
    // run from 0 to 1099 days: event 30 gives 1110 % 1100 = 10, so 11 June 2022. Offsets above
    // 1013 fall after kNow.
    const IsoDay start = IsoDates::addDays(IsoDates::of(2022, 6, 1), (i * 37) % 1100);
    Reminder e;
    e.id = "event-" + std::to_string(i);
    e.title = "Event " + std::to_string(i);
    const CalendarDate date = converter.fromIsoDate(start, systems[i % 3]).date;
    // The third value is 1, 2 or 3 and changes every five events, so each shape is met with all
    // three: event 7 is weekly with 1 + 1 % 3 = 2.
    e.rule = RecurrenceRule{shapes[i % 5], date, 1 + (i / 5) % 3, {}, MissingDayPolicy::lastDayOfMonth,
                            std::nullopt, std::nullopt};
    // The two weekdays are three apart modulo 7, so they never coincide and stay within 1 to 7.
    // Event 12 gets 6 and 2.
    if (e.rule.frequency == RecurrenceFrequency::weekly) e.rule.daysOfWeek = {1 + i % 7, 1 + (i + 3) % 7};
    // Every fourth event keeps no time and is all-day. For the others the minute is 15, 30 or 45:
    // event 5 is at 12:15.
    if (i % 4 != 0) e.time = LocalTimeOfDay((7 + i) % 24, (i * 15) % 60);
    std::vector<EventAlert> alerts{EventAlert(0, LocalTimeOfDay(8, 0))};
    // Even events add this alert and multiples of 3 add the next, so multiples of 6 carry all
    // three.
    if (i % 2 == 0) alerts.emplace_back(1, LocalTimeOfDay(20, 0));
    if (i % 3 == 0) alerts.emplace_back(7, LocalTimeOfDay(9, 30));
    e.storedAlerts = alerts;
    if (i % 10 == 0) e.timeZoneId = "Europe/Berlin";
    // Both dates are Wednesdays shortly after kNow, so they lie ahead of the planning instant.
    if (i % 9 == 0) e.excludedDates = {IsoDates::of(2025, 3, 12), IsoDates::of(2025, 3, 19)};
    events.push_back(std::move(e));
  }
  return events;
}

// 06:30 UTC, which is 10:00 in Tehran, the zone both benchmarks pass in.
const Instant kNow = Instant{sys_days{year{2025} / 3 / 10}} + hours(6) + minutes(30);

void BM_PlanOf500Events(benchmark::State& state) {
  const CalendarConverter converter;
  // Built outside the loop, so creating the events and converting their dates is not timed.
  const auto events = sampleEvents(500);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReminderPlanner::plan(converter, "Asia/Tehran", kNow, events));
  }
  state.counters["plans_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanOf500Events)->Unit(benchmark::kMillisecond);

void BM_ListRowsOf200Events(benchmark::State& state) {
  const CalendarConverter converter;
  const CalendarDateFormatter formatter(AppLocalizations(AppLanguage::persian));
  const auto events = sampleEvents(200);
  for (auto _ : state) {
    benchmark::DoNotOptimize(buildReminderRows(events, converter, "Asia/Tehran", kNow, formatter));
  }
  state.counters["lists_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListRowsOf200Events)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
