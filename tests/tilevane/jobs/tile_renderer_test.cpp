// Render jobs on a scripted host and a hand-stepped stopwatch: the queue's
// order, provisional renders, time slicing (a long job over several frames
// draws what one run draws), steps left for the next frame when they would
// cross its line, labels following images, parking for glyphs and ghost
// labels.
#include "tilevane/jobs/tile_renderer.h"

#include <gtest/gtest.h>

#include <map>

#include "core/time/virtual_time.h"
#include "tilevane/core/timeline.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/render/rasterizer/rasterizer_test_support.h"

namespace tilevane {
namespace {

using namespace std::chrono_literals;
using testing::square;
using testing::themeOf;
using testing::tileOf;

// Symbols are opaque here: a handle whose count the host keeps.
SymbolsPtr fakeSymbols(std::size_t count) {
  // The returned pointer shares ownership of the count but has the symbols' type. It must not be
  // dereferenced as that type; symbolCount casts it back to read the number.
  auto owner = std::make_shared<std::size_t>(count);
  return SymbolsPtr(owner, reinterpret_cast<const SymbolInstances*>(owner.get()));
}

// Plays the layer around the renderer. Public fields script its answers and the time its steps
// take, and counters record what the renderer asked for, so a test can steer a frame and check it
// without real labels or glyphs.
class FakeHost final : public RenderHost {
 public:
  // Must be set before the renderer asks for the theme, because theme() dereferences it.
  std::shared_ptr<const Theme> themeValue;
  double ratio = 1;
  bool still = false;
  bool active = true;
  bool mounted = true;
  bool symbolLayers = false;
  std::size_t symbolsPerTile = 3;
  std::optional<SharedPromise<bool>> glyphs;  // set: glyphs are loading
  std::size_t prewarmStep = 1000;             // symbols measured per call at most
  // Time the steps spend on the stopwatch (set: it moves by these).
  std::shared_ptr<std::chrono::nanoseconds> stopwatch;
  // Charged in turn by layoutHeatmap, layoutSymbols, mirror and, once per symbol, prewarm.
  std::chrono::nanoseconds finishCost{0}, layoutCost{0}, mirrorCost{0}, symbolCost{0};
  void spend(std::chrono::nanoseconds cost) const {
    if (stopwatch) *stopwatch += cost;
  }
  // Left null, there is no result cache.
  std::shared_ptr<TileResultCache> cache;
  int repaints = 0, fadeTickers = 0, releases = 0, mirrors = 0, candidateChanges = 0;
  bool ticker = false;
  int tickerStarts = 0;
  // The tile and the number of ids it gave back, one entry per release.
  std::vector<std::pair<TileKey, std::size_t>> released;

  const Theme& theme() const override { return *themeValue; }
  double devicePixelRatio() const override { return ratio; }
  // One below the tile's zoom but not under 0: tile zoom 4 gives 3, and 0 stays 0.
  double styleZoomOf(std::int64_t z) const override { return std::max<double>(0, static_cast<double>(z) - 1); }
  int overCut() const override { return static_cast<int>(themeValue->layers().size()); }
  PatternResolver* patternResolver() override { return nullptr; }
  std::map<std::string, DemEncoding, std::less<>> demEncodings() const override { return {}; }
  bool cameraStill() const override { return still; }
  bool isActive() const override { return active; }
  bool isMounted() const override { return mounted; }
  bool anySymbolLayerCovers(double) const override { return symbolLayers; }
  // Each layout takes this many calls; the steps handed back count them.
  std::size_t layoutCallsPerTile = 1;
  int layoutCalls = 0;
  std::optional<SymbolsPtr> layoutSymbols(const DisplayTileData&, double,
                                          std::shared_ptr<labels::SymbolLayoutSteps>& steps,
                                          const std::function<bool()>&) override {
    // Imitates a layout that has to be resumed. The first call creates the steps object, and each
    // call counts up its feature field. With layoutCallsPerTile at 3, two calls return nullopt and
    // the third returns the symbols; if the caller did not hand the same steps back, the layout
    // would not end.
    ++layoutCalls;
    spend(layoutCost);
    if (!steps) steps = std::make_shared<labels::SymbolLayoutSteps>();
    if (++steps->feature < layoutCallsPerTile) return std::nullopt;
    return fakeSymbols(symbolsPerTile);
  }
  std::optional<SharedFuture<bool>> glyphsPending(const SymbolsPtr&, double) override {
    if (!glyphs) return std::nullopt;
    return glyphs->future();
  }
  std::size_t prewarm(const SymbolsPtr& symbols, std::size_t start, const std::function<bool()>& yield,
                      double) override {
    // Measures from start and returns the index at which the next call has to go on. The yield is
    // not asked before the first symbol, so a call that has symbols left advances by at least one
    // and a job cannot stall.
    std::size_t i = start;
    const std::size_t end = symbolCount(symbols);
    while (i < end && i < start + prewarmStep) {
      if (i > start && yield()) break;
      spend(symbolCost);
      ++i;
    }
    return i;
  }
  std::size_t symbolCount(const SymbolsPtr& symbols) const override {
    // Undoes the cast made in fakeSymbols; a null handle counts as no symbols.
    return symbols ? *reinterpret_cast<const std::size_t*>(symbols.get()) : 0;
  }
  void mirror(const SymbolsPtr&) override {
    ++mirrors;
    spend(mirrorCost);
  }
  LabelIdsPtr assignLabelIds(const TileKey&, const SymbolsPtr& symbols, const LabelIdsPtr&) override {
    auto ids = std::make_shared<LabelIds>();
    // Ids run from 1 in each tile, so they are not unique across tiles. The tests look at how many
    // there are, not at which.
    for (std::size_t i = 0; i < symbolCount(symbols); ++i) ids->push_back(static_cast<std::int32_t>(i + 1));
    return ids;
  }
  void releaseLabelIds(const TileKey& key, const LabelIdsPtr& ids) override { released.emplace_back(key, ids->size()); }
  std::optional<HeatmapList> layoutHeatmap(const DisplayTileData&, double) override {
    // The heatmap is laid out while a tile is being finished, so a cost spent here is measured as
    // part of that step.
    spend(finishCost);
    return HeatmapList{};
  }
  std::optional<ExtrusionList> layoutExtrusions(const DisplayTileData&, double) override { return ExtrusionList{}; }
  std::int64_t overlayBytes(const HeatmapList&, const ExtrusionList&) const override { return 0; }
  std::shared_ptr<TileResultCache> resultCache() override { return cache; }
  void repaint() override { ++repaints; }
  void ensureFadeTicker() override { ++fadeTickers; }
  void releaseRetainedIfReady() override { ++releases; }
  void labelCandidatesChanged() override { ++candidateChanges; }
  void startRenderTicker() override {
    // The ticker is just a flag: no frames come by themselves, and the tests call pump by hand.
    ticker = true;
    ++tickerStarts;
  }
  void stopRenderTicker() override { ticker = false; }
  bool renderTickerRunning() const override { return ticker; }
};

// A stopwatch that moves `step` each time it is read.
struct SteppingStopwatch {
  // Shared with the host, whose spend moves this same time forward, so scripted costs show up when
  // the renderer reads the clock.
  std::shared_ptr<std::chrono::nanoseconds> now = std::make_shared<std::chrono::nanoseconds>(0);
  std::chrono::nanoseconds step{0};
  TileRenderer::Stopwatch function() {
    // Captures this to see later changes of step, so the stopwatch must stay where it is while the
    // renderer uses it.
    return [now = now, this] {
      *now += step;
      return *now;
    };
  }
};

// One fill layer per colour, each a square a little inside the last.
std::shared_ptr<const Theme> layeredTheme(int layers) {
  std::string json = "[";
  for (int i = 0; i < layers; ++i) {
    if (i) json += ",";
    // The filter picks the feature whose k equals the layer's index, so theme and tile must be
    // built with the same number of layers. The colour changes with the index: layer 39 gets 39 ·
    // 6 = 234 and 255 - 195 = 60.
    json += R"({"id": "f)" + std::to_string(i) + R"(", "type": "fill", "source": "s", "source-layer": "l",
                 "filter": ["==", "k", )" + std::to_string(i) + R"(],
                 "paint": {"fill-color": "rgb()" + std::to_string(i * 6 % 256) + "," + std::to_string(255 - i * 5) +
            ",90)\"}}";
  }
  return themeOf(json + "]");
}

PreparedTilePtr layeredTile(int layers) {
  std::vector<PreparedFeature> features;
  for (int i = 0; i < layers; ++i) {
    // Each square is 2 units further in, so layer 39 spans 78 to 178. A rim of every layer stays
    // visible, and a layer that was lost or drawn out of order would change the image.
    const float inset = static_cast<float>(i) * 2;
    features.push_back(square(inset, inset, 256 - inset, 256 - inset, {{"k", i}}));
  }
  return tileOf(TileKey(4, 3, 5), std::move(features));
}

// Wires a renderer to the fake host, virtual time and stopwatch. Host and stopwatch are declared
// before the renderer that refers to them, so they are destroyed after it.
struct Harness {
  std::shared_ptr<orvanta::VirtualTime> time = std::make_shared<orvanta::VirtualTime>();
  FakeHost host;
  SteppingStopwatch stopwatch;
  std::unique_ptr<TileRenderer> renderer;
  std::vector<std::unique_ptr<DisplayTile>> tiles;

  explicit Harness(int layers = 2) {
    host.themeValue = layeredTheme(layers);
    renderer = std::make_unique<TileRenderer>(host, time, time, stopwatch.function());
    // Joins the two clocks; without it the host's costs would take no time.
    host.stopwatch = stopwatch.now;
  }
  DisplayTile& tile(TileKey key = TileKey(4, 3, 5)) {
    // Held by pointer so that a tile keeps its address when the list grows: callers keep
    // references, and the queue finds jobs by tile address.
    tiles.push_back(std::make_unique<DisplayTile>(key, time, time));
    return *tiles.back();
  }
  // A request is either provisional or complete here, not both. The layer count has to match the
  // one given to the harness.
  RasterRequest request(std::int64_t priority = 0, bool provisional = false, int layers = 2) {
    RasterRequest r;
    r.sources["s"] = layeredTile(layers);
    r.priority = priority;
    r.provisional = provisional;
    r.complete = !provisional;
    return r;
  }
  // Counts the last pump too, the one that reports nothing left, so a single frame gives 1. With
  // an inactive host pump keeps returning true and this would not end.
  int pumpUntilIdle() {
    int frames = 0;
    while (renderer->pump()) ++frames;
    return frames + 1;
  }
};

TEST(RenderJobQueue, RasterJobsFirstThenLowestPriorityThenResumedThenFirstQueued) {
  std::vector<int> dropped;
  // The callback receives jobs that are replaced or cleared. Jobs handed out by pop do not pass
  // through it, which is why 10 to 40 are missing from the list at the end.
  RenderJobQueue<int, int> queue([&](int& job) { dropped.push_back(job); });
  queue.enqueueSymbols(1, 0, 10);
  queue.enqueueRaster(2, 8, 20);
  queue.enqueueRaster(3, 4, 30);
  queue.enqueueRaster(4, 4, 40, true);
  auto first = queue.pop();
  EXPECT_EQ(first->job, 40) << "a resumed job wins a tie";
  EXPECT_EQ(first->phase, RenderPhase::raster);
  EXPECT_EQ(queue.pop()->job, 30);
  EXPECT_EQ(queue.pop()->job, 20) << "raster before symbols, whatever the priority";
  EXPECT_EQ(queue.pop()->job, 10);
  EXPECT_FALSE(queue.pop());

  queue.enqueueSymbols(5, 0, 50);
  // A second symbols job for the same tile replaces the first, so 50 is dropped here and 51 by the
  // raster job below.
  queue.enqueueSymbols(5, 0, 51);
  queue.enqueueRaster(5, 0, 52);
  EXPECT_EQ(dropped, (std::vector<int>{50, 51})) << "a raster job replaces both of the tile's jobs";
  EXPECT_EQ(*queue.pendingRaster(5), 52);
  EXPECT_EQ(queue.pendingSymbols(5), nullptr);
  queue.enqueueSymbols(6, 1, 60);
  queue.clear();
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(dropped, (std::vector<int>{50, 51, 52, 60}));
}

TEST(TileRenderer, AJobOfFortyLayersOverSeveralFramesDrawsWhatOneRunDraws) {
  // This stopwatch stands still, so the budget is not used up and one frame draws all layers. That
  // image is the reference for the sliced run.
  Harness once(40);
  DisplayTile& whole = once.tile();
  once.renderer->enqueueRaster(whole, once.request(0, false, 40));
  EXPECT_EQ(once.pumpUntilIdle(), 1);

  Harness sliced(40);
  // Each reading costs 1 ms, so a budget of 4 ms covers a few of the 40 layers.
  sliced.stopwatch.step = 1ms;
  DisplayTile& tile = sliced.tile();
  sliced.renderer->enqueueRaster(tile, sliced.request(0, false, 40));
  EXPECT_GT(sliced.pumpUntilIdle(), 3) << "4 ms a frame while the camera moves";
  ASSERT_FALSE(tile.image().isNull());
  EXPECT_EQ(tile.image(), whole.image());
  EXPECT_EQ(tile.state(), TileState::ready);
  EXPECT_FALSE(sliced.host.ticker) << "the ticker stops with the queue";

  Harness restarted(40);
  restarted.stopwatch.step = 1ms;
  DisplayTile& again = restarted.tile();
  restarted.renderer->enqueueRaster(again, restarted.request(0, false, 40));
  restarted.renderer->pump();
  // Changed after the first frame, with part of the layers recorded at ratio 1. Those cannot be
  // used any more, and the finished image is 256 · 2 = 512 pixels wide.
  restarted.host.ratio = 2;
  restarted.pumpUntilIdle();
  EXPECT_EQ(again.image().width(), 512) << "a new pixel ratio restarts the recording";
}

TEST(TileRenderer, AFrameStopsOnceItsBudgetIsSpent) {
  Harness h;
  h.stopwatch.step = 1ms;  // each look at the clock
  // The tiles share a key but are separate objects, and jobs belong to the object, so eight jobs
  // are queued.
  for (int i = 0; i < 8; ++i) h.renderer->enqueueRaster(h.tile(), h.request(i));
  EXPECT_TRUE(h.host.ticker);
  h.renderer->pump();
  const std::size_t moving = 8 - h.renderer->queue().size();
  EXPECT_GE(moving, 1u);
  EXPECT_LT(moving, 8u) << "4 ms while the camera moves";
  h.host.still = true;
  h.renderer->pump();
  // Jobs finished in the second frame alone, compared with those of the first.
  EXPECT_GT(8 - h.renderer->queue().size() - moving, moving) << "12 ms while the camera is still";
}

// Each kind of step that runs without looking at the clock, 3 ms long: the
// frame never starts one that would carry it past its 4 ms, yet every tile
// gets its image and labels.
TEST(TileRenderer, AStepExpectedToCrossTheLineIsLeftForTheNextFrame) {
  struct Case {
    const char* name;
    // A pointer to the cost field, so that one loop body can make a different step expensive in
    // each case.
    std::chrono::nanoseconds FakeHost::*cost;
  };
  const Case cases[] = {
      {"finishing a tile", &FakeHost::finishCost},
      {"a label layout", &FakeHost::layoutCost},
      {"handing labels over", &FakeHost::mirrorCost},
  };
  for (const Case& c : cases) {
    Harness h;
    h.host.symbolLayers = true;
    h.host.*c.cost = 3ms;
    std::vector<DisplayTile*> tiles;
    for (int i = 0; i < 4; ++i) {
      tiles.push_back(&h.tile());
      h.renderer->enqueueRaster(*tiles.back(), h.request(i));
    }
    int frames = 0;
    // The cap of 100 frames turns a job that makes no progress into a failure instead of a hang.
    for (bool more = true; more && frames < 100;) {
      more = h.renderer->pump();
      ++frames;
      // The first one is not known before it has run.
      if (frames > 1) {
        EXPECT_LE(h.renderer->lastPumpTime(), 4ms) << c.name << ", frame " << frames;
      }
    }
    // Two steps of 3 ms make 6 ms, more than the 4 ms line, so four tiles need at least four
    // frames.
    EXPECT_GE(frames, 4) << c.name << ": one such step a frame";
    for (DisplayTile* tile : tiles) {
      EXPECT_TRUE(tile->hasImage()) << c.name;
      EXPECT_TRUE(tile->hasLabels()) << c.name;
    }
  }
}

TEST(TileRenderer, AStepThatLooksAtTheClockStopsBeforeAPieceThatWouldCrossTheLine) {
  Harness h;
  h.host.symbolLayers = true;
  h.host.symbolsPerTile = 9;
  h.host.symbolCost = 1500us;
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  int frames = 0;
  for (bool more = true; more && frames < 100;) {
    more = h.renderer->pump();
    ++frames;
    // This limit holds from the first frame on, because the step can stop between symbols: two
    // take 3 ms and the third is put off.
    EXPECT_LE(h.renderer->lastPumpTime(), 4ms) << "frame " << frames << ": a third symbol would end at 4.5 ms";
  }
  // Nine symbols in portions of 2, 2, 2, 2 and 1.
  EXPECT_EQ(frames, 5) << "two symbols a frame";
  EXPECT_TRUE(tile.hasLabels());
}

TEST(TileRenderer, AFramesFirstStepAlwaysRunsAndEstimatesFollowTheSteps) {
  Harness h;
  h.host.finishCost = 10ms;  // more than a moving frame's whole budget
  std::vector<DisplayTile*> tiles;
  for (int i = 0; i < 3; ++i) {
    tiles.push_back(&h.tile());
    h.renderer->enqueueRaster(*tiles.back(), h.request(i));
  }
  // The first frame has no estimate for finishing, so it runs the step and learns its 10 ms.
  h.renderer->pump();
  EXPECT_TRUE(tiles[0]->hasImage()) << "not known yet: it ran";
  EXPECT_EQ(h.renderer->stepCosts().expected(RenderStep::rasterFinish), 10ms);
  // Drawing the second tile is now the frame's first step; finishing it is expected to take 10 ms
  // and has to wait.
  h.renderer->pump();
  EXPECT_FALSE(tiles[1]->hasImage()) << "drawn, then its finishing was left";
  // The same finishing step opens this frame. If an expensive step could not run even in first
  // place, it would be put off for good.
  h.renderer->pump();
  EXPECT_TRUE(tiles[1]->hasImage()) << "the frame's first step, though expected to cross";

  // Cheaper steps bring the estimate down until finishing fits after drawing again.
  h.host.finishCost = 1ms;
  int frames = 0;
  // Nine more jobs join the third tile's, which is still queued, to give the estimate enough cheap
  // samples.
  for (int i = 3; i < 12; ++i) h.renderer->enqueueRaster(h.tile(), h.request(i));
  std::size_t before = h.renderer->queue().size();
  std::size_t lastFrameDone = 0;
  while (h.renderer->pump() && frames < 40) {
    ++frames;
    // Jobs that left the queue in this frame. The pump that returns false is not counted, so this
    // ends as the figure of the last frame that still left work behind.
    lastFrameDone = before - h.renderer->queue().size();
    before = h.renderer->queue().size();
  }
  EXPECT_LT(h.renderer->stepCosts().expected(RenderStep::rasterFinish), 3ms);
  EXPECT_GE(lastFrameDone, 2u) << "a frame finishes several tiles again";
}

TEST(TileRenderer, ProvisionalRendersGiveWayToRealContent) {
  Harness h;
  DisplayTile& shown = h.tile();
  h.renderer->enqueueRaster(shown, h.request());
  h.pumpUntilIdle();
  ASSERT_TRUE(shown.hasImage());
  // The earlier render was not provisional, so this request has to be refused at the door and not
  // merely run later.
  h.renderer->enqueueRaster(shown, h.request(0, true));
  EXPECT_TRUE(h.renderer->queue().isEmpty()) << "a tile with its final image takes no substitute";

  DisplayTile& loading = h.tile(TileKey(4, 1, 1));
  h.renderer->enqueueRaster(loading, h.request(0, true));
  h.pumpUntilIdle();
  EXPECT_TRUE(loading.imageProvisional());
  EXPECT_EQ(loading.state(), TileState::loading) << "a provisional image keeps the tile loading";
  // The priorities double as marks that show which of the requests is the one still queued.
  h.renderer->enqueueRaster(loading, h.request(2, true));
  h.renderer->enqueueRaster(loading, h.request(3, true));
  ASSERT_NE(h.renderer->queue().pendingRaster(&loading), nullptr);
  EXPECT_EQ((*h.renderer->queue().pendingRaster(&loading))->priority, 3) << "a provisional job replaces one";
  h.renderer->enqueueRaster(loading, h.request(4));
  h.renderer->enqueueRaster(loading, h.request(5, true));
  EXPECT_FALSE((*h.renderer->queue().pendingRaster(&loading))->provisional) << "the real job stays";
}

TEST(TileRenderer, WithoutSymbolLayersLabelsAreSetEmptyAndTheResultIsCached) {
  Harness h;
  h.host.cache = std::make_shared<TileResultCache>(1 << 24);
  DisplayTile& tile = h.tile();
  // Set on the tile and expected again in the cached entry, which shows that the result records
  // what it was made from.
  tile.inputSet = std::set<std::string>{"s"};
  h.renderer->enqueueRaster(tile, h.request());
  h.pumpUntilIdle();
  EXPECT_FALSE(tile.symbolsPending());
  EXPECT_FALSE(tile.hasLabels());
  ASSERT_NE(h.host.cache->get(tile.key()), nullptr);
  EXPECT_EQ(h.host.cache->get(tile.key())->inputSet, std::set<std::string>{"s"});
  EXPECT_GT(h.host.repaints, 0);

  DisplayTile& provisional = h.tile(TileKey(4, 0, 0));
  // This request is provisional and not complete, so its image is shown but must not be found in
  // the cache later.
  h.renderer->enqueueRaster(provisional, h.request(0, true));
  h.pumpUntilIdle();
  EXPECT_EQ(h.host.cache->get(provisional.key()), nullptr) << "only complete, real renders are cached";
}

TEST(TileRenderer, LabelsFollowTheImageAndAreLaidOutAndMeasuredOverSeveralFrames) {
  Harness h;
  h.host.symbolLayers = true;
  h.host.symbolsPerTile = 5;
  h.host.layoutCallsPerTile = 3;
  // Five symbols at two per call need three calls: 2, 2 and 1.
  h.host.prewarmStep = 2;
  h.stopwatch.step = 3ms;  // the image's two layers, then the frame is over
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  h.renderer->pump();
  EXPECT_FALSE(tile.hasImage());
  h.renderer->pump();
  EXPECT_TRUE(tile.hasImage()) << "handed over first in the next frame";
  EXPECT_TRUE(tile.symbolsPending());
  EXPECT_EQ(tile.state(), TileState::ready);
  // The image's completion is what queues the labels, as a job of its own in the symbols phase.
  ASSERT_NE(h.renderer->queue().pendingSymbols(&tile), nullptr);
  h.pumpUntilIdle();
  EXPECT_FALSE(tile.symbolsPending());
  ASSERT_TRUE(tile.hasLabels());
  EXPECT_EQ(tile.labelIds()->size(), 5u);
  // Labels are handed over once, after the whole measuring is done, and not once per portion.
  EXPECT_EQ(h.host.mirrors, 1);
  EXPECT_EQ(h.host.layoutCalls, 3) << "each call resumed where the last stopped";
}

// At namespace scope because the recorder below is a lambda without captures.
std::vector<std::string> timeline;

TEST(TileRenderer, AFrameAndEachOfItsJobsAreTimelineSections) {
  Harness h;
  h.host.symbolLayers = true;
  h.host.symbolsPerTile = 3;
  // All three symbols fit in one call, so one prewarm section is expected.
  h.host.prewarmStep = 3;
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  timeline.clear();
  const TimelineRecorder previous =
      setTimelineRecorder([](const char* name, bool opens) { timeline.push_back((opens ? "+" : "-") + std::string(name)); });
  h.pumpUntilIdle();
  // Put back before the check, so that later tests do not write into this list.
  setTimelineRecorder(previous);
  // The stopwatch does not move, so image and labels are done in one frame and both jobs nest
  // inside a single pump section.
  EXPECT_EQ(timeline, (std::vector<std::string>{
                          "+VT render pump", "+VT rasterize", "+VT raster finish", "-VT raster finish",
                          "-VT rasterize", "+VT symbols", "+VT symbols layout", "-VT symbols layout",
                          "+VT symbols prewarm", "-VT symbols prewarm", "+VT symbols finish", "-VT symbols finish",
                          "-VT symbols", "-VT render pump"}));
}

TEST(TileRenderer, ASymbolsJobWaitsForGlyphsAtMostFiveSeconds) {
  Harness h;
  h.host.symbolLayers = true;
  h.host.glyphs.emplace();
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  h.pumpUntilIdle();
  // The job has left the queue and waits aside for its glyphs. A parked job does not keep the
  // ticker running, or frames would be spent on waiting.
  ASSERT_NE(h.renderer->parkedJob(&tile), nullptr);
  EXPECT_FALSE(h.host.ticker);
  // The waiting job resumes within this call, so it is no longer parked on the next line without
  // any time passing.
  h.host.glyphs->setValue(true);
  EXPECT_EQ(h.renderer->parkedJob(&tile), nullptr);
  EXPECT_TRUE(h.host.ticker) << "the resumed job restarts the ticker";
  h.pumpUntilIdle();
  EXPECT_TRUE(tile.hasLabels());

  // Glyphs that never come: the job goes on after 5 s, and their late
  // arrival only repaints.
  h.host.glyphs.emplace();
  DisplayTile& other = h.tile(TileKey(4, 2, 2));
  h.renderer->enqueueRaster(other, h.request());
  h.pumpUntilIdle();
  ASSERT_NE(h.renderer->parkedJob(&other), nullptr);
  // One millisecond short of the limit, to pin both sides of it.
  h.time->advance(4999ms);
  EXPECT_NE(h.renderer->parkedJob(&other), nullptr);
  h.time->advance(1ms);
  EXPECT_EQ(h.renderer->parkedJob(&other), nullptr);
  h.pumpUntilIdle();
  EXPECT_TRUE(other.hasLabels());
  const int repaints = h.host.repaints;
  h.host.glyphs->setValue(true);
  // The labels are already set, so the late glyphs must cause exactly one repaint and no second
  // layout job.
  EXPECT_EQ(h.host.repaints, repaints + 1);

  // A new raster job for the tile meanwhile: the parked job is let go.
  h.host.glyphs.emplace();
  DisplayTile& third = h.tile(TileKey(4, 3, 3));
  h.renderer->enqueueRaster(third, h.request());
  h.pumpUntilIdle();
  ASSERT_NE(h.renderer->parkedJob(&third), nullptr);
  // Raising the generation marks the parked job as outdated, as new content for the tile would.
  ++third.generation;
  h.time->advance(5s);
  EXPECT_EQ(h.renderer->parkedJob(&third), nullptr);
  EXPECT_TRUE(h.renderer->queue().isEmpty()) << "a job of an old generation is not queued again";
}

TEST(TileRenderer, StaleJobsNeverRunAndGhostLabelsFadeOutThenFreeTheirIds) {
  Harness h;
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  // The queued job still carries the old generation, so pumping discards it without drawing.
  ++tile.generation;
  h.pumpUntilIdle();
  EXPECT_FALSE(tile.hasImage()) << "the tile moved on";

  h.host.symbolLayers = true;
  h.renderer->enqueueRaster(tile, h.request());
  h.pumpUntilIdle();
  ASSERT_TRUE(tile.hasLabels());
  // Moves the labels from the tile to a list of their own, where they fade for 150 ms while the
  // tile is free for new content.
  h.renderer->parkGhostLabels(tile);
  EXPECT_FALSE(tile.hasLabels());
  ASSERT_EQ(h.renderer->ghostLabels().size(), 1u);
  h.time->advance(149ms);
  // True means that some ghost labels are still fading and another frame is needed.
  EXPECT_TRUE(h.renderer->expireGhostLabels(h.time->now()));
  h.time->advance(1ms);
  EXPECT_FALSE(h.renderer->expireGhostLabels(h.time->now()));
  ASSERT_EQ(h.host.released.size(), 1u);
  // Ids are given back at the end of the fade, not when the labels are parked. The 3 is the host's
  // default number of symbols per tile.
  EXPECT_EQ(h.host.released[0], std::make_pair(tile.key(), std::size_t{3}));
}

TEST(TileRenderer, AnInactiveLayerStopsItsTickerWithoutRunningJobs) {
  Harness h;
  DisplayTile& tile = h.tile();
  h.renderer->enqueueRaster(tile, h.request());
  h.host.active = false;
  // True because the job is still queued, even though the ticker has been stopped. A caller must
  // not take it to mean that frames will follow.
  EXPECT_TRUE(h.renderer->pump());
  EXPECT_FALSE(h.host.ticker);
  EXPECT_FALSE(tile.hasImage());
  h.host.active = true;
  // The job survived the inactive time, so pumping again finishes it without a new request.
  h.pumpUntilIdle();
  EXPECT_TRUE(tile.hasImage());
  h.renderer->removeTile(tile);
}

}  // namespace
}  // namespace tilevane
