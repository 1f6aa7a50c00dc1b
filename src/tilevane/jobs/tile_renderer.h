#pragma once
// Turns the data of display tiles into what the painter shows, on the UI
// thread, in a per-frame time budget: a pump run once per frame executes
// render jobs (render_job.h) from the queue (render_job_queue.h) until 4 ms
// (camera moving) or 12 ms (camera still) are spent, and long jobs resume
// where they stopped in a later frame. Jobs run in steps (drawing, finishing
// a tile, laying out, measuring, handing over labels); a frame's first step
// always runs, a later one only when the stretch it is expected to run
// before it first looks at the clock (step_costs.h, measured here) ends by
// the frame's line: else it is left for the next frame; a step that looks
// at the clock stops once its next piece would likely end past the line. A
// raster job draws a few style layers at a time straight into the tile's
// images through TileRasterizer (stopping between layers or features); a
// symbols job follows when labels draw at the tile's zoom, waiting at most
// 5 s for missing glyphs (parked meanwhile). Labels of tiles that leave the
// screen fade out as ghost labels.
//
// What depends on the layer (its theme and options, the label and drawing
// subsystems, repaints, tickers, the result cache) comes through RenderHost.
//
//   TileRenderer renderer(host, clock, timers);
//   renderer.enqueueRaster(tile, {.sources = sources, .priority = grid.priorityOf(tile.key())});
//   // once per frame while the render ticker runs:
//   renderer.pump();
//
// UI thread only. Display tiles are referred to by address: the layer removes
// a tile's jobs (removeTile) before it lets the tile go.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/jobs/display_tile.h"
#include "tilevane/jobs/render_job.h"
#include "tilevane/jobs/render_job_queue.h"
#include "tilevane/jobs/step_costs.h"
#include "tilevane/pipeline/tile_result_cache.h"
#include "tilevane/render/tile/display_tile_data.h"
#include "tilevane/style/dem_encoding.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class PatternResolver;

// The layer's side of rendering.
class RenderHost {
 public:
  virtual ~RenderHost() = default;

  // Drawing.
  virtual const Theme& theme() const = 0;
  // The view's device pixel ratio (2 when it reports none).
  virtual double devicePixelRatio() const = 0;
  // The zoom at which a display zoom's style is evaluated.
  virtual double styleZoomOf(std::int64_t displayZoom) const = 0;
  // Index of the first layer drawn into the over image (the layer count when
  // extrusions are drawn flat).
  virtual int overCut() const = 0;
  // Cuts fill and line patterns from the sprites; nullptr without sprites.
  virtual PatternResolver* patternResolver() = 0;
  virtual std::map<std::string, DemEncoding, std::less<>> demEncodings() const = 0;
  // Still for 150 ms since the last camera move.
  virtual bool cameraStill() const = 0;
  virtual bool isActive() const = 0;
  virtual bool isMounted() const = 0;

  // Labels.
  virtual bool anySymbolLayerCovers(double styleZoom) const = 0;
  // Lays out the tile's candidates from where `steps` stands (null at first;
  // the host keeps its progress there), asking `yield` before each feature
  // after the first; none until the layout is complete.
  virtual std::optional<SymbolsPtr> layoutSymbols(const DisplayTileData& data, double styleZoom,
                                                  std::shared_ptr<labels::SymbolLayoutSteps>& steps,
                                                  const std::function<bool()>& yield) = 0;
  // None when every glyph the symbols need is loaded; else their loading.
  virtual std::optional<SharedFuture<bool>> glyphsPending(const SymbolsPtr& symbols, double styleZoom) = 0;
  // Measures and shapes symbols from `start` on, asking `yield` before each
  // one after the first; the index of the first symbol not done.
  virtual std::size_t prewarm(const SymbolsPtr& symbols, std::size_t start, const std::function<bool()>& yield,
                              double styleZoom) = 0;
  virtual std::size_t symbolCount(const SymbolsPtr& symbols) const = 0;
  virtual void mirror(const SymbolsPtr& symbols) = 0;
  virtual LabelIdsPtr assignLabelIds(const TileKey& key, const SymbolsPtr& symbols, const LabelIdsPtr& previous) = 0;
  virtual void releaseLabelIds(const TileKey& key, const LabelIdsPtr& ids) = 0;

  // Heatmap points (none: no heatmap source among the tile's) and extrusion
  // faces of a finished tile, and the bytes they take.
  virtual std::optional<HeatmapList> layoutHeatmap(const DisplayTileData& data, double styleZoom) = 0;
  virtual std::optional<ExtrusionList> layoutExtrusions(const DisplayTileData& data, double styleZoom) = 0;
  virtual std::int64_t overlayBytes(const HeatmapList& heatmap, const ExtrusionList& extrusions) const = 0;

  // The layer's bookkeeping.
  virtual std::shared_ptr<TileResultCache> resultCache() = 0;
  virtual void repaint() = 0;
  virtual void ensureFadeTicker() = 0;
  virtual void releaseRetainedIfReady() = 0;
  // The label candidates changed: forget what was derived from them.
  virtual void labelCandidatesChanged() {}
  virtual void startRenderTicker() = 0;
  virtual void stopRenderTicker() = 0;
  virtual bool renderTickerRunning() const = 0;
};

// What _enqueueRaster is given for one tile.
struct RasterRequest {
  SourceTiles sources;
  RasterTiles rasters;
  RasterTileLists neighbourRasters;
  std::int64_t priority = 0;
  bool provisional = false;
  bool complete = false;
  bool fadeIn = true;
  DescendantSources descendantSources;
  RasterTileLists descendantRasters;
};

// The labels of a tile that left the screen, fading out.
struct GhostLabels {
  LabelIdsPtr ids;
  TileKey key;
  orvanta::Instant since;
  SymbolsPtr symbols;
};

class TileRenderer {
 public:
  static constexpr std::chrono::milliseconds kMovingBudget{4};
  static constexpr std::chrono::milliseconds kStillBudget{12};
  static constexpr std::chrono::seconds kGlyphWait{5};
  using JobPtr = std::shared_ptr<RenderJob>;
  using Queue = RenderJobQueue<DisplayTile*, JobPtr>;
  // A monotonic clock for the per-frame budget; tests step it by hand.
  using Stopwatch = std::function<std::chrono::nanoseconds()>;

  TileRenderer(RenderHost& host, std::shared_ptr<orvanta::Clock> clock, std::shared_ptr<orvanta::TimerService> timers,
               Stopwatch stopwatch = {});
  ~TileRenderer();
  TileRenderer(const TileRenderer&) = delete;
  TileRenderer& operator=(const TileRenderer&) = delete;

  // Queues the tile's real or provisional (substitute) render, replacing its
  // queued jobs; a provisional render is discarded where real content is
  // shown or on its way.
  void enqueueRaster(DisplayTile& tile, RasterRequest request);
  // Queues a symbols job (re-applying a cached result's labels, say).
  void enqueueSymbols(DisplayTile& tile, JobPtr job, bool resumed = false);
  // Runs jobs for one frame; false once the queue is empty.
  bool pump();
  // Whether labels follow a raster job of the tile with these sources.
  bool symbolsFollow(const DisplayTile& tile, const SourceTiles& sources) const;

  // Drops the tile's queued and parked jobs.
  void removeTile(DisplayTile& tile);
  // Drops every queued and parked job.
  void clear();
  void dropParkedJobs();
  void setTileSymbols(DisplayTile& tile, SymbolsPtr symbols, bool provisional);
  // Stores a finished render in the result cache: only complete, real renders
  // that were not themselves restored, recorded at the current pixel ratio.
  void cacheResult(DisplayTile& tile, const RenderJob& job, const SymbolsPtr& symbols);
  void labelCandidatesChanged();

  // A tile with labels leaving the screen: its labels become a ghost.
  void parkGhostLabels(DisplayTile& tile);
  // Forgets the ghosts faded out by `now`, releasing their ids; whether any remain.
  bool expireGhostLabels(orvanta::Instant now);
  const std::vector<GhostLabels>& ghostLabels() const { return ghosts_; }

  const Queue& queue() const { return queue_; }
  const JobPtr* parkedJob(DisplayTile* tile) const;
  std::uint64_t labelEpoch() const { return labelEpoch_; }
  std::uint64_t heatmapVersion() const { return heatmapVersion_; }
  std::uint64_t extrusionVersion() const { return extrusionVersion_; }
  // Time the last pump spent on jobs (benchmarks).
  std::chrono::nanoseconds lastPumpTime() const { return lastPumpTime_; }
  const StepCosts& stepCosts() const { return stepCosts_; }

 private:
  bool rasterize(DisplayTile& tile, RenderJob& job);
  SymbolsOutcome runSymbols(DisplayTile& tile, const JobPtr& job);
  // Whether a step of `kind` starts now (else it is left for the next pump).
  bool beginStep(RenderStep kind);
  // The yield callback of steps: reads the clock, noting how long the step
  // ran before it first looked and how many looks it took; whether the
  // frame's budget is spent or its next piece would likely end past the line.
  bool budgetSpent();
  void endStep(RenderStep kind);
  void parkForGlyphs(DisplayTile& tile, const JobPtr& job, SharedFuture<bool> glyphs);
  void resumeParked(DisplayTile* tile, const JobPtr& job);
  std::chrono::nanoseconds budget() const;
  void finished(DisplayTile& tile);

  RenderHost& host_;
  std::shared_ptr<orvanta::Clock> clock_;
  std::shared_ptr<orvanta::TimerService> timers_;
  Stopwatch stopwatch_;
  Queue queue_;
  std::map<DisplayTile*, JobPtr> parked_;
  std::map<RenderJob*, orvanta::TimerHandle> glyphTimers_;
  std::vector<GhostLabels> ghosts_;
  std::uint64_t labelEpoch_ = 0;
  std::uint64_t heatmapVersion_ = 0;
  std::uint64_t extrusionVersion_ = 0;
  std::chrono::nanoseconds lastPumpTime_{0};
  // The current pump: when it started, its budget, the stopwatch when last
  // read, and the running step's start, its first stretch and its looks at
  // the clock so far.
  std::chrono::nanoseconds pumpStart_{0};
  std::chrono::nanoseconds pumpLimit_{0};
  std::chrono::nanoseconds lastRead_{0};
  std::chrono::nanoseconds stepFrom_{0};
  std::chrono::nanoseconds firstStretch_{0};
  int stretches_ = 0;
  RenderStep stepKind_ = RenderStep::rasterSlices;
  bool stepTaken_ = false;
  bool stepLeft_ = false;
  StepCosts stepCosts_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilevane
