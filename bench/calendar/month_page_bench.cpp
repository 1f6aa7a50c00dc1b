// One month page's cell facts (grid, occasion matching, tones, dots and
// accessibility labels) with 300 occasions over the page's span: what the
// month card works out for each page it shows. The aim is under 1 ms. A
// second run adds twenty personal events repeating in the three calendars.
#include <benchmark/benchmark.h>

#include "core/calendar/hijri_month_table.h"
#include "features/calendar/application/month_page_facts.h"

namespace {

using namespace orvanta;

// Each field comes from a remainder of `i`, so every run sees the same mix. For i = 34 that is
// calendar 1, month 11, day 6 and two holiday days.
OccasionList threeHundredOccasions() {
  OccasionList out;
  for (int i = 0; i < 300; ++i) {
    Occasion o;
    o.id = i;
    o.calendar = static_cast<CalendarSystem>(i % 3);
    o.month = i % 12 + 1;
    o.day = i % 29 + 1;
    // Multiples of 17 below 300 give 18 occasions with two holiday days; the others have none.
    o.holidayDays = i % 17 == 0 ? 2 : 0;
    o.mood = static_cast<OccasionMood>(i % 3);
    o.titleFa = "مناسبت شماره " + std::to_string(i);
    o.titleEn = "Occasion " + std::to_string(i);
    out.push_back(makeOccasion(o));
  }
  return out;
}

// Frequencies cycle by five and calendars by three, so the first 15 events cover every pairing and
// the last five repeat some. Event 7, for example, is weekly, in calendar 1, starting from 8
// August 2024.
std::vector<Reminder> twentyEvents(const CalendarConverter& converter) {
  std::vector<Reminder> out;
  const RecurrenceFrequency frequencies[] = {RecurrenceFrequency::once, RecurrenceFrequency::daily,
                                             RecurrenceFrequency::weekly, RecurrenceFrequency::monthlyByDay,
                                             RecurrenceFrequency::yearly};
  for (int i = 0; i < 20; ++i) {
    Reminder event;
    event.id = "event" + std::to_string(i);
    event.title = "Event " + std::to_string(i);
    const auto system = static_cast<CalendarSystem>(i % 3);
    // The Gregorian day is at most 20, so it exists in every month. The date is then expressed in
    // the calendar the event repeats in.
    const CalendarDate start = converter.fromIsoDate(IsoDates::of(2024, 1 + i % 12, 1 + i), system).date;
    event.rule = RecurrenceRule{frequencies[i % 5], start, 1 + i % 2, {}, MissingDayPolicy::lastDayOfMonth,
                                std::nullopt, std::nullopt};
    out.push_back(std::move(event));
  }
  return out;
}

// Both benchmarks prepare the same data before timing; `withEvents` only decides whether the page
// is given the events. The inputs hold plain pointers to `converter` and `events`, so those locals
// must outlive the loop.
void runMonthPage(benchmark::State& state, bool withEvents) {
  const CalendarConverter converter(HijriMonthTable::iranOfficial());
  const std::vector<Reminder> events = twentyEvents(converter);
  MonthPageInputs in;
  in.converter = &converter;
  in.system = CalendarSystem::persian;
  in.firstWeekday = 6;
  in.year = 1404;
  in.month = 1;
  in.language = AppLanguage::persian;
  in.otherSystems = otherCalendarSystems(CalendarSystem::persian);
  // 25 March 2025 is 5 Farvardin 1404, inside the month being built, so the page has a cell that
  // is both today and selected.
  in.today = IsoDates::of(2025, 3, 25);
  in.selected = in.today;
  in.occasions = threeHundredOccasions();
  if (withEvents) in.events = &events;
  for (auto _ : state) {
    MonthPage page = MonthPage::build(in);
    benchmark::DoNotOptimize(page);
  }
  // A rate counter is divided by the measured time: at 0.5 ms a page it shows 2,000 pages per
  // second.
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_MonthPageWithThreeHundredOccasions(benchmark::State& state) { runMonthPage(state, false); }
BENCHMARK(BM_MonthPageWithThreeHundredOccasions)->Unit(benchmark::kMicrosecond);

void BM_MonthPageWithOccasionsAndTwentyEvents(benchmark::State& state) { runMonthPage(state, true); }
BENCHMARK(BM_MonthPageWithOccasionsAndTwentyEvents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
