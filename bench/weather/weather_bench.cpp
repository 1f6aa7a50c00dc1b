// Weather document reading and the place catalogue: a week of hourly points
// read from its text, and the bundled catalogue parsed and indexed, then
// listed and sorted in Persian; the city picker's region filter from a
// keystroke to the list the view shows (aim: under 16 ms, one frame).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "features/weather/domain/location_catalog.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_records.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/weather/application/weather_providers.h"
#include "features/weather/presentation/city_region_model.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds the text in code, so the input is the same on every run and needs no fixture file.
std::string weekDocument() {
  Json hourly = Json::array();
  for (int h = 0; h < 168; ++h) {
    char time[32];
    // Day and hour both come from the running hour: h = 30 gives day 1 + 30 / 24 = 2 and hour 30 %
    // 24 = 6, so "2025-01-02T06:00:00Z".
    std::snprintf(time, sizeof time, "2025-01-%02dT%02d:00:00Z", 1 + h / 24, h % 24);
    // Pairs in braces that start with a string become one JSON object. The temperature cycles from
    // 10.5 to 16.5, and isDay holds for hours 7 to 17.
    hourly.push_back({{"localTime", std::to_string(h % 24) + ":00"}, {"timeUtc", time}, {"condition", "partlyCloudy"},
                      {"temperatureC", 10.5 + h % 7}, {"feelsLikeC", 9.25}, {"precipitationProbabilityPct", 20},
                      {"isDay", h % 24 > 6 && h % 24 < 18}, {"localDate", "2025-01-01"}});
  }
  Json daily = Json::array();
  for (int d = 1; d <= 7; ++d) {
    // The fixed "0" in the date works because d stays a single digit.
    daily.push_back({{"date", "2025-01-0" + std::to_string(d)}, {"condition", "clear"}, {"minC", 2}, {"maxC", 14},
                     {"precipitationProbabilityMaxPct", 10}, {"windSpeedMaxMs", 5}, {"uvIndexMax", 3.5},
                     {"sunriseLocal", "07:10"}, {"sunsetLocal", "17:05"}});
  }
  // The outer braces form objects in the order written, since ordered_json keeps insertion order.
  // The air quality list names Json::array outright, so that its single reading stays a list of
  // one.
  Json document = {
      {"isStale", false},
      {"weather",
       {{"provider", "p"}, {"attribution", "a"}, {"fetchedAtUtc", "2025-01-01T10:00:00Z"},
        {"validUntilUtc", "2025-01-01T13:00:00Z"},
        {"current", {{"condition", "clear"}, {"temperatureC", 12.5}, {"isDay", true}}},
        {"hourly", hourly}, {"daily", daily}}},
      {"airQuality", Json::array({{{"kind", "measured"}, {"measuredAtUtc", "2025-01-01T09:00:00Z"}, {"index", 57}}})}};
  return document.dump();
}

void BM_ReadWeekDocument(benchmark::State& state) {
  const std::string text = weekDocument();
  for (auto _ : state) {
    // Both steps are timed: text to JSON, then JSON to weather data. The same default Instant is
    // passed in each pass in place of a clock reading.
    const auto json = orvanta::weather::parseOutsideJson(text);
    auto data = orvanta::weather::WeatherData::tryFromJson(*json, orvanta::Instant{});
    benchmark::DoNotOptimize(data);
  }
  state.counters["documents_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                               benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadWeekDocument)->Unit(benchmark::kMicrosecond);

// Copies the file as raw bytes. If it cannot be opened nothing is inserted and the text is empty.
std::string bundledCatalog() {
  std::ifstream file(ORVANTA_SOURCE_DIR "/assets/data/locations.json", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void BM_LoadCatalogue(benchmark::State& state) {
  const std::string text = bundledCatalog();
  for (auto _ : state) {
    auto catalog = orvanta::weather::LocationCatalog::parse(text);
    benchmark::DoNotOptimize(catalog);
  }
  // The catalogues made in the loop are gone by now, so the text is parsed once more, outside the
  // timing, to get the count.
  state.counters["cities"] = static_cast<double>(orvanta::weather::LocationCatalog::parse(text).cityCount());
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_CatalogueRegionsPersian(benchmark::State& state) {
  // Parsed once before the loop, so only building the Persian region list is timed.
  const auto catalog = orvanta::weather::LocationCatalog::parse(bundledCatalog());
  for (auto _ : state) {
    auto regions = catalog.regions("fa");
    benchmark::DoNotOptimize(regions);
  }
}
BENCHMARK(BM_CatalogueRegionsPersian)->Unit(benchmark::kMicrosecond);

// The region tab over the bundled catalogue in Persian: each iteration types
// one more letter of a filter (and at the end clears it), which filters the
// provinces and countries and resets the list model the view shows.
void BM_PickerKeystroke(benchmark::State& state) {
  // QGuiApplication keeps references to argc and argv, so they must live as long as it does. All
  // are static because the library may call this function several times while it settles the
  // iteration count, and a process may have only one application object.
  static int argc = 1;
  static char name[] = "weather_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  // A fresh directory for each call, removed on return, so the store neither reads nor changes a
  // user's real preferences.
  QTemporaryDir dir;
  auto store = orvanta::KeyValueStore::load(dir.filePath("store.json"));
  orvanta::state::ProviderContainer scope({orvanta::sharedPreferencesProvider.overrideWithValue(store)});
  // Declared after the container it is bound to, so it is destroyed first.
  orvanta::weather::CityRegionModel regions;
  regions.setLanguage("fa");
  regions.bind(scope);
  // Each entry is the one before plus a letter, up to four letters; the empty string at the end
  // clears the filter.
  const QStringList typed{QString::fromUtf8("ا"), QString::fromUtf8("اس"), QString::fromUtf8("است"),
                          QString::fromUtf8("استا"), QString()};
  int next = 0;
  for (auto _ : state) {
    regions.setFilter(typed[next]);
    // Reading the count makes the filtered model's result observable, inside the timed part.
    benchmark::DoNotOptimize(regions.regions()->count());
    // Wraps from the fifth entry to the first: (4 + 1) % 5 = 0. The clearing step therefore counts
    // as a keystroke in the rate below.
    next = (next + 1) % typed.size();
  }
  state.counters["keystrokes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PickerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
