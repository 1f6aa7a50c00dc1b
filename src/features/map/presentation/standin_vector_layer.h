#pragma once
// Stand-in for the vector tile layer until it lands: draws the Iran style's
// display tiles through the tile pipeline (tile stores over the style's
// sources, preparation workers, one render job per display tile run by a
// per-frame pump within 4 ms while the map moves and 12 ms once it has been
// still for 150 ms, TileRasterizer), without fades or labels, and hands each
// finished tile image to MapTileLayer's store. The vector tile layer replaces
// it.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <QTimer>

#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "features/map/application/iran_map_style.h"
#include "features/map/presentation/map_tile_layer.h"
#include "tilevane/jobs/tile_renderer.h"
#include "tilevane/pipeline/platform_executor.h"
#include "tilevane/pipeline/tile_store.h"

namespace orvanta::standin {

class StandinVectorLayer final : public MapTileLayer, public tilevane::RenderHost {
  Q_OBJECT

 public:
  // Frames of the render pump while jobs wait.
  static constexpr std::chrono::milliseconds kFrame{16};
  static constexpr std::chrono::milliseconds kStillAfter{150};

  StandinVectorLayer(std::shared_ptr<const IranMapStyle> style, std::shared_ptr<Clock> clock,
                     std::shared_ptr<TimerService> timers, QObject* parent = nullptr);
  ~StandinVectorLayer() override;

  int maxNativeZoom() const override { return 22; }
  QColor background() const override { return background_; }
  const std::shared_ptr<const IranMapStyle>& style() const { return style_; }
  // Milliseconds the pump spent in each frame that ran jobs (benchmarks).
  std::vector<double> pumpTimesMs() const override { return pumpTimes_; }

 protected:
  QCoro::Task<QImage> load(MapTileId id, std::shared_ptr<MapCancel> cancel) override;
  void wanted(const std::vector<MapTileId>& ids) override;

 private:
  struct Waiting;

  // RenderHost.
  const tilevane::Theme& theme() const override { return *style_->style().theme; }
  double devicePixelRatio() const override { return 1; }
  double styleZoomOf(std::int64_t z) const override { return std::max<double>(0, static_cast<double>(z) - 1); }
  int overCut() const override { return static_cast<int>(theme().layers().size()); }
  tilevane::PatternResolver* patternResolver() override { return nullptr; }
  std::map<std::string, tilevane::DemEncoding, std::less<>> demEncodings() const override { return {}; }
  bool cameraStill() const override;
  bool isActive() const override { return true; }
  bool isMounted() const override { return true; }
  bool anySymbolLayerCovers(double) const override { return false; }
  tilevane::SymbolsPtr layoutSymbols(const tilevane::DisplayTileData&, double) override { return nullptr; }
  std::optional<tilevane::SharedFuture<bool>> glyphsPending(const tilevane::SymbolsPtr&, double) override {
    return std::nullopt;
  }
  std::size_t prewarm(const tilevane::SymbolsPtr&, std::size_t start, const std::function<bool()>&, double) override {
    return start;
  }
  std::size_t symbolCount(const tilevane::SymbolsPtr&) const override { return 0; }
  void mirror(const tilevane::SymbolsPtr&) override {}
  tilevane::LabelIdsPtr assignLabelIds(const tilevane::TileKey&, const tilevane::SymbolsPtr&,
                                       const tilevane::LabelIdsPtr&) override {
    return tilevane::emptyLabelIds();
  }
  void releaseLabelIds(const tilevane::TileKey&, const tilevane::LabelIdsPtr&) override {}
  std::optional<tilevane::HeatmapList> layoutHeatmap(const tilevane::DisplayTileData&, double) override {
    return tilevane::HeatmapList{};
  }
  std::optional<tilevane::ExtrusionList> layoutExtrusions(const tilevane::DisplayTileData&, double) override {
    return tilevane::ExtrusionList{};
  }
  std::int64_t overlayBytes(const tilevane::HeatmapList&, const tilevane::ExtrusionList&) const override { return 0; }
  std::shared_ptr<tilevane::TileResultCache> resultCache() override { return nullptr; }
  void repaint() override;
  void ensureFadeTicker() override {}
  void releaseRetainedIfReady() override {}
  void startRenderTicker() override { ticker_.start(); }
  void stopRenderTicker() override { ticker_.stop(); }
  bool renderTickerRunning() const override { return ticker_.isActive(); }

  void buildStores();
  void frame();

  std::shared_ptr<const IranMapStyle> style_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<TimerService> timers_;
  QColor background_;
  std::shared_ptr<tilevane::PlatformExecutor> executor_;
  std::vector<std::unique_ptr<tilevane::TileStore>> stores_;
  std::vector<std::string> storeSources_;  // parallel to stores_
  bool handOverPosted_ = false;
  std::unique_ptr<tilevane::TileRenderer> renderer_;
  QTimer ticker_;
  std::map<tilevane::DisplayTile*, std::shared_ptr<Waiting>> waiting_;
  std::chrono::steady_clock::time_point lastMove_{};
  std::vector<double> pumpTimes_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta::standin
