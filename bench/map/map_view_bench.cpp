// UI-thread time of one map frame while panning over tiles that are all
// loaded (what a drag or fling costs per frame once the tiles are cached),
// at the two screen widths the app is checked at. The aim is under 4 ms.
// The view paints into an image (its render target on every backend) while
// the UI thread waits for the render thread. BM_DragQiblaMap is the qibla
// map's frame: the map turned 30°, the qibla line, the screen angles and the
// cross with its arrow head painted into their own image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "features/map/presentation/map_view.h"
#include "features/qibla/presentation/painting/qibla_painters.h"
#include "features/qibla/presentation/qibla_map_model.h"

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

}  // namespace

BENCHMARK_MAIN();
