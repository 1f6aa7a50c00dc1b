#pragma once
// A vector layer on virtual time with stepped frames, a scripted tile source
// for source "s", tiles put straight into the source's memory cache, and a
// render pump whose stopwatch never moves (every queued job runs in the
// frame it is pumped in).
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "core/time/virtual_time.h"
#include "tilevane/layer/vector_tile_layer_state.h"
#include "tilevane/pipeline/pipeline_test_support.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane::layer_testing {

using namespace std::chrono_literals;

// A background and one fill over source "s", layer "l".
inline std::shared_ptr<const Theme> fillTheme(const std::string& fill = "#ff0000",
                                              const std::string& background = "#102030") {
  return testing::themeOf(R"([{"id": "bg", "type": "background", "paint": {"background-color": ")" + background +
                          R"("}}, {"id": "f", "type": "fill", "source": "s", "source-layer": "l",
                                "paint": {"fill-color": ")" + fill + R"("}}])");
}

// A data tile that the fill covers whole.
inline PreparedTilePtr fullTile(const TileKey& key) { return testing::tileOf(key, {testing::square(0, 0, 256, 256)}); }

// Lon 0, lat 0 at zoom 2 in a 256 px view: grid zoom 2, columns and rows 0..3
// (the view's four tiles and the margin), data tiles at zoom 1.
inline LayerCamera centreCamera(double zoom = 2, double width = 256, double height = 256) {
  return {0, 0, zoom, 0, width, height};
}

struct LayerHarness {
  std::shared_ptr<orvanta::VirtualTime> time =
      std::make_shared<orvanta::VirtualTime>(orvanta::Instant(std::chrono::hours(24 * 365 * 50)));
  std::shared_ptr<SteppedFrameDriver> frames = std::make_shared<SteppedFrameDriver>();
  std::shared_ptr<pipeline_testing::ScriptedProvider> provider;
  VectorLayerOptions options;
  std::unique_ptr<VectorTileLayerState> layer;
  int repaints = 0;

  explicit LayerHarness(std::shared_ptr<const Theme> theme = fillTheme(), std::string cacheKey = "")
      : provider(std::make_shared<pipeline_testing::ScriptedProvider>(
            cacheKey.empty() ? "https://t.example/" + std::to_string(++serial()) + "/{z}/{x}/{y}" : cacheKey)) {
    pipeline_testing::app();
    TileStore::clearMemoryCaches();
    TileResultCache::clearAll();
    VectorTileLayerState::resetProcessStateForTesting();
    options.theme = std::move(theme);
    options.tileProviders = std::make_shared<const TileProviders>(
        TileProviders::Providers{{"s", provider}}, TileProviders::PromoteIds{});
    options.signatureFlag = true;
  }
  ~LayerHarness() { layer.reset(); }

  static int& serial() {
    static int n = 0;
    return n;
  }

  VectorTileLayerState::Environment environment(orvanta::AppLifecycle lifecycle = orvanta::AppLifecycle::resumed) {
    VectorTileLayerState::Environment environment;
    environment.clock = time;
    environment.timers = time;
    environment.frames = frames;
    environment.lifecycle = lifecycle;
    environment.stopwatch = [] { return std::chrono::nanoseconds(0); };
    return environment;
  }

  VectorTileLayerState& make(orvanta::AppLifecycle lifecycle = orvanta::AppLifecycle::resumed) {
    layer = std::make_unique<VectorTileLayerState>(options, environment(lifecycle));
    layer->setDevicePixelRatio(1.0);
    layer->setRepaintListener([this] { ++repaints; });
    return *layer;
  }

  TileStore& store() { return *layer->vectorStores().at(0).second; }
  void seed(const TileKey& dataKey) { store().memoryCache().put(dataKey, fullTile(dataKey)); }
  void seedZoom(std::int64_t z) {
    const std::int64_t n = std::int64_t{1} << z;
    for (std::int64_t x = 0; x < n; ++x) {
      for (std::int64_t y = 0; y < n; ++y) seed(TileKey(z, x, y));
    }
  }

  QImage paint(QSize size = QSize(256, 256)) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer->paint(painter);
    return image;
  }
  // One frame: tickers (the render pump, fades), then the paint.
  QImage frame() {
    QImage image;
    frames->frame([&] { image = paint(); });
    return image;
  }
  void advance(std::chrono::milliseconds by) { time->advance(by); }

  DisplayTile* current(const TileKey& key) const { return layer->currentTiles().find(key); }
  std::size_t loadingCount() const {
    std::size_t n = 0;
    for (const auto& [key, tile] : layer->currentTiles()) n += tile->state() == TileState::loading ? 1 : 0;
    return n;
  }
};

}  // namespace tilevane::layer_testing
