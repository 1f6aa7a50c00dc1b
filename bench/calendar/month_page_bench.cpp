// One month page's cell facts (grid, occasion matching, tones, dots and
// accessibility labels) with 300 occasions over the page's span: what the
// month card works out for each page it shows. The aim is under 1 ms.
#include <benchmark/benchmark.h>

#include "core/calendar/hijri_month_table.h"
#include "features/calendar/application/month_page_facts.h"

namespace {

using namespace orvanta;

OccasionList threeHundredOccasions() {
  OccasionList out;
  for (int i = 0; i < 300; ++i) {
    Occasion o;
    o.id = i;
    o.calendar = static_cast<CalendarSystem>(i % 3);
    o.month = i % 12 + 1;
    o.day = i % 29 + 1;
    o.holidayDays = i % 17 == 0 ? 2 : 0;
    o.mood = static_cast<OccasionMood>(i % 3);
    o.titleFa = "مناسبت شماره " + std::to_string(i);
    o.titleEn = "Occasion " + std::to_string(i);
    out.push_back(makeOccasion(o));
  }
  return out;
}

void BM_MonthPageWithThreeHundredOccasions(benchmark::State& state) {
  const CalendarConverter converter(HijriMonthTable::iranOfficial());
  MonthPageInputs in;
  in.converter = &converter;
  in.system = CalendarSystem::persian;
  in.firstWeekday = 6;
  in.year = 1404;
  in.month = 1;
  in.language = AppLanguage::persian;
  in.otherSystems = otherCalendarSystems(CalendarSystem::persian);
  in.today = IsoDates::of(2025, 3, 25);
  in.selected = in.today;
  in.occasions = threeHundredOccasions();
  for (auto _ : state) {
    MonthPage page = MonthPage::build(in);
    benchmark::DoNotOptimize(page);
  }
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MonthPageWithThreeHundredOccasions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
