// The label painter's frame on a 1024 × 760 canvas at ratio 1: a frame that
// only redraws the last placement (1,000 labels, half Persian, half Latin, on
// the paragraph path with halos), a frame that places 2,000 candidates, and
// the frame that adopts the label worker's pass over the 1,000 labels.
// Text is laid out in the bundled Vazirmatn on an offscreen GUI application;
// the text cache is warm, as it is after the map layer's prewarm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/theme_reader.h"

namespace {

using namespace tilevane;
using namespace tilevane::labels;

bool guiWithFonts() {
  static const bool ready = [] {
    if (!QCoreApplication::instance()) {
      if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
      static int argc = 1;
      static char name[] = "bench_labels";
      static char* argv[] = {name, nullptr};
      new QGuiApplication(argc, argv);  // kept for the run
    }
    const QDir dir(QStringLiteral(ORVANTA_SOURCE_DIR "/tools/fonts/node_modules/vazirmatn/fonts/ttf"));
    bool any = false;
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
      any = QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0 || any;
    }
    return any;
  }();
  return ready;
}

// `count` point labels of the Iran map's city style at random spots; with
// `allowOverlap` every one of them is drawn. They are also one tile's
// candidates (`tile`), 256 tile units to 1024 pixels, for the worker.
struct PainterFrame {
  std::shared_ptr<const Theme> theme;
  std::deque<SymbolInstance> instances;
  std::vector<PlacedSymbol> placed;
  TileLabelInput tile;

  PainterFrame(int count, bool allowOverlap) {
    theme = ThemeReader().read(nlohmann::ordered_json::parse(std::string(R"({"version": 8,
        "sources": {"iran": {"type": "vector"}},
        "layers": [{"id": "cities", "type": "symbol", "source": "iran", "source-layer": "place",
          "layout": {"text-field": ["get", "name"], "text-font": ["Open Sans Regular"], "text-size": 13,
                     "text-allow-overlap": )") + (allowOverlap ? "true" : "false") + R"(},
          "paint": {"text-color": "#263238", "text-halo-color": "#ffffff", "text-halo-width": 1.2}}]})"));
    auto layer = std::shared_ptr<SymbolThemeLayer>(theme, theme->layers()[0]->as<SymbolThemeLayer>());
    const std::u16string persian[] = {u"تهران", u"اسلام‌شهر", u"سی‌وسه‌پل", u"خیابان ولی‌عصر", u"بلوار کشاورز",
                                      u"ورامین", u"شهریار", u"دماوند"};
    const std::u16string latin[] = {u"Main Street", u"Mission", u"Park Ave", u"North Bay", u"Saint Francis",
                                    u"Tehran", u"Karaj", u"Garmsar"};
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      SymbolInstance& s = instances.emplace_back();
      s.layer = layer;
      s.text = (i % 2 ? persian : latin)[random() % 8] + u" " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      s.properties = valueFromJson(Json::object());
      s.geometryType = u"Point";
      s.featureIndex = i;
      PlacedSymbol p;
      p.instance = &s;
      p.id = i + 1;
      p.position = QPointF(static_cast<double>(random() % 1024), static_cast<double>(random() % 760));
      p.order = i;
      placed.push_back(p);
    }
    std::vector<SymbolInstance> list(instances.begin(), instances.end());
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i].anchor = placed[i].position / 4;
      ids.push_back(placed[i].id);
    }
    tile = {false, std::make_shared<const std::vector<std::int32_t>>(std::move(ids)), 0, false,
            std::make_shared<const std::vector<SymbolInstance>>(std::move(list)),
            std::make_shared<const TileTransform>(QPointF(0, 0), 4, 0)};
    placed.clear();
    appendPlacedSymbols(tile, placed);
  }
};

// One painter's frames on a 1024 × 760 image at zoom 5: the time and label
// version to paint at, and how many labels the last frame drew.
struct FrameClock {
  LabelPainter& painter;
  const PainterFrame& frame;
  std::vector<TileLabelInput> tiles;
  QImage image{1024, 760, QImage::Format_ARGB32_Premultiplied};
  Micros now = 1000000;
  std::int64_t version = 1;
  std::size_t drawn = 0;

  void paint() {
    image.fill(Qt::transparent);
    RasterCanvas canvas(image);
    drawn = painter.paint(canvas, tiles, now, version, QSizeF(1024, 760), 1, 5, nullptr, frame.placed).size();
  }
};

bool waitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return done();
}

void paintFrames(benchmark::State& state, int candidates, bool everyFramePlaces, bool allowOverlap) {
  if (!guiWithFonts()) {
    state.SkipWithError("the bundled fonts are missing: run scripts/setup");
    return;
  }
  PainterFrame frame(candidates, allowOverlap);
  LabelPainter painter;
  painter.setFontFamily(QStringLiteral("Vazirmatn"));
  FrameClock clock{painter, frame, {}};
  // Placed and faded in: every label shows at full opacity.
  clock.paint();
  clock.now += 1000000;
  clock.paint();
  for (auto _ : state) {
    if (everyFramePlaces) {
      clock.now += 200000;
      ++clock.version;
    } else {
      clock.now += 16000;
    }
    clock.paint();
    benchmark::DoNotOptimize(clock.drawn);
  }
  state.counters["candidates"] = candidates;
  state.counters["drawn"] = static_cast<double>(clock.drawn);
}

void BM_FrameNoPass(benchmark::State& state) { paintFrames(state, 1000, false, true); }
BENCHMARK(BM_FrameNoPass)->Unit(benchmark::kMillisecond);

void BM_UiPass(benchmark::State& state) { paintFrames(state, 2000, true, false); }
BENCHMARK(BM_UiPass)->Unit(benchmark::kMillisecond);

// The frame that adopts the worker's answer, with everything shown at full
// opacity; the pass itself (the request frame and the wait for the answer)
// is left out of the time. The counters give, on the same painter, a frame
// without a pass and the frame that sends the request, in ms: the aim is the
// adopting frame within 1 ms of `no_pass_ms`.
void BM_AdoptWorkerPass(benchmark::State& state) {
  if (!guiWithFonts()) {
    state.SkipWithError("the bundled fonts are missing: run scripts/setup");
    return;
  }
  PainterFrame frame(1000, true);
  LabelPainter painter;
  painter.setFontFamily(QStringLiteral("Vazirmatn"));
  painter.prewarm(frame.tile.symbols, 0, {}, 5);
  painter.worker = createLabelWorker(LabelPainter::workerPlacerFactory());
  painter.worker->install(*frame.theme, nullptr);
  painter.mirror(frame.tile.symbols);
  if (!waitFor([&] { return painter.worker->usable(); })) {
    state.SkipWithError("the label worker did not start");
    return;
  }
  FrameClock clock{painter, frame, {frame.tile}};
  const auto timed = [&] {
    const auto start = std::chrono::steady_clock::now();
    clock.paint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  // A first pass, adopted and faded in.
  clock.paint();
  if (!waitFor([&] { return painter.workerReplyWaiting(); })) {
    state.SkipWithError("the label worker did not answer");
    return;
  }
  clock.now += 16000;
  clock.paint();
  clock.now += 1000000;
  clock.paint();
  double noPass = 0, request = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clock.now += 200000;
    ++clock.version;
    request += timed();
    if (!waitFor([&] { return painter.workerReplyWaiting(); })) {
      state.SkipWithError("the label worker did not answer");
      break;
    }
    clock.now += 16000;
    state.ResumeTiming();
    clock.paint();
    state.PauseTiming();
    clock.now += 16000;
    noPass += timed();
    state.ResumeTiming();
    benchmark::DoNotOptimize(clock.drawn);
  }
  painter.worker->dispose();
  const double n = static_cast<double>(state.iterations());
  state.counters["drawn"] = static_cast<double>(clock.drawn);
  state.counters["no_pass_ms"] = n > 0 ? noPass / n : 0;
  state.counters["request_ms"] = n > 0 ? request / n : 0;
}
BENCHMARK(BM_AdoptWorkerPass)->Unit(benchmark::kMillisecond);

}  // namespace
