// Calendar conversion speed. Besides the Google Benchmark cases, the run
// ends with solar hijri conversions timed beside the reference npm
// implementation on the same days (when Node and the oracle packages exist).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/calendar/calendar_converter.h"

namespace {

using namespace orvanta;

// Both ends count: the loop runs from 1 January of `from` through 31 December of `to`. A `from`
// later than `to` gives an empty list.
std::vector<IsoDay> daysOfYears(int from, int to) {
  std::vector<IsoDay> days;
  for (IsoDay d = IsoDates::of(from, 1, 1); d <= IsoDates::of(to, 12, 31); d = IsoDates::addDays(d, 1)) {
    days.push_back(d);
  }
  return days;
}

// The list is built on the first call and shared by reference from then on. It holds 73,414 days:
// 201 years of 365 days plus 49 leap days, as 1900 and 2100 are not leap years. Callers fetch it
// before their timed loop, so that building it is never measured.
const std::vector<IsoDay>& sampleDays() {
  static const auto days = daysOfYears(1900, 2100);
  return days;
}

void BM_SolarHijriFromIso(benchmark::State& state) {
  const CalendarConverter converter;
  const auto& days = sampleDays();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(converter.fromIsoDate(days[i], CalendarSystem::persian));
    // Wraps by comparison rather than by a remainder, which keeps a division out of the timed
    // loop. The number of iterations is the library's choice and can exceed the number of days.
    if (++i == days.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolarHijriFromIso);

void BM_SolarHijriToIso(benchmark::State& state) {
  const CalendarConverter converter;
  std::vector<CalendarDate> dates;
  // The inputs are converted up front, so that the loop below times only the way back to ISO days.
  for (IsoDay d : sampleDays()) dates.push_back(converter.fromIsoDate(d, CalendarSystem::persian).date);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(converter.toIsoDate(dates[i]));
    if (++i == dates.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolarHijriToIso);

void BM_LunarHijriFromIso(benchmark::State& state) {
  const CalendarConverter converter;
  // Asks for the shifts once before timing, so that any work done on their first use is not
  // charged to the conversions.
  converter.shifts();
  const auto& days = sampleDays();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(converter.fromIsoDate(days[i], CalendarSystem::hijri));
    if (++i == days.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LunarHijriFromIso);

// The slowest shift build: corrections at both ends of the supported years
// force the fill between the anchors to cover every month (target: < 50 ms).
void BM_WorstCaseOffsetBuild(benchmark::State& state) {
  const HijriMonthOffsets offsets({HijriMonthOffset(1, 1, 3), HijriMonthOffset(9664, 12, -3),
                                   HijriMonthOffset(1446, 9, 2), HijriMonthOffset(5000, 6, -2)});
  for (auto _ : state) {
    // A fresh converter for each iteration, so that no shifts worked out in an earlier one can be
    // reused. Asking for their size is what makes the build part of the measured time.
    const CalendarConverter converter(HijriMonthTable::iranOfficial(), 1, offsets, 0);
    benchmark::DoNotOptimize(converter.shifts().size());
  }
  // Builds the shifts once more, after the timed loop, to report how many entries the build
  // yields.
  state.counters["months"] = static_cast<double>(
      CalendarConverter(HijriMonthTable::iranOfficial(), 1, offsets, 0).shifts().size());
}
BENCHMARK(BM_WorstCaseOffsetBuild)->Unit(benchmark::kMillisecond);

// One month grid: six weeks of days, each shown in the three calendars
// (target: < 0.2 ms).
void BM_MonthGrid42CellsThreeCalendars(benchmark::State& state) {
  // The correction is to hijri 1446/9, a month that overlaps the days of this grid, so the lunar
  // cells are converted with an offset in force.
  const CalendarConverter converter(HijriMonthTable::iranOfficial(), 0,
                                    HijriMonthOffsets({HijriMonthOffset(1446, 9, 1)}));
  converter.shifts();
  const IsoDay first = converter.toIsoDate(CalendarDate(CalendarSystem::persian, 1403, 12, 1)).date;
  // ISO weekdays run from Monday 1 to Sunday 7, so (weekday + 1) % 7 is the number of days since
  // Saturday: Saturday gives 0, Sunday 1, Friday 6. Here the month starts on Wednesday 19 February
  // 2025, (3 + 1) % 7 = 4, and the grid starts on Saturday 15 February.
  const IsoDay gridStart = IsoDates::addDays(first, -((IsoDates::isoWeekday(first) + 1) % 7));  // Saturday
  for (auto _ : state) {
    // One iteration is the whole grid, 42 × 3 = 126 conversions, so the reported time is per grid
    // and not per conversion.
    for (int cell = 0; cell < 42; ++cell) {
      const IsoDay day = IsoDates::addDays(gridStart, cell);
      for (CalendarSystem system : kCalendarSystems) benchmark::DoNotOptimize(converter.fromIsoDate(day, system));
    }
  }
}
BENCHMARK(BM_MonthGrid42CellsThreeCalendars)->Unit(benchmark::kMicrosecond);

// Times `fn` over every element of `inputs`, repeated for about a second.
template <class T, class Fn>
double nanosecondsPerCall(const std::vector<T>& inputs, Fn&& fn) {
  using Clock = std::chrono::steady_clock;
  // Counts calls over whole passes. `inputs` must not be empty: the count would stay 0 and the
  // final division would give no usable time.
  long long calls = 0;
  const auto start = Clock::now();
  Clock::duration elapsed{};
  do {
    // The clock is read only after a full pass, which spreads its cost over all inputs and gives
    // every input equal weight. At 50 ns a call, 73,414 days take about 3.7 ms, so some 273 passes
    // fill the second.
    for (const T& input : inputs) fn(input);
    calls += static_cast<long long>(inputs.size());
    elapsed = Clock::now() - start;
  } while (elapsed < std::chrono::seconds(1));
  return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(calls);
}

// Times four conversions, each for at least a second, then runs the Node script for its two
// figures and prints both side by side. Without usable output from the script the table still
// appears, with "n/a" for the reference.
void compareWithReference() {
  const CalendarConverter converter;
  const auto& days = sampleDays();
  std::vector<CalendarDate> solarDates;
  for (IsoDay d : days) solarDates.push_back(converter.fromIsoDate(d, CalendarSystem::persian).date);

  // The converter's own interface: ISO days in and out.
  const double fromIso = nanosecondsPerCall(days, [&](IsoDay d) {
    benchmark::DoNotOptimize(converter.fromIsoDate(d, CalendarSystem::persian));
  });
  const double toIso = nanosecondsPerCall(solarDates, [&](const CalendarDate& date) {
    benchmark::DoNotOptimize(converter.toIsoDate(date));
  });
  // The reference's interface: Gregorian year, month and day in and out.
  std::vector<civil::CivilFields> gregorianFields;
  for (IsoDay d : days) gregorianFields.push_back(IsoDates::fields(d));
  // Composing the ISO day from its fields is part of the timed call, because the reference also
  // starts from year, month and day. The opposite direction below likewise includes splitting the
  // day into fields.
  const double fromFields = nanosecondsPerCall(gregorianFields, [&](const civil::CivilFields& f) {
    benchmark::DoNotOptimize(converter.fromIsoDate(IsoDates::of(f.year, f.month, f.day), CalendarSystem::persian));
  });
  const double toFields = nanosecondsPerCall(solarDates, [&](const CalendarDate& date) {
    benchmark::DoNotOptimize(IsoDates::fields(converter.toIsoDate(date).date));
  });

  // The `&&` keeps node from starting when the directory is absent, and error output is dropped,
  // so a failure shows up here only as output that does not parse.
  const std::string command = std::string("cd '") + ORVANTA_SOURCE_DIR +
                              "/tools/oracles' && node calendar_bench_reference.js 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  // A pipe that could not be opened leaves `output` empty, which is handled below like a failed
  // script.
  if (pipe) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  // The last argument turns exceptions off: empty or malformed text gives a discarded value, which
  // the next line tests for.
  const auto reference = nlohmann::json::parse(output, nullptr, false);
  const bool haveReference = !reference.is_discarded() && reference.contains("toJalaaliNs");
  // The 0 is only a placeholder. `row` checks `haveReference` first, so it is neither printed nor
  // divided.
  const double refFrom = haveReference ? reference["toJalaaliNs"].get<double>() : 0;
  const double refTo = haveReference ? reference["toGregorianNs"].get<double>() : 0;

  std::printf("\nsolar hijri conversions beside jalaali-js, every day of 1900..2100 (ns per conversion):\n");
  std::printf("  %-44s %8s %8s %8s\n", "", "ours", "ref", "speed-up");
  // The speed-up is reference time over own time: 100 ns against 25 ns prints 4.0x, and a value
  // below 1 means the reference is faster.
  const auto row = [&](const char* what, double ours, double ref) {
    if (haveReference) {
      std::printf("  %-44s %8.1f %8.1f %7.1fx\n", what, ours, ref, ref / ours);
    } else {
      std::printf("  %-44s %8.1f %8s\n", what, ours, "n/a");
    }
  };
  row("ISO day -> solar hijri date", fromIso, refFrom);
  row("solar hijri date -> ISO day", toIso, refTo);
  // The reference has one figure per direction, so these two rows reuse the ones above. They are
  // the like-for-like comparison, since both sides take and return calendar fields.
  row("Gregorian y/m/d -> solar hijri y/m/d", fromFields, refFrom);
  row("solar hijri y/m/d -> Gregorian y/m/d", toFields, refTo);
  if (!haveReference) std::printf("  (jalaali-js needs node and tools/oracles/node_modules)\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An argument the library did not recognise ends the run with status 1 before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs after the benchmarks whatever filter was given, and adds at least four seconds to the
  // run.
  compareWithReference();
  return 0;
}
