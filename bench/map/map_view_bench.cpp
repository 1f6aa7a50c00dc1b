// BM_PanCachedTiles: UI-thread time of one map frame while panning over
// raster tiles that are all loaded (what a drag or fling costs per frame
// once the tiles are cached), at the two screen widths the app is checked
// at. The aim is under 4 ms. The view paints into an image (its render
// target on every backend) while the UI thread waits for the render thread.
//
// BM_DragQiblaMap: the qibla map's frame: the map turned 30°, the qibla
// line, the screen angles and the cross with its arrow head painted into
// their own image.
//
// BM_PanVectorMap: the vector map over the San Francisco block (nine street
// tiles at zoom 15, bright-v9; the source goes no deeper, so zoom 17.5
// overzooms) at 1024 × 760, pixel ratio 1 and 2, from cold caches: a still
// view until complete, a 500 px pan and back at 60 frames a second, zoom 16
// → 17.5 → 16, then still until complete. Tiles are prepared on the two
// preparation workers; the render pump and the paint run on this thread.
// Aims: the pump at most 4 ms a frame while moving and 12 ms while still
// (overrun only by the job that crossed the line), the frame (pump and
// paint) p95 at most 10 ms moving at ratio 1 and 14 ms at ratio 2, a still
// view complete within 500 ms at ratio 1 and 800 ms at ratio 2. The `cpu`
// counters are the UI thread's own processor time for the frame: on a busy
// machine they show a change that wall-clock times bury in waiting (the
// parts Qt hands to its thread pool are not in them); the settled one is a
// frame of the still view once nothing is left to load or draw. With
// `overlays`, the style adds a heatmap of the block's points of interest and
// its buildings in perspective (overlays:1; its aims are the plain ones + 1
// ms), or as the application draws them, flat in the tiles (overlays:2).
// Zoom and pan frames are also counted apart (frame_zoom/pan_cpu_p95); the
// zoom_tail counters split the slowest tenth of the zoom frames into the
// background fill, the tile images, the labels and the pump, and with
// ORVANTA_BENCH_CROSSINGS set the run lists the steps that carried a pump
// more than 0.5 ms past its line. With `glyphs`, the layer has glyph ranges
// (Open Sans 0-255), so the block's Latin labels are drawn as glyph sprites
// from the glyph atlas rather than as laid-out text images; its aims are the
// labels' (frame p95 at most 12 ms moving at ratio 1 and 16 ms at ratio 2).
// glyph_atlas_bytes and text_image_bytes tell which path the labels took.
// Run it on two cores as well as on all:
//   taskset -c 0,1 build-bench/bench/bench_map_view --benchmark_filter=BM_PanVectorMap
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QThread>

#include <time.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <thread>
#include <vector>

#include "core/time/qt_timer_service.h"
#include "features/map/presentation/map_view.h"
#include "features/qibla/presentation/painting/qibla_painters.h"
#include "features/qibla/presentation/qibla_map_model.h"
#include "runner/standin/startup_heap.h"
#include "tilevane/core/timeline.h"
#include "tilevane/layer/vector_tile_layer_state.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/text/glyph_source.h"

namespace {

QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "map_view_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
  return instance;
}

// Every tile is there at once: a distinct solid image per tile.
class LoadedTiles final : public orvanta::MapTileLayer {
 public:
  int maxNativeZoom() const override { return 19; }

 protected:
  QCoro::Task<QImage> load(orvanta::MapTileId id, std::shared_ptr<orvanta::MapCancel>) override {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv((id.x * 37 + id.y * 91) % 360, 80, 230));
    co_return image;
  }
};

void BM_PanCachedTiles(benchmark::State& state) {
  guiApp();
  LoadedTiles layer;
  orvanta::MapView view;
  view.setSize(QSizeF(double(state.range(0)), 760));
  view.setTileLayer(&layer);
  view.move(35.7, 51.4, 10.4);  // between zoom levels: tiles are scaled
  QCoreApplication::processEvents();
  QImage target(int(view.width()), int(view.height()), QImage::Format_ARGB32_Premultiplied);
  double dx = 3;
  for (auto _ : state) {
    view.panBy(dx, 1);
    // The scene graph still holds the last frame for its texture, so the
    // item's image is copied before it is painted again: part of the cost.
    const QImage shown = target;
    QPainter painter(&target);
    view.paint(&painter);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
    state.PauseTiming();
    QCoreApplication::processEvents();  // tiles of the new edge arrive
    state.ResumeTiming();
    if (view.longitude() > 52.5 || view.longitude() < 51.0) dx = -dx;
  }
  state.counters["tiles_per_frame"] = double(view.visibleTileIds().size());
}
BENCHMARK(BM_PanCachedTiles)->Arg(599)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_DragQiblaMap(benchmark::State& state) {
  guiApp();
  LoadedTiles layer;
  orvanta::MapView view;
  view.setSize(QSizeF(1024, 760));
  view.setTileLayer(&layer);
  view.setMaxZoom(18);
  view.move(28.5, 45.5, 4.6);  // the Gulf: Tehran, the line and the Kaaba in view
  view.rotateTo(30);
  orvanta::qibla::QiblaMapModel qibla;
  qibla.setView(&view);
  qibla.setPin(35.6944, 51.4215);
  view.setPolylines(qibla.lines());
  QCoreApplication::processEvents();
  QImage target(1024, 760, QImage::Format_ARGB32_Premultiplied);
  QImage overlay(1024, 760, QImage::Format_ARGB32_Premultiplied);
  double dx = 3;
  for (auto _ : state) {
    view.panBy(dx, 1);  // the model follows the camera: screen point, arrow, angles
    const QImage shown = target;
    {
      QPainter painter(&target);
      view.paint(&painter);
    }
    overlay.fill(Qt::transparent);
    {
      QPainter painter(&overlay);
      const auto& screen = qibla.screen();
      orvanta::qibla::paintQiblaOverlay(painter, overlay.size(), qibla.pinPoint(),
                                        qibla.hasArrow() ? std::optional<QPointF>(qibla.arrowBase()) : std::nullopt,
                                        qibla.hasArrow() ? std::optional<QPointF>(qibla.arrowDirection()) : std::nullopt,
                                        qibla.crossColor());
      benchmark::DoNotOptimize(screen);
    }
    benchmark::DoNotOptimize(target.constBits());
    benchmark::DoNotOptimize(overlay.constBits());
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (view.longitude() > 48 || view.longitude() < 43) dx = -dx;
  }
  state.counters["tiles_per_frame"] = double(view.visibleTileIds().size());
}
BENCHMARK(BM_DragQiblaMap)->Unit(benchmark::kMillisecond);

// The nine tiles of the block, read once; nothing elsewhere.
class BlockTiles final : public tilevane::VectorTileProvider {
 public:
  QCoro::Task<tilevane::TileResponse> load(tilevane::TileKey key,
                                           std::shared_ptr<tilevane::CancellationToken>) override {
    if (key.z() != 15 || key.x() < 5237 || key.x() > 5239 || key.y() < 12665 || key.y() > 12667) {
      co_return tilevane::TileResponse::notFound();
    }
    QFile file(QStringLiteral(ORVANTA_FIXTURES_DIR "/render/real/sanfrancisco-15-%1-%2.mvt").arg(key.x()).arg(key.y()));
    if (!file.open(QIODevice::ReadOnly)) co_return tilevane::TileResponse::error();
    const QByteArray bytes = file.readAll();
    co_return tilevane::TileResponse::data(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  std::string cacheKey() const override { return "bench://sanfrancisco/{z}/{x}/{y}"; }
  int minzoom() const override { return 0; }
  int maxzoom() const override { return 15; }
  void dispose() override {}
};

// Processor time the calling thread has used, in ms.
double threadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The UI thread's timeline sections of one frame, with the processor time
// each took: where a zoom frame's time goes, and which step carried a pump
// past its line.
struct FrameSections {
  struct Closed {
    const char* name;
    int depth;
    double ms;
  };
  static inline std::thread::id thread;
  static inline std::vector<std::pair<const char*, double>> open;
  static inline std::vector<Closed> closed;

  static void record(const char* name, bool opens) {
    if (std::this_thread::get_id() != thread) return;
    if (opens) {
      open.emplace_back(name, threadCpuMs());
    } else if (!open.empty()) {
      const double ms = threadCpuMs() - open.back().second;
      open.pop_back();
      closed.push_back({name, int(open.size()), ms});
    }
  }
  static double total(std::string_view name) {
    double sum = 0;
    for (const Closed& c : closed) sum += c.name == name ? c.ms : 0;
    return sum;
  }
};

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * double(values.size())))];
}

// bright-v9, and with `overlays` a heatmap of the points of interest and
// the buildings standing in perspective beneath the labels.
QByteArray blockStyle(bool overlays) {
  QFile file(QStringLiteral(ORVANTA_FIXTURES_DIR "/render/real/bright-v9.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (!overlays) return bytes;
  QJsonObject style = QJsonDocument::fromJson(bytes).object();
  QJsonArray layers = style.value(QStringLiteral("layers")).toArray();
  qsizetype firstSymbol = 0;
  while (firstSymbol < layers.size() &&
         layers.at(firstSymbol).toObject().value(QStringLiteral("type")).toString() != QStringLiteral("symbol")) {
    ++firstSymbol;
  }
  layers.insert(firstSymbol, QJsonDocument::fromJson(R"({"id": "pois-heat", "type": "heatmap", "source": "mapbox",
      "source-layer": "poi_label",
      "paint": {"heatmap-radius": 24, "heatmap-intensity": 1.5, "heatmap-opacity": 0.8}})").object());
  layers.insert(firstSymbol, QJsonDocument::fromJson(R"({"id": "buildings-3d", "type": "fill-extrusion",
      "source": "mapbox", "source-layer": "building",
      "paint": {"fill-extrusion-color": "#d8cfc4", "fill-extrusion-height": ["coalesce", ["get", "height"], 10],
                "fill-extrusion-base": ["coalesce", ["get", "min_height"], 0]}})").object());
  style.insert(QStringLiteral("layers"), layers);
  return QJsonDocument(style).toJson(QJsonDocument::Compact);
}

// The one glyph range the fixtures have (Open Sans Regular, 0-255), served
// for every Open Sans stack of bright-v9 (Italic, Semibold and Bold too, so
// that all its Latin labels take the glyph path); other stacks and ranges
// have none, and their labels fall back to system fonts as they would with
// a server that lacks them.
std::shared_ptr<const tilevane::GlyphSource> openSansRanges() {
  std::ifstream in(std::string(ORVANTA_FIXTURES_DIR) + "/label/open_sans_0-255.pbf", std::ios::binary);
  auto bytes = std::make_shared<const tilevane::GlyphSource::Bytes>(std::istreambuf_iterator<char>(in),
                                                                   std::istreambuf_iterator<char>());
  if (bytes->empty()) return nullptr;
  return std::make_shared<tilevane::GlyphSource>(
      [bytes](std::string fontStack, int start) -> QCoro::Task<tilevane::GlyphSource::Bytes> {
        if (start != 0 || !fontStack.starts_with("Open Sans ")) throw std::runtime_error("no such range");
        co_return *bytes;
      },
      nullptr, "bench://glyphs/{fontstack}/{range}.pbf");
}

void BM_PanVectorMap(benchmark::State& state) {
  guiApp();
  const double ratio = double(state.range(0));
  const bool overlays = state.range(1) != 0;
  const bool glyphs = state.range(2) != 0;
  const QByteArray styleBytes = blockStyle(overlays);
  if (styleBytes.isEmpty()) {
    state.SkipWithError("the bright-v9 fixture is missing");
    return;
  }
  const auto theme = tilevane::ThemeReader().read(tilevane::Json::parse(styleBytes.begin(), styleBytes.end()));
  const double n = std::exp2(15.0);
  const double blockLon = 5238.5 / n * 360 - 180;
  const double blockLat = std::atan(std::sinh(M_PI * (1 - 2 * 12666.5 / n))) * 180 / M_PI;
  constexpr double kWidth = 1024, kHeight = 760;
  constexpr auto kFrame = std::chrono::microseconds(16667);

  std::vector<double> movingPump, stillPump, movingFrame, stillFrame, movingCpu, stillCpu, movingPumpCpu,
      stillPumpCpu, settledCpu;
  double coldStillMs = 0, finalStillMs = 0;
  // Zoom frames apart (the moving tail lies in them), with their sections.
  struct ZoomFrame {
    double cpu, background, tiles, labels, pump;
  };
  std::vector<ZoomFrame> zoomFrames;
  std::vector<double> panCpu;
  // Their wall-clock times apart as well (the pans' and the zooms' tails differ).
  std::vector<double> panFrame, zoomFrame;
  // The pump's own processor time (its timeline section), without the other
  // tickers of the frame.
  std::vector<double> movingPumpSection, stillPumpSection;
  // Pumps past their line by more than 0.5 ms: the step that crossed it,
  // how many times, how far past in all and how long the steps took in all.
  std::map<std::string, std::tuple<int, double, double>> crossings;
  FrameSections::thread = std::this_thread::get_id();
  const tilevane::TimelineRecorder previousRecorder = tilevane::setTimelineRecorder(&FrameSections::record);
  std::int64_t glyphAtlasBytes = 0, textImageBytes = 0;
  for (auto _ : state) {
    tilevane::TileStore::clearMemoryCaches();
    tilevane::TileResultCache::clearAll();
    auto frames = std::make_shared<tilevane::SteppedFrameDriver>();
    auto timers = std::make_shared<orvanta::QtTimerService>();
    tilevane::VectorLayerOptions options;
    options.theme = theme;
    options.tileProviders = std::make_shared<const tilevane::TileProviders>(
        tilevane::TileProviders::Providers{{"mapbox", std::make_shared<BlockTiles>()}},
        tilevane::TileProviders::PromoteIds{});
    options.signatureFlag = true;
    if (state.range(1) == 1) options.extrusionMode = tilevane::ExtrusionMode::perspective;
    if (glyphs) {
      // A source per iteration: its ranges load afresh, like the caches.
      options.glyphs = openSansRanges();
      if (!options.glyphs) {
        state.SkipWithError("the Open Sans range fixture is missing");
        break;
      }
    }
    tilevane::VectorTileLayerState::Environment environment;
    environment.clock = std::make_shared<orvanta::SystemClock>();
    environment.timers = timers;
    environment.frames = frames;
    tilevane::VectorTileLayerState layer(options, environment);
    layer.setDevicePixelRatio(ratio);
    std::optional<double> pumpMs;
    layer.setPumpListener(
        [&pumpMs](std::chrono::nanoseconds time) { pumpMs = std::chrono::duration<double, std::milli>(time).count(); });
    QImage target(int(kWidth * ratio), int(kHeight * ratio), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);

    tilevane::LayerCamera camera{blockLat, blockLon, 16, 0, kWidth, kHeight};
    QElapsedTimer clock;
    clock.start();
    auto nextFrame = std::chrono::steady_clock::now();
    // One frame at 60 a second: events (prepared tiles arrive), the camera,
    // the tickers (the render pump) and the paint.
    const auto frame = [&](bool moving, bool zoom = false) {
      std::this_thread::sleep_until(nextFrame);
      nextFrame += kFrame;
      QCoreApplication::processEvents();
      FrameSections::closed.clear();
      QElapsedTimer frameClock;
      frameClock.start();
      const double cpuStart = threadCpuMs();
      if (moving) {
        layer.cameraMoved();
        layer.build(camera);
      }
      pumpMs.reset();
      const double tickersStart = threadCpuMs();
      frames->frame([&] {
        if (pumpMs) (moving ? movingPumpCpu : stillPumpCpu).push_back(threadCpuMs() - tickersStart);
        QPainter painter(&target);
        layer.paint(painter);
      });
      const double frameMs = double(frameClock.nsecsElapsed()) / 1e6;
      const double cpuMs = threadCpuMs() - cpuStart;
      (moving ? movingCpu : stillCpu).push_back(cpuMs);
      if (zoom) {
        zoomFrames.push_back({cpuMs, FrameSections::total("VT background"), FrameSections::total("VT tile images"),
                              FrameSections::total("VT labels"), FrameSections::total("VT render pump")});
      } else if (moving) {
        panCpu.push_back(cpuMs);
      }
      if (moving) (zoom ? zoomFrame : panFrame).push_back(frameMs);
      const auto& sections = FrameSections::closed;
      if (const double pump = FrameSections::total("VT render pump"); pump > 0) {
        (moving ? movingPumpSection : stillPumpSection).push_back(pump);
      }
      for (std::size_t i = 1; i < sections.size(); ++i) {
        if (std::string_view(sections[i].name) != "VT render pump") continue;
        const double line = moving ? 4 : 12;
        if (sections[i].ms < line + 0.5) break;
        // The pump's last step, and the part of it that closed last.
        std::string name = sections[i - 1].name;
        if (i >= 2 && sections[i - 2].depth > sections[i - 1].depth) name += std::string(" / ") + sections[i - 2].name;
        auto& [count, over, step] = crossings[name + (moving ? " (moving)" : " (still)")];
        ++count;
        over += sections[i].ms - line;
        step += sections[i - 1].ms;
        break;
      }
      if (pumpMs) (moving ? movingPump : stillPump).push_back(*pumpMs);
      (moving ? movingFrame : stillFrame).push_back(frameMs);
    };
    const auto complete = [&] {
      if (!layer.renderer().queue().isEmpty()) return false;
      for (const auto& [key, tile] : layer.currentTiles()) {
        if (tile->state() == tilevane::TileState::loading || tile->symbolsPending()) return false;
      }
      // The heatmap's pass over the settled tiles has come back.
      const tilevane::HeatmapPainter* heatmap = layer.heatmapPainter();
      return !heatmap || heatmap->inFlight() == 0;
    };
    const auto still = [&]() -> double {
      const qint64 start = clock.elapsed();
      while (!complete() && clock.elapsed() - start < 10000) frame(false);
      return double(clock.elapsed() - start);
    };
    layer.build(camera);
    coldStillMs = still();
    // 500 px east and back, 30 frames each way.
    const double perPixel = 360.0 / (256 * std::exp2(16.0));
    for (int i = 0; i < 60; ++i) {
      camera.longitude += (i < 30 ? 1 : -1) * 500.0 / 30 * perPixel;
      frame(true);
    }
    for (int i = 0; i < 60; ++i) {
      camera.zoom = i < 30 ? 16 + 1.5 * (i + 1) / 30 : 17.5 - 1.5 * (i - 29) / 30;
      frame(true, true);
    }
    camera.zoom = 16;
    layer.build(camera);
    finalStillMs = still();
    // A settled still view: frames with nothing new to draw (kept out of
    // the still counters above).
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_until(nextFrame);
      nextFrame += kFrame;
      QCoreApplication::processEvents();
      const double cpuStart = threadCpuMs();
      frames->frame([&] {
        QPainter painter(&target);
        layer.paint(painter);
      });
      settledCpu.push_back(threadCpuMs() - cpuStart);
    }
    glyphAtlasBytes = layer.labelPainter().glyphAtlasBytes();
    textImageBytes = layer.labelPainter().textImageBytes();
  }
  tilevane::setTimelineRecorder(previousRecorder);
  std::vector<double> zoomCpu;
  for (const ZoomFrame& z : zoomFrames) zoomCpu.push_back(z.cpu);
  const double zoomTail = percentile(zoomCpu, 0.9);
  ZoomFrame tail{0, 0, 0, 0, 0};
  int tailFrames = 0;
  for (const ZoomFrame& z : zoomFrames) {
    if (z.cpu < zoomTail) continue;
    ++tailFrames;
    tail = {tail.cpu + z.cpu, tail.background + z.background, tail.tiles + z.tiles, tail.labels + z.labels,
            tail.pump + z.pump};
  }
  const double perTail = tailFrames > 0 ? 1.0 / tailFrames : 0;
  state.counters["frame_pan_p95_ms"] = percentile(panFrame, 0.95);
  state.counters["frame_zoom_p95_ms"] = percentile(zoomFrame, 0.95);
  state.counters["frame_zoom_cpu_p95_ms"] = percentile(zoomCpu, 0.95);
  state.counters["frame_pan_cpu_p95_ms"] = percentile(panCpu, 0.95);
  state.counters["pump_section_moving_cpu_p95_ms"] = percentile(movingPumpSection, 0.95);
  state.counters["pump_section_still_cpu_p95_ms"] = percentile(stillPumpSection, 0.95);
  // The mean zoom frame of the slowest tenth, part by part.
  state.counters["zoom_tail_background_ms"] = tail.background * perTail;
  state.counters["zoom_tail_tiles_ms"] = tail.tiles * perTail;
  state.counters["zoom_tail_labels_ms"] = tail.labels * perTail;
  state.counters["zoom_tail_pump_ms"] = tail.pump * perTail;
  if (qEnvironmentVariableIsSet("ORVANTA_BENCH_CROSSINGS")) {
    for (const auto& [name, entry] : crossings) {
      const auto& [count, over, step] = entry;
      std::fprintf(stderr, "crossed by %s: %d pumps, %.2f ms past the line, the step %.2f ms (means)\n",
                   name.c_str(), count, over / count, step / count);
    }
  }
  state.counters["pump_moving_p95_ms"] = percentile(movingPump, 0.95);
  state.counters["pump_moving_max_ms"] = percentile(movingPump, 1);
  state.counters["pump_still_p95_ms"] = percentile(stillPump, 0.95);
  state.counters["pump_still_max_ms"] = percentile(stillPump, 1);
  state.counters["frame_moving_p50_ms"] = percentile(movingFrame, 0.5);
  state.counters["frame_moving_p95_ms"] = percentile(movingFrame, 0.95);
  state.counters["frame_still_p95_ms"] = percentile(stillFrame, 0.95);
  state.counters["pump_moving_cpu_p95_ms"] = percentile(movingPumpCpu, 0.95);
  state.counters["pump_still_cpu_p95_ms"] = percentile(stillPumpCpu, 0.95);
  state.counters["frame_moving_cpu_p50_ms"] = percentile(movingCpu, 0.5);
  state.counters["frame_moving_cpu_p95_ms"] = percentile(movingCpu, 0.95);
  state.counters["frame_still_cpu_p95_ms"] = percentile(stillCpu, 0.95);
  state.counters["frame_settled_cpu_p50_ms"] = percentile(settledCpu, 0.5);
  state.counters["still_cold_ms"] = coldStillMs;
  state.counters["still_after_ms"] = finalStillMs;
  state.counters["glyph_atlas_bytes"] = double(glyphAtlasBytes);
  state.counters["text_image_bytes"] = double(textImageBytes);
}
BENCHMARK(BM_PanVectorMap)
    ->ArgNames({"ratio", "overlays", "glyphs"})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({1, 2, 0})
    ->Args({2, 2, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace

// The allocator set as the Linux program leaves it once its first frame is on
// screen: large blocks (tile images, drawing buffers) come from the heap and
// are reused rather than mapped and faulted in afresh each time.
int main(int argc, char** argv) {
  orvanta::runner::endStartupHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
