// One month page of the work-shift table: the month grid, the shift of every
// day, holidays matched against 300 occasions, and the row texts; and the
// copied text of the same month. The aim is under 2 ms a page.
#include <benchmark/benchmark.h>

#include "core/calendar/hijri_month_table.h"
#include "features/work_shift/presentation/work_shift_schedule.h"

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
    o.titleFa = "مناسبت شماره " + std::to_string(i);
    out.push_back(makeOccasion(o));
  }
  return out;
}

struct Month {
  CalendarConverter converter{HijriMonthTable::iranOfficial()};
  WorkShiftSettingsPtr settings = WorkShiftSettings::make(true, "2024-03-01", "d2r1e2r1n2r3", {WorkShiftKind::day});
  WorkShiftMonthInputs in;
  Month() {
    in.converter = &converter;
    in.system = CalendarSystem::persian;
    in.year = 1404;
    in.month = 1;
    in.language = AppLanguage::persian;
    in.settings = settings.get();
    in.occasions = threeHundredOccasions();
    in.today = IsoDates::of(2025, 3, 25);
  }
};

void BM_WorkShiftMonthPageWithThreeHundredOccasions(benchmark::State& state) {
  const Month month;
  for (auto _ : state) {
    auto rows = WorkShiftSchedule::month(month.in);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["pages_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorkShiftMonthPageWithThreeHundredOccasions)->Unit(benchmark::kMicrosecond);

void BM_WorkShiftMonthCopiedText(benchmark::State& state) {
  const Month month;
  for (auto _ : state) {
    auto text = WorkShiftSchedule::shareText(month.in);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WorkShiftMonthCopiedText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
