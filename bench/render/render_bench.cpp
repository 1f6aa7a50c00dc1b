// The real street tile (San Francisco z15 under bright-v9, drawn as a z16
// display tile at style zoom 15) at ratio 1 and 2:
//  - BM_RenderRealTile: the whole tile as the render pump makes it: slices
//    under the 4 ms moving budget, compose and toImage (budget: 12 ms still);
//  - BM_RenderRealTileRecord / BM_RenderRealTileReplay: its two halves;
//  - BM_RenderSlowestLayer: each drawn layer alone, recorded and rendered
//    (each into an image of its own); reports the slowest layer (budget:
//    4 ms moving, one layer's overrun).
// The machine is shared: run with --benchmark_min_time=2 or more.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace {

using namespace tilevane;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct RealTile {
  std::shared_ptr<const Theme> theme;
  DisplayTileData data;
  RealTile() {
    const std::string dir = std::string(ORVANTA_FIXTURES_DIR) + "/render/real/";
    const auto style = readFile(dir + "bright-v9.json");
    theme = ThemeReader().read(Json::parse(style.begin(), style.end()));
    data.key = TileKey(16, 10477, 25332);
    data.sources["mapbox"] =
        prepareEveryLayer(decodeMvt(readFile(dir + "sanfrancisco-15-5238-12666.mvt")), TileKey(15, 5238, 12666));
  }
};

const RealTile& realTile() {
  static const RealTile tile;
  return tile;
}

constexpr double kZoom = 15;

void BM_RenderRealTile(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  const auto& tile = realTile();
  const int n = static_cast<int>(tile.theme->layers().size());
  std::int64_t slices = 0, iterations = 0;
  for (auto _ : state) {
    std::vector<PicturePtr> pictures;
    int next = 0;
    while (next < n) {
      const auto sliceStart = Clock::now();
      auto yield = [&] { return Clock::now() - sliceStart >= std::chrono::microseconds(4000); };
      auto slice = TileRasterizer::recordSlice(tile.data, n, true, next, yield, nullptr, ratio, kZoom, *tile.theme);
      if (slice.picture) pictures.push_back(slice.picture);
      next = slice.nextLayer;
      ++slices;
    }
    QImage image = TileRasterizer::toImage(TileRasterizer::compose(std::move(pictures)), ratio);
    benchmark::DoNotOptimize(image.constBits());
    ++iterations;
  }
  state.counters["slices"] = static_cast<double>(slices) / static_cast<double>(std::max<std::int64_t>(iterations, 1));
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_RenderRealTile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The two halves of the whole tile: recording all layers, and rendering the
// recorded picture into the image.
void BM_RenderRealTileRecord(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  const auto& tile = realTile();
  const int n = static_cast<int>(tile.theme->layers().size());
  for (auto _ : state) {
    auto slice = TileRasterizer::recordSlice(tile.data, n, true, 0, nullptr, nullptr, ratio, kZoom, *tile.theme);
    benchmark::DoNotOptimize(slice.picture.get());
  }
}
BENCHMARK(BM_RenderRealTileRecord)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RenderRealTileReplay(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  const auto& tile = realTile();
  const int n = static_cast<int>(tile.theme->layers().size());
  const auto picture =
      TileRasterizer::recordSlice(tile.data, n, true, 0, nullptr, nullptr, ratio, kZoom, *tile.theme).picture;
  for (auto _ : state) {
    QImage image = TileRasterizer::toImage(picture, ratio);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RenderRealTileReplay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RenderSlowestLayer(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0));
  const auto& tile = realTile();
  const int n = static_cast<int>(tile.theme->layers().size());
  std::vector<double> micros(static_cast<std::size_t>(n), 0);
  std::int64_t iterations = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      const auto start = Clock::now();
      auto slice = TileRasterizer::recordSlice(tile.data, i + 1, true, i, nullptr, nullptr, ratio, kZoom, *tile.theme);
      if (slice.picture) {
        QImage image = TileRasterizer::toImage(slice.picture, ratio);
        benchmark::DoNotOptimize(image.constBits());
      }
      micros[static_cast<std::size_t>(i)] += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    ++iterations;
  }
  std::size_t slowest = 0;
  for (std::size_t i = 1; i < micros.size(); ++i) {
    if (micros[i] > micros[slowest]) slowest = i;
  }
  state.counters["slowest_layer_us"] = micros[slowest] / static_cast<double>(std::max<std::int64_t>(iterations, 1));
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.SetLabel(tile.theme->layers()[slowest]->id);
}
BENCHMARK(BM_RenderSlowestLayer)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
