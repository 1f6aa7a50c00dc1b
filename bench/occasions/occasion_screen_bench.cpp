// The occasions screen's own work: the current year's (day, occasion) pairs
// with their normalised titles for a feed-sized list, the filtering done on
// each keystroke of a search, and the rows of one month page.
#include <benchmark/benchmark.h>

#include "core/design_system/app_theme.h"
#include "core/time/time_zones.h"
#include "features/occasions/application/month_occasions_rows.h"
#include "features/occasions/application/occasion_search_index.h"
#include "features/occasions/domain/search_normalization.h"

namespace {

using namespace orvanta;

// 300 occasions spread over the three calendars, with titles of realistic
// length, a tenth of them holidays and a third with a mood.
OccasionList feedSized() {
  static const char* const kWords[] = {"ولادت", "شهادت", "امام", "حضرت", "عید", "روز", "ملی", "مبعث",
                                       "غدیر", "عاشورا", "تاسوعا", "مناسبت\u200cها", "بزرگداشت", "پیروزی"};
  OccasionList list;
  for (int i = 0; i < 300; ++i) {
    Occasion o;
    o.id = i + 1;
    // Calendar and month both come from i, and 3 divides 12, so each month number falls in one
    // calendar: months 1, 4, 7 and 10 go to the first entry of kCalendarSystems.
    o.calendar = kCalendarSystems[i % 3];
    o.month = i % 12 + 1;
    // 7 shares no factor with 30, so thirty items in a row cover days 1 to 30 once each. Day 30,
    // which some months lack, first comes at i = 17 (119 % 30 + 1) and sets the flag above the
    // holiday line.
    o.day = (i * 7) % 30 + 1;
    o.useLastDayIfMissing = o.day == 30;
    // Holiday lengths vary too: i = 0 gives 1 day, i = 10 gives 2, i = 20 gives 3, then the cycle
    // repeats.
    o.holidayDays = i % 10 == 0 ? 1 + i % 3 : 0;
    o.mood = i % 3 == 0 ? OccasionMood::joy : i % 3 == 1 ? OccasionMood::mourning : OccasionMood::none;
    for (int w = 0; w < 4; ++w) {
      if (w) o.titleFa += ' ';
      // With 14 words, i = 1 picks indexes 5, 8, 11 and 0; the same titles come round again every
      // 14 items.
      o.titleFa += kWords[(i * 5 + w * 3) % std::size(kWords)];
    }
    o.titleEn = "Occasion number " + std::to_string(i + 1);
    o.description = "A line about the occasion";
    list.push_back(makeOccasion(o));
  }
  return list;
}

const CalendarConverter& converter() {
  // Built on the first call and kept until exit, so pointers to it, as in the month page inputs,
  // stay valid.
  static const CalendarConverter instance(HijriMonthTable::iranOfficial());
  return instance;
}

void BM_OccasionSearchYearPairs300(benchmark::State& state) {
  TimeZones::load();
  const OccasionList occasions = feedSized();
  const auto range = OccasionYearRange::of(converter(), CalendarSystem::persian, IsoDates::of(2025, 5, 8));
  std::size_t pairs = 0;
  for (auto _ : state) {
    // The index is rebuilt on each pass, while the range and the occasions are prepared once
    // outside the timing.
    const auto index = OccasionSearchIndex::build(converter(), range, occasions, AppLanguage::persian);
    pairs = index.pairs().size();
    benchmark::DoNotOptimize(index.pairs().data());
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_OccasionSearchYearPairs300)->Unit(benchmark::kMillisecond);

void BM_OccasionSearchKeystroke(benchmark::State& state) {
  TimeZones::load();
  const auto range = OccasionYearRange::of(converter(), CalendarSystem::persian, IsoDates::of(2025, 5, 8));
  const auto index = OccasionSearchIndex::build(converter(), range, feedSized(), AppLanguage::persian);
  const OccasionPreferenceMap preferences;
  std::size_t found = 0;
  for (auto _ : state) {
    // Normalising the typed text is timed with the search, as it is part of a keystroke. The query
    // has outer spaces and a plain space where the feed's word has a zero-width non-joiner, so the
    // two differ until normalised.
    const auto results = index.search(normalizeSearch("  مناسبت ها "), OccasionFilter::all, preferences, true);
    found = results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["pairs"] = static_cast<double>(index.pairs().size());
  state.counters["results"] = static_cast<double>(found);
}
BENCHMARK(BM_OccasionSearchKeystroke)->Unit(benchmark::kMicrosecond);

void BM_MonthOccasionsTableRows(benchmark::State& state) {
  TimeZones::load();
  // Static because the library may call this function several times with different iteration
  // counts; the inputs keep only a pointer to it.
  static const ColorScheme scheme = materialColorScheme(AppPaletteId::emerald, Brightness::light);
  MonthOccasionsInputs in;
  in.converter = &converter();
  in.month = {CalendarSystem::persian, 1404, 1};
  in.scheme = &scheme;
  // 25 March 2025 is 5 Farvardin 1404, so today falls inside the month being built.
  in.today = IsoDates::of(2025, 3, 25);
  in.occasions = feedSized();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto built = MonthOccasionsRows::build(in);
    rows = built.size();
    benchmark::DoNotOptimize(built.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MonthOccasionsTableRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
