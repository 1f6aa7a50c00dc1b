// The label painter's frame on a 1024 × 760 canvas at ratio 1: a frame that
// only redraws the last placement (1,000 labels, half Persian, half Latin, on
// the paragraph path with halos) and a frame that places 2,000 candidates.
// Text is laid out in the bundled Vazirmatn on an offscreen GUI application;
// the text cache is warm, as it is after the map layer's prewarm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <QDir>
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
// `allowOverlap` every one of them is drawn.
struct PainterFrame {
  std::shared_ptr<const Theme> theme;
  std::deque<SymbolInstance> instances;
  std::vector<PlacedSymbol> placed;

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
  }
};

void paintFrames(benchmark::State& state, int candidates, bool everyFramePlaces, bool allowOverlap) {
  if (!guiWithFonts()) {
    state.SkipWithError("the bundled fonts are missing: run scripts/setup");
    return;
  }
  PainterFrame frame(candidates, allowOverlap);
  LabelPainter painter;
  painter.setFontFamily(QStringLiteral("Vazirmatn"));
  QImage image(1024, 760, QImage::Format_ARGB32_Premultiplied);
  Micros now = 1000000;
  std::int64_t version = 1;
  std::size_t drawn = 0;
  const auto once = [&] {
    image.fill(Qt::transparent);
    RasterCanvas canvas(image);
    drawn = painter.paint(canvas, {}, now, version, QSizeF(1024, 760), 1, 5, nullptr, frame.placed).size();
  };
  // Placed and faded in: every label shows at full opacity.
  once();
  now += 1000000;
  once();
  for (auto _ : state) {
    if (everyFramePlaces) {
      now += 200000;
      ++version;
    } else {
      now += 16000;
    }
    once();
    benchmark::DoNotOptimize(drawn);
  }
  state.counters["candidates"] = candidates;
  state.counters["drawn"] = static_cast<double>(drawn);
}

void BM_FrameNoPass(benchmark::State& state) { paintFrames(state, 1000, false, true); }
BENCHMARK(BM_FrameNoPass)->Unit(benchmark::kMillisecond);

void BM_UiPass(benchmark::State& state) { paintFrames(state, 2000, true, false); }
BENCHMARK(BM_UiPass)->Unit(benchmark::kMillisecond);

}  // namespace
