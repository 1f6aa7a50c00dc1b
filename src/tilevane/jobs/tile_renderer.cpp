/*
 * Runs the render jobs of display tiles in slices of frame time. A raster request enters the
 * queue, pump pops jobs and hands them to rasterize or runSymbols, and a finished raster queues a
 * symbols job when labels follow. Both work between beginStep and endStep, which share the pump's
 * clock readings and measured costs, and both keep their progress in the job, so a requeued job
 * goes on where it stopped. A symbols job that lacks glyphs moves to parked_ until the glyphs or a
 * timer bring it back. Jobs carry their tile's generation, and pump disposes those that no longer
 * match it.
 */
#include "tilevane/jobs/tile_renderer.h"

#include <algorithm>

#include "tilevane/core/timeline.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/render/rasterizer/tile_image_buffers.h"
#include "tilevane/render/rasterizer/tile_rasterizer.h"
#include "tilevane/render/rasterizer/tile_transform.h"

namespace tilevane {

namespace {

std::chrono::nanoseconds steadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

DisplayTileData tileDataOf(const DisplayTile& tile, const RenderJob& job,
                           std::map<std::string, DemEncoding, std::less<>> encodings) {
  DisplayTileData data;
  data.key = tile.key();
  data.sources = job.sources;
  data.rasters = job.rasters;
  data.descendantSources = job.descendantSources;
  data.descendantRasters = job.descendantRasters;
  data.neighbourRasters = job.neighbourRasters;
  data.demEncodings = std::move(encodings);
  return data;
}

}  // namespace

TileRenderer::TileRenderer(RenderHost& host, std::shared_ptr<orvanta::Clock> clock,
                           std::shared_ptr<orvanta::TimerService> timers, Stopwatch stopwatch)
    : host_(host),
      clock_(std::move(clock)),
      timers_(std::move(timers)),
      stopwatch_(stopwatch ? std::move(stopwatch) : Stopwatch(&steadyNow)),
      queue_([](JobPtr& job) {
        if (job) job->dispose();
      }) {}

TileRenderer::~TileRenderer() {
  *alive_ = false;
  glyphTimers_.clear();
}

std::chrono::nanoseconds TileRenderer::budget() const {
  return host_.cameraStill() ? std::chrono::nanoseconds(kStillBudget) : std::chrono::nanoseconds(kMovingBudget);
}

bool TileRenderer::symbolsFollow(const DisplayTile& tile, const SourceTiles& sources) const {
  return !sources.empty() && host_.anySymbolLayerCovers(host_.styleZoomOf(tile.key().z()));
}

void TileRenderer::enqueueRaster(DisplayTile& tile, RasterRequest request) {
  auto job = std::make_shared<RenderJob>();
  job->sources = std::move(request.sources);
  job->rasters = std::move(request.rasters);
  job->neighbourRasters = std::move(request.neighbourRasters);
  job->descendantSources = std::move(request.descendantSources);
  job->descendantRasters = std::move(request.descendantRasters);
  job->priority = request.priority;
  job->provisional = request.provisional;
  job->complete = request.complete;
  job->fadeIn = request.fadeIn;
  job->tileGeneration = tile.generation;
  // A cancelled tile gets no work, and returning here leaves its queued and parked jobs as they
  // are.
  if (tile.token()->isCancelled()) {
    job->dispose();
    return;
  }
  // A substitute must not replace real work or real content. The tile's real job may be in three
  // places: queued as raster, queued as symbols, or parked for glyphs.
  if (job->provisional) {
    const JobPtr* raster = queue_.pendingRaster(&tile);
    const JobPtr* symbols = queue_.pendingSymbols(&tile);
    const JobPtr* parked = parkedJob(&tile);
    const bool realQueued = (raster && !(*raster)->provisional) || (symbols && !(*symbols)->provisional) ||
                            (parked && !(*parked)->provisional);
    // Labels alone count as real content too, for a tile that has no image but does have labels
    // that are not provisional.
    const bool realShown =
        !tile.imageProvisional() && (tile.hasImage() || (tile.hasLabels() && !tile.symbolsProvisional()));
    if (realQueued || realShown) {
      job->dispose();
      return;
    }
  }
  const SourceTiles& sources = job->sources;
  const bool follow = symbolsFollow(tile, sources);
  queue_.enqueueRaster(&tile, job->priority, job);
  // The queue does not hold parked jobs, so the older one is dropped here; left in place, it could
  // resume after the new raster and put its older labels back. The map entry goes last because its
  // job's address is the key of the timer.
  if (auto it = parked_.find(&tile); it != parked_.end()) {
    it->second->dispose();
    glyphTimers_.erase(it->second.get());
    parked_.erase(it);
  }
  tile.setSymbolsPending(follow);
  labelCandidatesChanged();
  if (host_.isActive() && !host_.renderTickerRunning()) host_.startRenderTicker();
}

void TileRenderer::enqueueSymbols(DisplayTile& tile, JobPtr job, bool resumed) {
  // The priority is read before the job is moved into the call: argument
  // order is unspecified.
  const std::int64_t priority = job->priority;
  queue_.enqueueSymbols(&tile, priority, std::move(job), resumed);
}

bool TileRenderer::pump() {
  // While inactive, the jobs stay queued and nothing is disposed; the return value still tells
  // whether work is waiting.
  if (!host_.isActive()) {
    host_.stopRenderTicker();
    lastPumpTime_ = std::chrono::nanoseconds(0);
    return !queue_.isEmpty();
  }
  const TimelineSection section("VT render pump");
  pumpStart_ = lastRead_ = stopwatch_();
  pumpLimit_ = budget();
  stepTaken_ = stepLeft_ = false;
  while (!queue_.isEmpty()) {
    // lastRead_ is the reading taken at the end of the last step, so this test costs no clock
    // call. With a limit of 4 ms, a step that ended at 4.5 ms stops the loop before another job is
    // popped.
    if (stepTaken_ && lastRead_ - pumpStart_ >= pumpLimit_) break;
    auto popped = queue_.pop();
    DisplayTile& tile = *popped->tile;
    JobPtr job = std::move(popped->job);
    // Dropping a stale job takes no step, so the frame's exemption for its first step is still
    // there for a job that does real work.
    if (tile.token()->isCancelled() || job->tileGeneration != tile.generation) {
      job->dispose();
      continue;
    }
    if (popped->phase == RenderPhase::raster) {
      if (rasterize(tile, *job)) {
        job->dispose();
      } else {
        // The same job goes back, with its images and layer position, marked as resumed.
        queue_.enqueueRaster(&tile, job->priority, job, true);
      }
    } else {
      switch (runSymbols(tile, job)) {
        // parked_ now owns the job, so it is neither requeued nor disposed here.
        case SymbolsOutcome::parked:
          break;
        case SymbolsOutcome::outOfTick:
          queue_.enqueueSymbols(&tile, job->priority, job, true);
          break;
        case SymbolsOutcome::done:
          job->dispose();
          break;
      }
    }
    // A refused step does not move lastRead_, so the test at the top could pass again, and the
    // requeued job would be popped and refused without end. An example is a step expected to take
    // 2 ms that is refused at 3 of 4 ms.
    if (stepLeft_) break;
  }
  lastPumpTime_ = stopwatch_() - pumpStart_;
  if (queue_.isEmpty()) host_.stopRenderTicker();
  return !queue_.isEmpty();
}

bool TileRenderer::beginStep(RenderStep kind) {
  const auto elapsed = lastRead_ - pumpStart_;
  // With 3 of 4 ms gone, a step expected to take 1 ms starts, as 4 is not over the limit, while
  // one expected to take 1.5 ms is left. stepLeft_ tells pump to end the frame.
  if (stepTaken_ && (elapsed >= pumpLimit_ || elapsed + stepCosts_.expected(kind) > pumpLimit_)) {
    stepLeft_ = true;
    return false;
  }
  stepKind_ = kind;
  // The step is timed from the last reading, so the work done between two steps is charged to the
  // later one.
  stepFrom_ = lastRead_;
  firstStretch_ = std::chrono::nanoseconds(0);
  stretches_ = 0;
  return true;
}

bool TileRenderer::budgetSpent() {
  lastRead_ = stopwatch_();
  // Only the first look sets this. endStep records it apart from the average, since beginStep has
  // to judge the time before a step can first stop.
  if (stretches_ == 0) firstStretch_ = lastRead_ - stepFrom_;
  ++stretches_;
  // The step's own pieces so far tell before the estimate has seen its kind.
  const auto piece = std::max(stepCosts_.expectedPiece(stepKind_), (lastRead_ - stepFrom_) / stretches_);
  return lastRead_ - pumpStart_ + piece >= pumpLimit_;
}

void TileRenderer::endStep(RenderStep kind) {
  // Called for its clock reading, not its answer. It also makes stretches_ at least 1, so the
  // division below holds for a step that never looked at the clock; the first stretch of such a
  // step is its whole length.
  budgetSpent();
  stepCosts_.record(kind, firstStretch_, (lastRead_ - stepFrom_) / stretches_);
  stepTaken_ = true;
}

// Returns true once the tile has its images, and false when the job must be queued again. The
// layer, feature and piece positions in the job say where the next call goes on.
bool TileRenderer::rasterize(DisplayTile& tile, RenderJob& job) {
  const TimelineSection section("VT rasterize");
  const double ratio = host_.devicePixelRatio();
  // Images begun at another pixel ratio have the wrong pixel size, so drawing restarts from the
  // first layer. An unset ratio differs from every number and takes this path as well.
  if (job.recordingRatio != ratio) {
    job.underImage = QImage();
    job.overImage = QImage();
    job.underDrawn = job.overDrawn = false;
    job.nextLayer = 0;
    job.nextFeature = 0;
    job.nextPiece = 0;
    job.recordingRatio = ratio;
  }
  const Theme& theme = host_.theme();
  const int layerCount = static_cast<int>(theme.layers().size());
  // A job whose layers are all drawn only has its finishing step left (it
  // was left for this frame).
  const bool drawing = job.nextLayer < layerCount;
  const int cut = std::clamp(host_.overCut(), 0, layerCount);
  const int side = tilePixelSize(ratio);
  const bool newImage = (job.nextLayer < cut ? job.underImage : job.overImage).isNull();
  RenderStep kind = RenderStep::rasterFinish;
  if (drawing) {
    // A slice that needs a new image, with no kept buffer of that size, is measured as its own
    // kind, so that its cost does not blur the estimate for ordinary slices.
    kind = newImage && !TileImageBuffers::hasKept(side, side) ? RenderStep::rasterSlicesOnNewBuffer
                                                              : RenderStep::rasterSlices;
  }
  if (!beginStep(kind)) return false;
  const double styleZoom = host_.styleZoomOf(tile.key().z());
  const DisplayTileData data = tileDataOf(tile, job, host_.demEncodings());
  if (drawing) {
    const auto yield = [this] { return budgetSpent(); };
    for (;;) {
      // Below the over-cut slices end at it and draw into the image; from it on
      // they draw into the over image (with extrusions flat the cut is the end).
      const bool under = job.nextLayer < cut;
      const int end = under ? cut : layerCount;
      QImage& target = under ? job.underImage : job.overImage;
      // Each image is made when its first slice is drawn, so a job that never reaches one side of
      // the cut makes no image for it.
      if (target.isNull()) target = TileRasterizer::blankImage(ratio);
      DrawnSlice slice;
      {
        RasterCanvas canvas(target);
        slice = TileRasterizer::drawSlice(canvas, data, end, true, job.nextLayer, job.nextFeature, job.nextPiece,
                                          yield, host_.patternResolver(), ratio, styleZoom, theme);
      }
      // Remembered across frames: an image into which nothing was drawn is handed to the tile as a
      // null image below.
      if (slice.drew) (under ? job.underDrawn : job.overDrawn) = true;
      job.nextFeature = slice.nextFeature;
      job.nextPiece = slice.nextPiece;
      job.nextLayer = std::max(slice.nextLayer, job.nextLayer);
      if (job.nextLayer >= layerCount) break;
      // A job still below the cut stopped early and is left at once; one that has reached the cut
      // asks the clock before going on. With 10 layers and a cut of 7, stopping at layer 4 returns
      // here, while reaching 7 goes on with layers 7 to 9 in the over image if time allows.
      if (job.nextLayer < cut || yield()) {
        endStep(kind);
        return false;
      }
    }
    endStep(kind);
    // If finishing is refused, the job returns with nextLayer at the layer count, so the next call
    // skips drawing and begins with this step.
    if (!beginStep(RenderStep::rasterFinish)) return false;
  }
  const TimelineSection finishing("VT raster finish");
  const bool follow = symbolsFollow(tile, job.sources);
  QImage image = job.underDrawn ? std::move(job.underImage) : QImage();
  QImage overImage = job.overDrawn ? std::move(job.overImage) : QImage();
  job.underImage = QImage();
  job.overImage = QImage();
  tile.setImage(job.fadeIn, std::move(image), std::move(overImage), job.provisional, follow);
  tile.heatmap = host_.layoutHeatmap(data, styleZoom);
  tile.extrusions = host_.layoutExtrusions(data, styleZoom);
  ++extrusionVersion_;
  // The symbols job takes over the generation, so it is dropped if the tile changes meanwhile. The
  // result is not cached yet: runSymbols does that once the labels are there, so that the entry
  // holds both.
  if (follow) {
    auto symbols = std::make_shared<RenderJob>();
    symbols->sources = job.sources;
    symbols->complete = job.complete;
    symbols->fadeIn = job.fadeIn;
    symbols->tileGeneration = job.tileGeneration;
    symbols->priority = job.priority;
    symbols->provisional = job.provisional;
    symbols->recordingRatio = job.recordingRatio;
    queue_.enqueueSymbols(&tile, symbols->priority, symbols);
  } else {
    // Null symbols replace whatever labels the tile still had from an earlier render.
    setTileSymbols(tile, nullptr, job.provisional);
    cacheResult(tile, job, nullptr);
  }
  finished(tile);
  endStep(RenderStep::rasterFinish);
  return true;
}

void TileRenderer::finished(DisplayTile&) {
  labelCandidatesChanged();
  host_.repaint();
  host_.ensureFadeTicker();
  host_.releaseRetainedIfReady();
}

// Goes through layout, glyphs, measuring and handing over. Each of the first three leaves its mark
// in the job, so a resumed job skips what is done.
SymbolsOutcome TileRenderer::runSymbols(DisplayTile& tile, const JobPtr& job) {
  const TimelineSection section("VT symbols");
  const double styleZoom = host_.styleZoomOf(tile.key().z());
  const auto spent = [this] { return budgetSpent(); };
  if (!job->symbols) {
    if (!beginStep(RenderStep::symbolsLayout)) return SymbolsOutcome::outOfTick;
    const TimelineSection laying("VT symbols layout");
    DisplayTileData data;
    data.key = tile.key();
    data.sources = job->sources;
    // A tile with many labels is laid out over several ticks.
    auto laid = host_.layoutSymbols(data, styleZoom, job->layoutSteps, spent);
    // Ended before the result is looked at, so that a partial layout is measured too.
    endStep(RenderStep::symbolsLayout);
    if (!laid) return SymbolsOutcome::outOfTick;
    job->symbols = std::move(*laid);
    job->layoutSteps.reset();
  }
  const SymbolsPtr symbols = *job->symbols;
  if (!job->glyphsReady) {
    // Asked only until glyphsReady is set. resumeParked also sets it after a timeout, so a job
    // does not park a second time for glyphs that never came.
    if (auto pending = host_.glyphsPending(symbols, styleZoom)) {
      parkForGlyphs(tile, job, std::move(*pending));
      return SymbolsOutcome::parked;
    }
    job->glyphsReady = true;
  }
  if (job->prewarmIndex < host_.symbolCount(symbols)) {
    if (!beginStep(RenderStep::symbolsPrewarm)) return SymbolsOutcome::outOfTick;
    {
      const TimelineSection prewarming("VT symbols prewarm");
      job->prewarmIndex = host_.prewarm(symbols, job->prewarmIndex, spent, styleZoom);
    }
    endStep(RenderStep::symbolsPrewarm);
    // With 300 symbols and an index of 120, the job is requeued and later goes on at symbol 120.
    if (job->prewarmIndex < host_.symbolCount(symbols)) return SymbolsOutcome::outOfTick;
  }
  if (!beginStep(RenderStep::symbolsFinish)) return SymbolsOutcome::outOfTick;
  const TimelineSection finishing("VT symbols finish");
  setTileSymbols(tile, symbols, job->provisional);
  cacheResult(tile, *job, symbols);
  host_.mirror(symbols);
  finished(tile);
  endStep(RenderStep::symbolsFinish);
  return SymbolsOutcome::done;
}

void TileRenderer::parkForGlyphs(DisplayTile& tile, const JobPtr& job, SharedFuture<bool> glyphs) {
  if (auto it = parked_.find(&tile); it != parked_.end()) {
    it->second->dispose();
    glyphTimers_.erase(it->second.get());
  }
  parked_[&tile] = job;
  // Shared by both callbacks below, so that the glyph callback can tell whether the timer came
  // first.
  auto timedOut = std::make_shared<bool>(false);
  // The future may outlive the renderer; the weak pointer expires with alive_, and the callback
  // then returns before it touches any member.
  std::weak_ptr<bool> alive = alive_;
  DisplayTile* key = &tile;
  glyphs.onReady([this, alive, timedOut, key, job] {
    if (alive.expired()) return;
    // The job has already gone on without these glyphs, so their late arrival only asks for a
    // repaint.
    if (*timedOut) {
      if (host_.isMounted()) host_.repaint();
      return;
    }
    resumeParked(key, job);
  });
  glyphTimers_[job.get()] = timers_->singleShot(kGlyphWait, [this, timedOut, key, job] {
    *timedOut = true;
    resumeParked(key, job);
  });
}

void TileRenderer::resumeParked(DisplayTile* tile, const JobPtr& job) {
  auto it = parked_.find(tile);
  // The tile pointer may be used only after this check: removeTile erases the entry before the
  // tile goes, so a stale pointer is not found. Comparing the job guards against a newer one
  // parked for the same tile.
  if (it == parked_.end() || it->second != job) return;
  parked_.erase(it);
  // Timer services copy a callback before they run it, so the handle may go
  // from inside its own callback.
  glyphTimers_.erase(job.get());
  // A raster or symbols job queued since then will bring its own labels, so the parked one gives
  // way to it.
  const bool current = host_.isMounted() && !tile->token()->isCancelled() && job->tileGeneration == tile->generation &&
                       !queue_.pendingRaster(tile) && !queue_.pendingSymbols(tile);
  if (!current) {
    job->dispose();
    return;
  }
  job->glyphsReady = true;
  queue_.enqueueSymbols(tile, job->priority, job, true);
  if (host_.isActive() && !host_.renderTickerRunning()) host_.startRenderTicker();
}

const TileRenderer::JobPtr* TileRenderer::parkedJob(DisplayTile* tile) const {
  auto it = parked_.find(tile);
  return it == parked_.end() ? nullptr : &it->second;
}

void TileRenderer::dropParkedJobs() {
  // The map is emptied before any job is disposed, so the loop runs over a local copy that no
  // other method can change.
  auto parked = std::move(parked_);
  parked_.clear();
  glyphTimers_.clear();
  for (auto& [tile, job] : parked) job->dispose();
}

void TileRenderer::removeTile(DisplayTile& tile) {
  queue_.remove(&tile);
  if (auto it = parked_.find(&tile); it != parked_.end()) {
    // Held here because the job's address is still needed as the timer key after the map entry is
    // gone.
    JobPtr job = std::move(it->second);
    parked_.erase(it);
    glyphTimers_.erase(job.get());
    job->dispose();
  }
}

void TileRenderer::clear() {
  queue_.clear();
  dropParkedJobs();
}

void TileRenderer::setTileSymbols(DisplayTile& tile, SymbolsPtr symbols, bool provisional) {
  // The ids come first: they are derived from the tile's previous ids, which setSymbols replaces,
  // and from the symbols, which are moved away below.
  LabelIdsPtr ids = host_.assignLabelIds(tile.key(), symbols, tile.labelIds());
  tile.setSymbols(std::move(symbols), std::move(ids), provisional);
}

void TileRenderer::cacheResult(DisplayTile& tile, const RenderJob& job, const SymbolsPtr& symbols) {
  if (!job.complete || job.provisional || job.fromCache) return;
  // The ratio can change between the raster and the symbols job. An image drawn at 1 is not stored
  // once the screen is at 2.
  if (job.recordingRatio && *job.recordingRatio != host_.devicePixelRatio()) return;
  auto cache = host_.resultCache();
  if (!cache) return;
  TileResult result;
  // The images and overlays are read back from the tile, so this must run after rasterize has set
  // them.
  result.image = tile.image();
  result.overImage = tile.overImage();
  result.symbols = symbols;
  result.heatmap = tile.heatmap.value_or(HeatmapList{});
  result.extrusions = tile.extrusions.value_or(ExtrusionList{});
  result.inputSet = tile.inputSet.value_or(std::set<std::string>{});
  result.overlayBytes = host_.overlayBytes(result.heatmap, result.extrusions);
  cache->put(tile.key(), std::move(result));
}

void TileRenderer::labelCandidatesChanged() {
  host_.labelCandidatesChanged();
  ++labelEpoch_;
  ++heatmapVersion_;
  ++extrusionVersion_;
}

void TileRenderer::parkGhostLabels(DisplayTile& tile) {
  if (!tile.hasLabels()) return;
  // The ghost takes its ids, key and symbols before clearLabels, so it can fade without the tile.
  // Its start comes from clock_, the time that expireGhostLabels is compared with, and not from
  // the stopwatch.
  ghosts_.push_back({tile.labelIds(), tile.key(), clock_->now(), tile.symbols()});
  tile.clearLabels();
  host_.ensureFadeTicker();
}

bool TileRenderer::expireGhostLabels(orvanta::Instant now) {
  std::vector<GhostLabels> kept;
  std::vector<GhostLabels> expired;
  for (auto& ghost : ghosts_) {
    (fadeProgressOf(ghost.since, now) >= 1 ? expired : kept).push_back(std::move(ghost));
  }
  ghosts_ = std::move(kept);
  // Ids are released only after ghosts_ has been replaced, so the host already sees the shortened
  // list.
  for (const auto& ghost : expired) host_.releaseLabelIds(ghost.key, ghost.ids);
  return !ghosts_.empty();
}

}  // namespace tilevane
