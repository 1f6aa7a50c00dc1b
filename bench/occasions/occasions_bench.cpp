// The Moon-in-Scorpio scan of one solar year, matching a day against a
// feed-sized list of occasions, and the first read of the delivered feed.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/astronomy/moon_in_scorpio.h"
#include "core/storage/key_value_store.h"
#include "core/time/time_zones.h"
#include "features/occasions/data/occasion_repository.h"
#include "features/occasions/domain/occasion_matcher.h"

namespace {

using namespace orvanta;

void BM_MoonInScorpioOneYear(benchmark::State& state) {
  TimeZones::load();
  // Both ends are midnight UTC. The span is 375 days, from six days before the Persian year 1404
  // starts to a few days after it ends.
  const Instant from(std::chrono::sys_days(IsoDates::of(2025, 3, 15)));
  const Instant to(std::chrono::sys_days(IsoDates::of(2026, 3, 25)));
  std::size_t periods = 0;
  for (auto _ : state) {
    const auto found = astronomy::MoonInScorpio::periods(from, to);
    periods = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["periods"] = static_cast<double>(periods);
}
BENCHMARK(BM_MoonInScorpioOneYear)->Unit(benchmark::kMillisecond);

// 300 occasions spread over the three calendars, a tenth of them holidays.
OccasionList feedSized() {
  OccasionList list;
  for (int i = 0; i < 300; ++i) {
    Occasion o;
    o.id = i + 1;
    o.calendar = kCalendarSystems[i % 3];
    o.month = i % 12 + 1;
    o.day = (i * 7) % 30 + 1;
    // Only day 30 needs the fallback to a month's last day, which is one item in thirty here.
    o.useLastDayIfMissing = o.day == 30;
    o.holidayDays = i % 10 == 0 ? 1 : 0;
    o.titleFa = "مناسبت";
    list.push_back(makeOccasion(o));
  }
  return list;
}

void BM_OccasionMatcherOn300(benchmark::State& state) {
  TimeZones::load();
  const CalendarConverter converter;
  const OccasionList occasions = feedSized();
  IsoDay day = IsoDates::of(2025, 1, 1);
  (void)converter.fromIsoDate(day, CalendarSystem::hijri);  // builds the month shifts once
  std::size_t found = 0;
  for (auto _ : state) {
    // Summing the matches keeps every result in use, so the compiler cannot drop the calls.
    found += OccasionMatcher::on(day, converter, occasions).size();
    day = IsoDates::addDays(day, 1);
    // The day cycles through the 730 days of 2025 and 2026, so the time is an average over dates
    // rather than the cost of one. The test follows the increment, so 31 December 2026 is still
    // matched before the wrap.
    if (day > IsoDates::of(2026, 12, 31)) day = IsoDates::of(2025, 1, 1);
  }
  benchmark::DoNotOptimize(found);
  // One item is one day matched, so the reported rate is days per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OccasionMatcherOn300)->Unit(benchmark::kMicrosecond);

void BM_LoadCachedDeliveredFeed(benchmark::State& state) {
  QTemporaryDir dir;
  std::size_t occasions = 0;
  for (auto _ : state) {
    // Each pass gets a new store and repository with the timer stopped, so that loadCached is
    // measured as a first read; reusing them could let state from an earlier pass shorten it.
    state.PauseTiming();
    // On the first pass there is no file yet and remove just returns false.
    QFile::remove(dir.filePath("store.json"));
    auto store = KeyValueStore::load(dir.filePath("store.json"));
    OccasionRepository repository(store, nullptr, net::BackendAddress(), nullptr,
                                  BundledOccasions(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/occasions")));
    state.ResumeTiming();
    const auto feed = repository.loadCached();
    // Zero occasions in the counter means that no feed was loaded or that it was empty, so check
    // it before trusting the time.
    occasions = feed ? feed->occasions.size() : 0;
  }
  state.counters["occasions"] = static_cast<double>(occasions);
}
BENCHMARK(BM_LoadCachedDeliveredFeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
