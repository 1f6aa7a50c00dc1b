// Decoding a dense vector tile and triangulating a large polygon, beside the
// reference packages measured in the same run (through Node, when present).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/earcut/earcut.h"
#include "protozero_mvt.h"

using namespace tilevane;

namespace {

// Read once, on the first call, and shared by all decoders. If the file cannot be opened the
// result is an empty vector, which shows as 0 bytes in the line main prints.
const std::vector<std::uint8_t>& denseTile() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::ifstream in(ORVANTA_FIXTURES_DIR "/tiles/mvt/dense_z0.mvt", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

// Vertices are flat x, y pairs. A hole entry is the index of the hole's first vertex, not a
// position in the flat array: here the first is 20000 and the next 20004.
struct Polygon {
  std::vector<double> vertices;
  std::vector<std::uint32_t> holes;
};

// A ragged outline of 20000 vertices in tile units with 40 square holes: the
// kind of footprint a coastline or a large park gives.
const Polygon& largePolygon() {
  static const Polygon polygon = [] {
    Polygon p;
    constexpr int kOuter = 20000;
    std::uint32_t seed = 12345;
    for (int i = 0; i < kOuter; ++i) {
      // A linear congruential generator with a fixed seed, so every run triangulates the same
      // outline. Unsigned arithmetic wraps at 2^32, and the shift below keeps the top 9 bits, 0 to
      // 511.
      seed = seed * 1664525u + 1013904223u;
      const double radius = 3000 + static_cast<double>(seed >> 23);  // 3000..3511
      const double angle = 2 * M_PI * i / kOuter;
      p.vertices.push_back(std::round(4096 + radius * std::cos(angle)));
      p.vertices.push_back(std::round(4096 + radius * std::sin(angle)));
    }
    // The holes stay inside the outline and apart from each other: corners lie within about 57
    // units of a centre at radius 1800, so none goes past 1857 while outline vertices start at
    // 3000, and neighbouring centres are about 283 units apart.
    for (int h = 0; h < 40; ++h) {
      // Taken before the corners are pushed, so it is the index of the vertex about to be added.
      p.holes.push_back(static_cast<std::uint32_t>(p.vertices.size() / 2));
      const double cx = 4096 + 1800 * std::cos(h * 0.157), cy = 4096 + 1800 * std::sin(h * 0.157);
      for (auto [dx, dy] : {std::pair{-40, -40}, {-40, 40}, {40, 40}, {40, -40}}) {
        p.vertices.push_back(cx + dx);
        p.vertices.push_back(cy + dy);
      }
    }
    return p;
  }();
  return polygon;
}

// Gives the decode loops a small number that depends on the decoded tile, and lets the counters of
// the different decoders be compared.
std::size_t featureCount(const MvtTile& tile) {
  std::size_t features = 0;
  for (const auto& layer : tile.layers) features += layer.features.size();
  return features;
}

// To be called after the timing loop, when state.iterations() is the number of passes made. The
// rate counter is divided by the measured time when reported, so the raw count is passed.
void decodeCounters(benchmark::State& state, std::size_t features) {
  state.counters["decodes_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                            benchmark::Counter::kIsRate);
  state.counters["features"] = static_cast<double>(features);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * denseTile().size()));
}

// As the preparation workers decode: into one tile kept for the next.
void BM_DecodeDenseTile(benchmark::State& state) {
  const auto& bytes = denseTile();
  MvtTile tile;
  std::size_t features = 0;
  for (auto _ : state) {
    decodeMvtInto(bytes, tile);
    features = featureCount(tile);
    // Makes the count observable, so that the compiler cannot drop the work behind it.
    benchmark::DoNotOptimize(features);
  }
  decodeCounters(state, features);
}
BENCHMARK(BM_DecodeDenseTile)->Unit(benchmark::kMillisecond);

// Each decode into a new tile, freed after it.
void BM_DecodeDenseTileFresh(benchmark::State& state) {
  const auto& bytes = denseTile();
  std::size_t features = 0;
  for (auto _ : state) {
    // Declared inside the loop, so freeing the tile's arrays is part of the measured time.
    const MvtTile tile = decodeMvt(bytes);
    features = featureCount(tile);
    benchmark::DoNotOptimize(features);
  }
  decodeCounters(state, features);
}
BENCHMARK(BM_DecodeDenseTileFresh)->Unit(benchmark::kMillisecond);

// The same with protozero reading the protocol buffers (protozero_mvt.h), to
// compare with BM_DecodeDenseTileFresh.
void BM_DecodeDenseTileProtozero(benchmark::State& state) {
  const auto& bytes = denseTile();
  std::size_t features = 0;
  for (auto _ : state) {
    const MvtTile tile = bench::protozeroDecodeMvt(bytes);
    features = featureCount(tile);
    benchmark::DoNotOptimize(features);
  }
  decodeCounters(state, features);
}
BENCHMARK(BM_DecodeDenseTileProtozero)->Unit(benchmark::kMillisecond);

void BM_EarcutLargePolygon(benchmark::State& state) {
  const auto& p = largePolygon();
  std::vector<std::uint32_t> triangles;
  for (auto _ : state) {
    // Clearing keeps the capacity, so later passes can fill the index list without allocating it
    // again.
    triangles.clear();
    earcut(p.vertices, p.holes, triangles);
    benchmark::DoNotOptimize(triangles.data());
  }
  state.counters["triangulations_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                   benchmark::Counter::kIsRate);
  // Three indices make a triangle. As a yardstick, n vertices with h holes split into n + 2h - 2
  // triangles: 20160 + 80 - 2 = 20238 for this polygon, fewer where points are dropped.
  state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(BM_EarcutLargePolygon)->Unit(benchmark::kMillisecond);

// The reference packages on the same inputs, run once beside the benchmarks.
void reportReference() {
  const auto polygonPath = std::filesystem::temp_directory_path() / "orvanta_bench_polygon.json";
  {
    const auto& p = largePolygon();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before Node opens it.
    std::ofstream(polygonPath) << nlohmann::json{{"vertices", p.vertices}, {"holes", p.holes}}.dump();
  }
  // The directory macros are string literals joined at compile time, and the quotes keep paths
  // with spaces whole. Node starts only if cd succeeds, and error text is discarded, so a failed
  // start simply gives no lines.
  const std::string command = "cd '" ORVANTA_SOURCE_DIR "/tools/oracles' && node tiles_bench.mjs '" ORVANTA_FIXTURES_DIR
                              "/tiles/mvt/dense_z0.mvt' '" +
                              polygonPath.string() + "' 2 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  bool any = false;
  if (pipe) {
    char line[512] = {0};
    while (std::fgets(line, sizeof line, pipe)) {
      std::cout << "reference package (Node): " << line;
      any = true;
    }
    pclose(pipe);
  }
  // Decided by output and not by exit status: one printed line counts as measured.
  if (!any) std::cout << "reference packages: not measured (Node or the oracle packages missing)\n";
  std::filesystem::remove(polygonPath);
}

}  // namespace

int main(int argc, char** argv) {
  // These first calls load the tile and build the polygon, so neither falls inside a benchmark.
  std::cout << "dense tile: " << denseTile().size() << " bytes; polygon: " << largePolygon().vertices.size() / 2
            << " vertices, " << largePolygon().holes.size() << " holes\n";
  MvtTile reused;
  decodeMvtInto(denseTile(), reused);
  // Compares whole tiles, not just feature counts, so the timings are known to be for equal
  // results. A mismatch prints NO and the run goes on.
  std::cout << "decoders agree: into a kept tile " << (reused == decodeMvt(denseTile()) ? "yes" : "NO")
            << ", protozero " << (bench::protozeroDecodeMvt(denseTile()) == decodeMvt(denseTile()) ? "yes" : "NO")
            << "\n";
  reportReference();
  benchmark::Initialize(&argc, argv);
  // An unknown option ends the program here, after the checks and the reference run but before any
  // benchmark.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
