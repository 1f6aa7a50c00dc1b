// Tile preparation on the San Francisco block (z15, x 5237–5239, y
// 12665–12667) under bright-v9, as the map's tile store asks for it: the
// style's source layers and property keys, its filters resolved in advance.
//  - BM_PrepareSanFranciscoTile/i: one tile prepared on this thread, as a
//    preparation worker does (decode, properties, filters);
//  - BM_PrepareBlock/workers: the nine tiles through the preparation
//    executor, with two worker threads (2) or in the fall-back mode on the
//    calling thread (0: one tile per event-loop turn, no filters resolved).
// The machine is shared: run with --benchmark_min_time=2 or more and compare
// CPU time as well as real time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tilevane/core/worker_thread.h"
#include "tilevane/pipeline/compiled_filters.h"
#include "tilevane/pipeline/platform_executor.h"
#include "tilevane/pipeline/tile_filter_plan.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/filter_ids.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace {

using namespace tilevane;

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

constexpr std::array<std::array<std::int64_t, 2>, 9> kBlock{{{5237, 12665},
                                                             {5237, 12666},
                                                             {5237, 12667},
                                                             {5238, 12665},
                                                             {5238, 12666},
                                                             {5238, 12667},
                                                             {5239, 12665},
                                                             {5239, 12666},
                                                             {5239, 12667}}};

// The style's wants of its one vector source, and the nine tiles' inputs.
struct Block {
  std::shared_ptr<const Theme> theme;
  std::vector<PrepareInputPtr> inputs;
  CompiledFilters filters;

  Block() {
    const std::string dir = std::string(ORVANTA_FIXTURES_DIR) + "/render/real/";
    const auto style = readFile(dir + "bright-v9.json");
    theme = ThemeReader().read(Json::parse(style.begin(), style.end()));
    std::map<std::string, PrepareInput::KeySet> wanted;
    std::vector<const ThemeLayer*> layers;
    for (const auto& layer : theme->layers()) {
      if (layer->source != "mapbox") continue;
      layers.push_back(layer.get());
      if (!layer->sourceLayer) continue;
      auto [entry, fresh] = wanted.try_emplace(*layer->sourceLayer, layer->propertyKeys);
      if (fresh) continue;
      if (!entry->second || !layer->propertyKeys) {
        entry->second.reset();
      } else {
        entry->second->insert(layer->propertyKeys->begin(), layer->propertyKeys->end());
      }
    }
    const TileFilterPlan plan(layers, 0, 14);
    std::map<std::int32_t, std::string> texts;
    for (const auto& [x, y] : kBlock) {
      auto input = std::make_shared<PrepareInput>();
      input->z = 15;
      input->x = x;
      input->y = y;
      input->bytes = std::make_shared<const std::vector<std::uint8_t>>(
          readFile(dir + "sanfrancisco-15-" + std::to_string(x) + "-" + std::to_string(y) + ".mvt"));
      input->wanted = wanted;
      input->filterIds = plan.idsAt(15);
      if (input->filterIds) {
        for (const auto& [layer, ids] : *input->filterIds) {
          for (const std::int32_t id : ids) texts[id] = *FilterIds::shared().source(id);
        }
      }
      inputs.push_back(std::move(input));
    }
    filters.addAll(texts);
  }
};

const Block& block() {
  static const Block b;
  return b;
}

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "bench_pipeline";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

void BM_PrepareSanFranciscoTile(benchmark::State& state) {
  const auto& b = block();
  const PrepareInput& input = *b.inputs.at(static_cast<std::size_t>(state.range(0)));
  std::size_t features = 0;
  for (auto _ : state) {
    const PreparedTilePtr tile = prepareTileSync(input, &b.filters);
    features = 0;
    for (const auto& [name, layer] : tile->layers) features += layer->features().size();
    benchmark::DoNotOptimize(features);
  }
  state.SetLabel("15/" + std::to_string(input.x) + "/" + std::to_string(input.y));
  state.counters["tiles_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["features"] = static_cast<double>(features);
  state.counters["kB"] = static_cast<double>(input.bytes->size()) / 1024;
}
BENCHMARK(BM_PrepareSanFranciscoTile)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// Refuses every thread, so the executor prepares on the calling thread.
class NoThreads final : public WorkerThreadStarter {
 public:
  bool start(WorkerThread&) override { return false; }
};

// Each iteration prepares the block four times over (36 tiles) and waits for
// all of them, turning the event loop as the map's UI thread would.
void BM_PrepareBlock(benchmark::State& state) {
  app();
  const auto& b = block();
  const bool threads = state.range(0) > 0;
  NoThreads noThreads;
  PlatformExecutor executor(FilterIds::shared(), threads ? WorkerThreadStarter::standard() : noThreads,
                            threads ? static_cast<int>(state.range(0)) : 1);
  constexpr int kRounds = 4;
  std::int64_t prepared = 0;
  for (auto _ : state) {
    std::vector<SharedFuture<PreparedTilePtr>> futures;
    for (int round = 0; round < kRounds; ++round) {
      for (const auto& input : b.inputs) futures.push_back(executor.prepare(input, nullptr, round));
    }
    for (auto& future : futures) {
      while (!future.isReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      prepared += future.get() != nullptr;
    }
  }
  executor.dispose();
  state.counters["tiles_per_second"] = benchmark::Counter(static_cast<double>(prepared), benchmark::Counter::kIsRate);
  state.counters["fallback"] = executor.inFallbackMode() ? 1 : 0;
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_PrepareBlock)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
