#pragma once
// The vector map layer: everything one map needs while it shows a styled
// vector map. It keeps a tile store per vector source and a raster store per
// raster source, fits its display tiles to the camera's grid (keeping the
// previous zoom level's tiles underneath until the new level has faded in),
// loads each new tile from the result cache or through the stores (showing a
// cached ancestor or descendants meanwhile, retrying incomplete loads four
// times 16 s apart), renders tiles through the per-frame render pump, and
// paints the frame: background, tile images with their 150 ms fades,
// overlays and labels.
//
// It is a plain object fed by its host: the camera (build), gestures that
// move the camera (cameraMoved), the application's lifecycle, the device
// pixel ratio, and frames through a FrameDriver; its clock and timers come
// with it, so tests step it on virtual time.
//
//   VectorTileLayerState layer(options, {.clock = time, .timers = time, .frames = driver});
//   layer.setRepaintListener([&] { view.update(); });
//   layer.build(camera);                      // every camera or size change
//   layer.paint(painter);                     // every frame the view draws
//   layer.onLifecycle(AppLifecycle::hidden);  // the window went away
//
// A camera with a value that is not finite is ignored. Work that finishes
// after the layer rebuilt its stores, refreshed a tile or was destroyed is
// dropped. UI thread only (paint() may run while the UI thread waits for it).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <QPainter>
#include <qcoro/qcorotask.h>

#include "core/app/lifecycle/app_lifecycle.h"
#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "tilevane/grid/grid_layout.h"
#include "tilevane/jobs/tile_renderer.h"
#include "tilevane/layer/display_tile_map.h"
#include "tilevane/layer/frame_driver.h"
#include "tilevane/layer/label_box_outline.h"
#include "tilevane/layer/layer_camera.h"
#include "tilevane/layer/overlay_coverage.h"
#include "tilevane/label/label_identity_index.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/layer/vector_layer_options.h"
#include "tilevane/pipeline/platform_executor.h"
#include "tilevane/pipeline/raster_tile_store.h"
#include "tilevane/pipeline/tile_result_cache.h"
#include "tilevane/pipeline/tile_store.h"
#include "tilevane/render/extrusion/extrusion_painter.h"
#include "tilevane/render/heatmap/heatmap_painter.h"

namespace tilevane {

class PatternResolver;
class HillshadeThemeLayer;

class VectorTileLayerState final : private RenderHost {
 public:
  static constexpr std::chrono::seconds kLoadRetryDelay{16};
  static constexpr int kMaxRetries = 4;
  // The camera counts as still this long after its last move.
  static constexpr std::chrono::milliseconds kStillAfter{150};
  // Without a pixel ratio from the view.
  static constexpr double kDefaultPixelRatio = 2.0;

  struct Environment {
    std::shared_ptr<orvanta::Clock> clock;
    std::shared_ptr<orvanta::TimerService> timers;
    std::shared_ptr<FrameDriver> frames;
    // The application's state when the layer is made.
    orvanta::AppLifecycle lifecycle = orvanta::AppLifecycle::unknown;
    // Makes the preparation executor; null: two worker threads.
    std::function<std::shared_ptr<PlatformExecutor>()> makeExecutor;
    // The render pump's per-frame stopwatch; null: the steady clock.
    TileRenderer::Stopwatch stopwatch;
    // Starts the heatmap worker's thread; null: the standard starter.
    WorkerThreadStarter* heatmapThreads = nullptr;
  };

  VectorTileLayerState(VectorLayerOptions options, Environment environment);
  ~VectorTileLayerState() override;
  VectorTileLayerState(const VectorTileLayerState&) = delete;
  VectorTileLayerState& operator=(const VectorTileLayerState&) = delete;

  // New options for the living layer: a budget only resizes caches, a theme
  // of the same global-state set reloads the tiles in place, another theme
  // or new sources rebuild the stores.
  void updateOptions(VectorLayerOptions options);
  void onLifecycle(orvanta::AppLifecycle state);
  // None: the view reports none (2.0 is used).
  void setDevicePixelRatio(std::optional<double> ratio);
  // A gesture or animation moved the camera.
  void cameraMoved();
  // Fits the tiles to the camera: at every camera or size change.
  void build(const LayerCamera& camera);
  // The frame at the last built camera, in the painter's logical pixels.
  void paint(QPainter& painter);
  // The map is hidden: its tile images go (finished tiles stay in the result
  // cache, so showing it again restores them).
  void release();
  // Told whenever the layer wants the view to paint again.
  void setRepaintListener(std::function<void()> listener) { repaintListener_ = std::move(listener); }
  // Told the time of every frame's render pump (benchmarks).
  void setPumpListener(std::function<void(std::chrono::nanoseconds)> listener) { pumpListener_ = std::move(listener); }

  // What the view, tests and benchmarks read.
  const VectorLayerOptions& options() const { return options_; }
  const LayerCamera& camera() const { return camera_; }
  double pixelRatio() const { return devicePixelRatio(); }
  const std::optional<GridLayout>& grid() const { return grid_; }
  const std::optional<std::int64_t>& currentZoom() const { return currentZoom_; }
  const DisplayTileMap& currentTiles() const { return current_; }
  const DisplayTileMap& retainedTiles() const { return retained_; }
  // None when the budget is below 1.
  std::shared_ptr<TileResultCache> resultCache() override;
  const std::string& resultSignature();
  std::int64_t rasterCacheBytes() const;
  std::uint64_t storeGeneration() const { return storeGeneration_; }
  const std::vector<std::pair<std::string, std::unique_ptr<TileStore>>>& vectorStores() const { return vectorStores_; }
  const std::vector<std::pair<std::string, std::unique_ptr<RasterTileStore>>>& rasterStores() const {
    return rasterStores_;
  }
  const std::map<std::string, DemEncoding, std::less<>>& demEncodingMap() const { return demEncodings_; }
  bool fadeTickerActive() const { return fadeTickerActive_; }
  bool renderTickerActive() const { return renderTicker_ && renderTicker_->isActive(); }
  const TileRenderer& renderer() const { return *renderer_; }
  const labels::LabelPainter& labelPainter() const { return labelPainter_; }
  const labels::LabelIdentityIndex& labelIdentities() const { return labelIdentities_; }
  const std::unordered_set<std::int32_t>& drawnLabelIds() const { return drawnLabelIds_; }
  bool active() const { return active_; }
  std::uint64_t labelEpoch() const { return renderer_->labelEpoch(); }
  // Bytes of the images the current and retained tiles hold.
  std::int64_t imageBytes() const;
  // Time the render pump spent in the last frame it ran.
  std::chrono::nanoseconds lastPumpTime() const { return renderer_->lastPumpTime(); }
  bool cameraStill() const override;

  // The style zoom of a display zoom: z + tile offset, never below 0 (NaN
  // stays NaN).
  double styleZoomOf(double z) const;

  // What the overlay painters are offered in this frame: every current tile,
  // and of a coarser retained level the cells no current tile draws.
  std::vector<HeatmapTileRecord> heatmapOffers() const;
  std::vector<ExtrusionTileRecord> extrusionOffers() const;
  const HeatmapPainter* heatmapPainter() const { return heatmapPainter_.get(); }
  // Times the overlays were drawn into their view image (not counting the
  // frames that put the last one down again).
  std::int64_t overlayDraws() const { return overlayDraws_; }

  // Process-wide: the background periods seen so far, and whether the
  // application is in one now. Every layer discards the images made before a
  // background period once, when it is next active.
  static std::uint64_t suspectEpoch();
  static bool backgrounded();
  static void resetProcessStateForTesting();

 private:
  struct VectorLoad;

  // RenderHost.
  const Theme& theme() const override { return *options_.theme; }
  double devicePixelRatio() const override { return devicePixelRatio_.value_or(kDefaultPixelRatio); }
  double styleZoomOf(std::int64_t displayZoom) const override { return styleZoomOf(double(displayZoom)); }
  int overCut() const override;
  PatternResolver* patternResolver() override;
  std::map<std::string, DemEncoding, std::less<>> demEncodings() const override { return demEncodings_; }
  bool isActive() const override { return active_; }
  bool isMounted() const override { return mounted_; }
  bool anySymbolLayerCovers(double styleZoom) const override;
  std::optional<SymbolsPtr> layoutSymbols(const DisplayTileData& data, double styleZoom,
                                          std::shared_ptr<labels::SymbolLayoutSteps>& steps,
                                          const std::function<bool()>& yield) override;
  std::optional<SharedFuture<bool>> glyphsPending(const SymbolsPtr& symbols, double styleZoom) override;
  std::size_t prewarm(const SymbolsPtr& symbols, std::size_t start, const std::function<bool()>& yield,
                      double styleZoom) override;
  std::size_t symbolCount(const SymbolsPtr& symbols) const override;
  void mirror(const SymbolsPtr& symbols) override;
  LabelIdsPtr assignLabelIds(const TileKey& key, const SymbolsPtr& symbols, const LabelIdsPtr& previous) override;
  void releaseLabelIds(const TileKey& key, const LabelIdsPtr& ids) override;
  std::optional<HeatmapList> layoutHeatmap(const DisplayTileData& data, double styleZoom) override;
  std::optional<ExtrusionList> layoutExtrusions(const DisplayTileData& data, double styleZoom) override;
  std::int64_t overlayBytes(const HeatmapList& heatmap, const ExtrusionList& extrusions) const override;
  void repaint() override;
  void ensureFadeTicker() override;
  void releaseRetainedIfReady() override;
  void labelCandidatesChanged() override;
  void startRenderTicker() override;
  void stopRenderTicker() override;
  bool renderTickerRunning() const override { return renderTickerActive(); }

  // Stores and lifecycle.
  void buildStores();
  void tearDownStores();
  void clearTiles();
  void refreshTiles();
  void reloadRefreshed(const std::function<bool(const TileKey&)>& test);
  void revalidateSourcesOf(const DisplayTile& tile);
  void recoverIfSuspect();
  void discardSuspectRasters();
  void ensureLabelWorker();
  void installLabelWorker();
  std::string signatureOf(const VectorLayerOptions& options, double ratio) const;
  bool perspectiveExtrusions() const;
  const std::shared_ptr<const ExtrusionLayers>& extrusionLayers() const;

  // Grid and tiles.
  void updateGrid(const LayerCamera& camera);
  void startLoad(const DisplayTilePtr& tile, std::int64_t priority, bool fadeIn = true);
  QCoro::Task<void> loadTile(DisplayTilePtr tile, std::int64_t priority, bool fadeIn);
  void restoreResult(DisplayTile& tile, const TileResult& result, std::int64_t priority, bool fadeIn);
  void disposeTile(DisplayTile& tile);
  void dropRetained(const std::vector<TileKey>& keys);
  void releaseRetainedIfReady(orvanta::Instant now);
  void pruneRetained(const LayerCamera& camera);
  void pinToDrawn(DisplayTile& tile);
  bool coveredByRetained(const TileKey& key) const;
  std::vector<TileStatus> currentStatuses(orvanta::Instant now) const;
  TileKeySet retainedKeysWithSymbols() const;
  bool demDrawsAt(const std::string& sourceId, double styleZoom) const;
  std::vector<TileKey> demNeighbourKeys(const TileKey& display, const TileKey& data) const;
  RasterTileLists peekDemNeighbours(const TileKey& display, const RasterTiles& rasters);
  void updateLabelCamera(const LayerCamera& camera);
  std::int64_t gridPriorityOf(const TileKey& key) const { return grid_ ? grid_->priorityOf(key) : 0; }
  bool isRetained(const DisplayTile& tile) const { return retained_.find(tile.key()) == &tile; }

  // Painting and fades.
  void drawTileImage(QPainter& painter, const DisplayTile& tile, double t, bool over = false) const;
  void paintTileImage(QPainter& painter, const QImage& image, const QRectF& rect, double opacity) const;
  void paintOverlays(QPainter& painter, double styleZoom, QPointF origin);
  void paintLabels(QPainter& painter, QSizeF size, QPointF centre, QPointF origin, double styleZoom);
  QImage frameForDrawingInPlace(QPainter& painter, double ratio) const;
  QImage& clearViewImage(QImage& image, double ratio) const;
  void requestFadeFrames();
  void onFadeTick();
  void onRenderTick();

  VectorLayerOptions options_;
  Environment environment_;
  std::shared_ptr<orvanta::Clock> clock_;
  std::shared_ptr<orvanta::TimerService> timers_;
  std::shared_ptr<FrameDriver> frames_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool mounted_ = true;
  std::function<void()> repaintListener_;
  std::function<void(std::chrono::nanoseconds)> pumpListener_;

  // Stores.
  std::vector<std::pair<std::string, std::unique_ptr<TileStore>>> vectorStores_;
  std::vector<std::pair<std::string, std::unique_ptr<RasterTileStore>>> rasterStores_;
  std::map<std::string, DemEncoding, std::less<>> demEncodings_;
  std::map<std::string, std::vector<const HillshadeThemeLayer*>, std::less<>> hillshadeLayers_;
  std::shared_ptr<PlatformExecutor> executor_;
  std::uint64_t storeGeneration_ = 0;

  // Jobs, tiles and the grid.
  std::unique_ptr<TileRenderer> renderer_;
  DisplayTileMap current_;
  DisplayTileMap retained_;
  std::optional<GridLayout> grid_;
  std::optional<std::int64_t> currentZoom_;
  LayerCamera camera_;
  bool built_ = false;

  // Painting.
  labels::LabelPainter labelPainter_;
  LabelBoxOutline labelBoxes_;
  std::unique_ptr<HeatmapPainter> heatmapPainter_;
  ExtrusionPainter extrusionPainter_;
  // The view-sized images the overlays and the labels are drawn into, kept
  // from frame to frame (dropped with the tiles); the labels' one only while
  // they cannot be drawn straight into the frame (see frameForDrawingInPlace).
  QImage overlayImage_;
  // What the overlay image was drawn from.
  struct OverlayInputs {
    LayerCamera camera;
    double ratio = 1;
    double styleZoom = 0;
    std::uint64_t options = 0;
    std::uint64_t extrusionBatches = 0;
    std::uint64_t heatmapImages = 0;
    bool extrusions = false;
    bool heatmaps = false;
    bool operator==(const OverlayInputs&) const = default;
  };
  std::optional<OverlayInputs> overlayInputs_;
  std::int64_t overlayDraws_ = 0;
  QImage labelImage_;
  labels::LabelIdentityIndex labelIdentities_;
  std::unique_ptr<PatternResolver> patternResolver_;
  mutable std::shared_ptr<const Theme> extrusionTheme_;
  mutable std::shared_ptr<const ExtrusionLayers> extrusionLayers_;
  mutable int firstExtrusionIndex_ = 0;
  std::unique_ptr<FrameTicker> fadeTicker_;
  bool fadeTickerActive_ = false;
  std::unique_ptr<FrameTicker> renderTicker_;

  // Labels.
  std::unordered_set<std::int32_t> drawnLabelIds_;
  mutable std::optional<TileKeySet> retainedWithSymbols_;
  struct LabelCameraRecord {
    double latitude, longitude, rotation, zoom;
    bool operator==(const LabelCameraRecord&) const = default;
  };
  std::optional<LabelCameraRecord> labelCamera_;
  bool labelWorkerWanted_ = false;

  // Lifecycle.
  bool active_ = true;
  std::uint64_t recovered_ = 0;
  std::optional<orvanta::Instant> lastCameraMove_;
  std::optional<double> devicePixelRatio_;
  std::string signature_;
  // The options (by update count) and pixel ratio the signature is for.
  std::optional<std::pair<std::uint64_t, double>> signatureFor_;
  std::uint64_t optionsSerial_ = 0;
};

}  // namespace tilevane
