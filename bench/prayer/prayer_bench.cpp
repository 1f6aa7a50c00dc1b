// One day of prayer times, a year at one place, and the same year computed by
// the npm praytime package in the same run (through Node) for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/prayer/prayer_times_engine.h"

namespace {

using namespace std::chrono;

void BM_ComputeDay(benchmark::State& state) {
  const orvanta::PrayerMethod& method = orvanta::PrayerMethod::byId("tehran");
  int day = 1;
  for (auto _ : state) {
    auto result = orvanta::PrayerTimesEngine::compute(2025, 3, day, 35.6944, 51.4215, method,
                                                      orvanta::AsrVirtueMethod::shadowTwoSevenths, {}, 0, false);
    benchmark::DoNotOptimize(result);
    day = day % 28 + 1;
  }
}
BENCHMARK(BM_ComputeDay);

void BM_ComputeYear(benchmark::State& state) {
  const orvanta::PrayerMethod& method = orvanta::PrayerMethod::byId("tehran");
  for (auto _ : state) {
    for (sys_days d = sys_days{2025y / 1 / 1}; d < sys_days{2026y / 1 / 1}; d += days{1}) {
      const year_month_day ymd{d};
      auto result = orvanta::PrayerTimesEngine::compute(int(ymd.year()), int(unsigned(ymd.month())),
                                                        int(unsigned(ymd.day())), 35.6944, 51.4215, method,
                                                        orvanta::AsrVirtueMethod::shadowTwoSevenths, {}, 0, false);
      benchmark::DoNotOptimize(result);
    }
  }
}
BENCHMARK(BM_ComputeYear)->Unit(benchmark::kMicrosecond);

// Node reports its own time per year (after warming up), so process start-up
// is not counted against the reference.
void BM_PraytimeYear(benchmark::State& state) {
  const std::string command = std::string("node '") + ORVANTA_SOURCE_DIR +
                              "/tools/oracles/prayer_bench_praytime.js' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  double microsPerYear = 0;
  if (!pipe || std::fscanf(pipe, "%lf", &microsPerYear) != 1) {
    if (pipe) pclose(pipe);
    state.SkipWithError("node or the praytime package is not available");
    return;
  }
  pclose(pipe);
  for (auto _ : state) state.SetIterationTime(microsPerYear / 1e6);
}
BENCHMARK(BM_PraytimeYear)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
