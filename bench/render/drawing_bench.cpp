// The viewport drawings beside the tile rasterizer:
//  - BM_Hillshade: a 512-pixel DEM shaded into a ratio-2 display tile (its
//    own key, one device pixel per DEM pixel) by each method (budget: 8 ms);
//  - BM_HeatmapPass: one density pass over a 1280 × 720 view (the window
//    grown by 64 pixels a side) with 10k and 100k points of radius 30 at
//    ratio 1 and 2, rendered and decoded into an image (budget at ratio 1:
//    10 ms for 10k, 40 ms for 100k);
//  - BM_HeatmapPaint: a frame between passes (budget: 1 ms);
//  - BM_PerspectiveFrame: the block's buildings in perspective (16 ms).
// The machine is shared: run with --benchmark_min_time=2 or more.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <thread>

#include <QImage>

#include <fstream>
#include <iterator>

#include <QCoreApplication>

#include "core/time/virtual_time.h"
#include "tests/tilevane/render/extrusion/perspective_scene.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/render/canvas/picture.h"
#include "tilevane/render/heatmap/heatmap_painter.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/heatmap/heatmap_density.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/sprite_packer.h"
#include "tilevane/style/theme_reader.h"

namespace {

using namespace tilevane;

// A 512-pixel mapbox-encoded DEM of rolling hills.
QImage hillsDem() {
  QImage dem(512, 512, QImage::Format_ARGB32);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const double h = 800 + 400 * std::sin(x / 37.0) * std::cos(y / 53.0) + 150 * std::sin((x + 2 * y) / 11.0);
      const auto v = static_cast<std::uint32_t>(std::lround((h + 10000) * 10));
      dem.setPixel(x, y, qRgb((v >> 16) & 255, (v >> 8) & 255, v & 255));
    }
  }
  return dem;
}

void BM_Hillshade(benchmark::State& state) {
  static const char* kMethods[] = {"standard", "basic", "combined", "igor", "multidirectional"};
  const char* method = kMethods[state.range(0)];
  HillshadePrograms::load();
  const auto theme = ThemeReader().read(Json::parse(std::string(R"({"version": 8,
      "sources": {"dem": {"type": "raster-dem"}}, "layers": [{"id": "h", "type": "hillshade", "source": "dem",
      "paint": {"hillshade-method": ")") + method + R"(", "hillshade-illumination-direction": [315, 45, 135, 225]}}]})"));
  auto& layer = *theme->layers().front()->as<HillshadeThemeLayer>();
  DisplayTileData data;
  data.key = TileKey(12, 2000, 1500);
  data.demEncodings["dem"] = DemEncoding::mapbox();
  auto raster = std::make_shared<RasterTile>();
  raster->key = data.key;
  raster->image = hillsDem();
  data.rasters["dem"] = raster;
  const EvalContext context(11, emptyMap(), u"", ExprValue());
  QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    RasterCanvas canvas(image);
    canvas.scale(2, 2);
    benchmark::DoNotOptimize(HillshadeRenderer::paint(canvas, layer, data, context, 2));
  }
  state.SetLabel(method);
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_Hillshade)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

HeatmapJob viewJob(int points, double ratio) {
  HeatmapJob job;
  job.left = 1000 * 256 - 64;
  job.top = 700 * 256 - 64;
  job.width = 1280 + 128;
  job.height = 720 + 128;
  job.pixelRatio = ratio;
  job.intensity = 0.3989422804014327;
  for (int i = 0; i < 256; ++i) job.ramp[static_cast<std::size_t>(i)] = HeatmapGrid::packRgba(1, i / 255.0, 0, i / 255.0);
  // The points of the 6 × 4 display tiles that cover the view.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0, 256);
  const int perTile = points / 24;
  for (int ty = 0; ty < 4; ++ty) {
    for (int tx = 0; tx < 6; ++tx) {
      HeatmapTileInput tile;
      tile.offsetX = tx * 256.0 - 64 + 32;
      tile.offsetY = ty * 256.0 - 64 + 32;
      auto positions = std::make_shared<std::vector<float>>();
      for (int i = 0; i < perTile; ++i) {
        positions->push_back(unit(random));
        positions->push_back(unit(random));
      }
      tile.positions = positions;
      tile.radius = 30;
      job.tiles.push_back(tile);
    }
  }
  return job;
}

void BM_HeatmapPass(benchmark::State& state) {
  const HeatmapJob job = viewJob(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)));
  for (auto _ : state) {
    auto result = renderHeatmap(job);
    QImage image = decodeRgbaPixels(std::move(result->pixels), result->width, result->height);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_HeatmapPass)->Args({10000, 1})->Args({100000, 1})->Args({10000, 2})->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

// A frame of the heatmap painter between passes: its image drawn over a
// 1280 × 720 view, into a recording (the painter's own cost) and into the
// view's pixels (budget: 1 ms for the painter).
class RefusingStarter final : public WorkerThreadStarter {
 public:
  bool start(WorkerThread&) override { return false; }
};

void BM_HeatmapPaint(benchmark::State& state) {
  const bool raster = state.range(0) == 1;
  const auto theme = ThemeReader().read(Json::parse(R"({"version": 8, "sources": {"s": {"type": "vector"}},
      "layers": [{"id": "h", "type": "heatmap", "source": "s", "source-layer": "l"}]})"));
  // Records of 24 display tiles at zoom 12 around the view, 400 points each.
  std::vector<HeatmapTileRecord> records;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0, 4096);
  for (int ty = 0; ty < 4; ++ty) {
    for (int tx = 0; tx < 6; ++tx) {
      std::vector<PreparedFeature> features;
      for (int i = 0; i < 400; ++i) {
        PreparedFeature f;
        f.type = PreparedGeomType::point;
        const float x = unit(random), y = unit(random);
        f.parts = std::make_shared<GeometryParts>(GeometryParts{{x, y}});
        f.minX = f.maxX = x;
        f.minY = f.maxY = y;
        features.push_back(f);
      }
      auto tile = std::make_shared<PreparedTile>();
      tile->key = TileKey(12, 1000 + tx, 700 + ty);
      tile->layers["l"] = std::make_shared<PreparedSourceLayer>("l", 4096, std::move(features));
      DisplayTileData data;
      data.key = tile->key;
      data.sources["s"] = tile;
      records.push_back(HeatmapTileRecord{HeatmapLayouter::layout(data, *theme, 11), tile->key, nullptr});
    }
  }
  int argc = 1;
  char name[] = "bench_render";
  char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  orvanta::VirtualTime time;
  RefusingStarter starter;
  HeatmapPainter painter([] {}, time, time, starter);
  const HeatmapView view{QSizeF(1280, 720), 12, 1, 0, 11, QPointF(1003 * 256, 702 * 256)};
  PictureRecorder first;
  painter.paint(first, 1, *theme, [&] { return records; }, view);
  while (painter.inFlight() > 0) QCoreApplication::processEvents();
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    if (raster) {
      RasterCanvas canvas(image);
      canvas.translate(640, 360);
      painter.paint(canvas, 1, *theme, [&] { return records; }, view);
    } else {
      PictureRecorder canvas;
      painter.paint(canvas, 1, *theme, [&] { return records; }, view);
      benchmark::DoNotOptimize(canvas.commands().size());
    }
  }
  state.SetLabel(raster ? "into 1280x720 pixels" : "recorded");
  state.counters["passes"] = static_cast<double>(painter.passes());
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_HeatmapPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The buildings of the San Francisco block in perspective at 1024 × 760, the
// camera moving every frame so that every frame builds its triangles
// (budget: 16 ms on 2 cores).
void BM_PerspectiveFrame(benchmark::State& state) {
  const std::string dir = std::string(ORVANTA_FIXTURES_DIR) + "/render/";
  const auto readAll = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const auto styleBytes = readAll(dir + "extrusion/perspective-style.json");
  const auto theme = ThemeReader().read(Json::parse(styleBytes.begin(), styleBytes.end()));
  std::vector<PreparedTilePtr> tiles;
  for (int x = 5237; x <= 5239; ++x) {
    for (int y = 12665; y <= 12667; ++y) {
      tiles.push_back(prepareEveryLayer(
          decodeMvt(readAll(dir + "real/sanfrancisco-15-" + std::to_string(x) + "-" + std::to_string(y) + ".mvt")),
          TileKey(15, x, y)));
    }
  }
  const testing::PerspectiveScene scene(theme, "mapbox", tiles);
  orvanta::VirtualTime time;
  ExtrusionPainter painter(time);
  ExtrusionFrame frame;
  frame.cameraZoom = 16;
  frame.styleZoom = 15;
  frame.latitude = 37.76;
  frame.size = QSizeF(1024, 760);
  QImage image(1024, 760, QImage::Format_ARGB32_Premultiplied);
  double step = 0;
  for (auto _ : state) {
    frame.centre = QPointF((5238 * 256 + 128) * 2.0 + std::fmod(step, 200), (12666 * 256 + 128) * 2.0);
    step += 7;
    RasterCanvas canvas(image);
    canvas.translate(512, 380);
    painter.paint(canvas, 1, scene.layers, [&] { return scene.records; }, theme->light() ? &*theme->light() : nullptr,
                  frame);
  }
  state.counters["builds"] = static_cast<double>(painter.builds());
  state.counters["cores"] = std::thread::hardware_concurrency();
}
BENCHMARK(BM_PerspectiveFrame)->Unit(benchmark::kMillisecond);

}  // namespace
