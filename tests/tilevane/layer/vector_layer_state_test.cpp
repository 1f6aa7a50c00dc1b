// The vector layer's state on virtual time with stepped frames: stores per
// source, option updates, background and resume, the grid's tiles loaded
// centre-out with provisional content, retained levels, retries, result-cache
// restores and the fade ticker.
#include <gtest/gtest.h>

#include "support/event_loop.h"
#include "tilevane/layer/layer_test_support.h"
#include "tilevane/render/rasterizer/tile_image_buffers.h"

namespace tilevane {
namespace {

using namespace layer_testing;
using orvanta::AppLifecycle;
using pipeline_testing::ScriptedProvider;

// Keys come in the map's own iteration order, unsorted, because the grid test compares that order
// with the distance from the centre.
std::vector<TileKey> keysOf(const DisplayTileMap& map) {
  std::vector<TileKey> keys;
  for (const auto& [key, tile] : map) keys.push_back(key);
  return keys;
}

// Answers every call not answered yet.
void answerAll(ScriptedProvider& provider, TileResponse response) {
  // Nothing here takes answered calls off the list, so a second round sets a value on the earlier
  // ones too. The retry test relies on such a repeat doing no harm.
  for (auto& call : provider.calls) call->answer.setValue(response);
}

// The layer at zoom 2 with every tile drawn and faded in.
void settle(LayerHarness& h, const LayerCamera& camera = centreCamera()) {
  // No event loop runs in here, so the data tiles must already be in the memory cache; otherwise
  // the tiles stay loading.
  h.layer->build(camera);
  // A fade starts in the frame that draws the image and lasts 150 ms, so each step of 160 ms
  // outlasts one. The frame after the loop lets the tickers see that the last fade is over.
  for (int i = 0; i < 3; ++i) {
    h.frame();
    h.advance(160ms);
  }
  h.frame();
}

TEST(VectorLayerStores, OneStorePerUsedVectorSourceAndNoRasterStoresWithoutRasterSources) {
  LayerHarness h;
  auto unused = std::make_shared<ScriptedProvider>("https://unused/{z}/{x}/{y}");
  // The options must be in place before make(), which builds the state from them. The theme's fill
  // names source s and no layer names the other, so that one gets no store.
  h.options.tileProviders = std::make_shared<const TileProviders>(
      TileProviders::Providers{{"s", h.provider}, {"unused", unused}}, TileProviders::PromoteIds{});
  auto& layer = h.make();
  ASSERT_EQ(layer.vectorStores().size(), 1u);
  EXPECT_EQ(layer.vectorStores()[0].first, "s");
  EXPECT_TRUE(layer.rasterStores().empty());
  EXPECT_TRUE(layer.demEncodingMap().empty());
  EXPECT_EQ(layer.storeGeneration(), 1u);
  EXPECT_TRUE(layer.currentTiles().empty());
}

// Both the initial load and the pan are checked through the provider's call list, which records
// requests in the order they were made. No call is answered, so the order cannot depend on
// replies.
TEST(VectorLayerGrid, NewTilesLoadCentreOutAndPanningLoadsOnlyTheNewKeys) {
  LayerHarness h;
  h.options.tileOffset = 0;  // one data tile per display tile
  auto& layer = h.make();
  layer.build(centreCamera(4));  // away from the antimeridian: no column wraps
  ASSERT_TRUE(layer.grid());
  const std::vector<TileKey> order = layer.grid()->keysByDistance();
  EXPECT_EQ(keysOf(layer.currentTiles()), order);
  ASSERT_EQ(h.provider->calls.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(h.provider->calls[i]->key, order[i]) << i;

  // Raw pointers serve as identities: a tile that stays on the grid must be the same object, not a
  // new one for the same key. Pointers of tiles that the pan drops may dangle, so they are
  // compared for surviving keys and not dereferenced.
  std::map<TileKey, DisplayTile*, TileKeyOrder> before;
  for (const auto& [key, tile] : layer.currentTiles()) before[key] = tile.get();
  const std::size_t calls = h.provider->calls.size();
  // One tile to the east: the zoom-4 world is 4096 px, so 22.5° is 256 px.
  layer.build({0, 22.5, 4, 0, 256, 256});
  for (const auto& [key, tile] : layer.currentTiles()) {
    if (before.count(key)) {
      EXPECT_EQ(before[key], tile.get()) << key.toString() << " stays untouched";
    }
  }
  std::vector<TileKey> added;
  // Calls from this index on were made by the pan.
  for (std::size_t i = calls; i < h.provider->calls.size(); ++i) added.push_back(h.provider->calls[i]->key);
  std::vector<TileKey> expected;
  for (const TileKey& key : layer.grid()->keysByDistance()) {
    if (!before.count(key)) expected.push_back(key);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(added, expected) << "only the new column, nearest to the centre first";
}

// The three cameras carry a NaN zoom, a NaN latitude and an infinite rotation. They have to be
// turned away before any state changes: a NaN stored in the camera would not even compare equal to
// itself, so later checks for a changed camera would go wrong.
TEST(VectorLayerGrid, ACameraThatIsNotFiniteIsIgnored) {
  LayerHarness h;
  auto& layer = h.make();
  layer.build(centreCamera());
  const auto grid = layer.grid();
  const auto epoch = layer.labelEpoch();
  const std::size_t calls = h.provider->calls.size();
  for (const LayerCamera& bad : {LayerCamera{0, 0, std::nan(""), 0, 256, 256},
                                 LayerCamera{std::nan(""), 0, 3, 0, 256, 256},
                                 LayerCamera{0, 0, 3, INFINITY, 256, 256}}) {
    layer.build(bad);
    EXPECT_EQ(layer.grid(), grid);
    EXPECT_EQ(layer.labelEpoch(), epoch) << "no camera change, no style zoom";
    EXPECT_EQ(layer.camera(), centreCamera());
  }
  EXPECT_EQ(h.provider->calls.size(), calls);
  // The style zoom runs one level below the view's, which at 0.5 would be negative.
  EXPECT_EQ(layer.styleZoomOf(0.5), 0.0) << "never below 0";
}

TEST(VectorLayerLoading, AMissingTileShowsACachedAncestorAtOnceThenItsOwnData) {
  LayerHarness h;
  auto& layer = h.make();
  h.seed(TileKey(0, 0, 0));  // only the data tile two levels up of the display tiles is there
  layer.build(centreCamera());
  const TileKey key(2, 1, 1);
  DisplayTile* tile = h.current(key);
  ASSERT_TRUE(tile);
  // Looked at before the next frame, which runs the job and takes it off the queue.
  const auto* queued = layer.renderer().queue().pendingRaster(tile);
  ASSERT_TRUE(queued);
  EXPECT_TRUE((*queued)->provisional);
  ASSERT_TRUE((*queued)->sources.count("s"));
  EXPECT_EQ((*queued)->sources.at("s")->key, TileKey(0, 0, 0));
  h.frame();
  EXPECT_FALSE(tile->image().isNull());
  EXPECT_TRUE(tile->imageProvisional());
  EXPECT_EQ(tile->state(), TileState::loading) << "a provisional image keeps the tile loading";

  // The tile's own data arrives (absent: an empty tile counts as delivered).
  answerAll(*h.provider, TileResponse::notFound());
  // Replies reach the layer through the event loop. The provisional frame left the queue empty, so
  // a job in it now comes from the answers.
  ASSERT_TRUE(orvanta::testing::processEventsUntil([&] { return !layer.renderer().queue().isEmpty(); }));
  h.frame();
  EXPECT_FALSE(tile->imageProvisional());
  EXPECT_NE(tile->state(), TileState::loading);
}

TEST(VectorLayerLoading, WithoutAnAncestorCachedChildrenStandIn) {
  LayerHarness h;
  auto& layer = h.make();
  // Display tile 2/1/1 reads data tile 1/0/0; two of its children are cached.
  h.seed(TileKey(2, 0, 0));
  h.seed(TileKey(2, 1, 1));
  layer.build(centreCamera());
  DisplayTile* tile = h.current(TileKey(2, 1, 1));
  ASSERT_TRUE(tile);
  const auto* queued = layer.renderer().queue().pendingRaster(tile);
  ASSERT_TRUE(queued);
  EXPECT_TRUE((*queued)->provisional);
  // A source has one tile in this map, so several children of one source need the separate list.
  // Both cached children of 1/0/0 are in it, although 2/0/0 lies in another quarter than display
  // tile 2/1/1: they are gathered for the data tile.
  EXPECT_TRUE((*queued)->sources.empty());
  ASSERT_TRUE((*queued)->descendantSources.count("s"));
  EXPECT_EQ((*queued)->descendantSources.at("s").size(), 2u);
}

// A tile's retry count goes up when a failure schedules the next attempt, not when the request
// goes out. The first failure makes it 1; rounds 0 to 2 send retries 1 to 3 and raise it to 4,
// round 3 sends the fourth, and round 4 sends nothing.
TEST(VectorLayerLoading, AFailingSourceIsRetriedFourTimesSixteenSecondsApartAndNeverCached) {
  LayerHarness h;
  auto& layer = h.make();
  layer.build(centreCamera());
  // Counts distinct keys; the first entry of callsPerRound counts calls, and both being 4 shows
  // that display tiles sharing a data tile share its request.
  const auto dataKeys = [&] {
    std::set<std::string> keys;
    for (const auto& call : h.provider->calls) keys.insert(call->key.toString());
    return keys.size();
  };
  ASSERT_EQ(dataKeys(), 4u) << "16 display tiles over 4 data tiles, one request each";
  std::vector<std::size_t> callsPerRound{h.provider->calls.size()};
  DisplayTile* tile = h.current(TileKey(2, 1, 1));
  ASSERT_TRUE(tile);
  answerAll(*h.provider, TileResponse::error());
  ASSERT_TRUE(orvanta::testing::processEventsUntil([&] { return tile->retries == 1; }));
  h.frame();
  EXPECT_FALSE(tile->image().isNull()) << "drawn from what arrived (the background)";
  // The input set names the sources an image was drawn from. It is empty here, and a failed retry
  // leaves it empty, which is why no new render is queued.
  EXPECT_EQ(*tile->inputSet, std::set<std::string>{});
  for (int round = 0; round < 5; ++round) {
    // 15 s and then 1 s test both sides of the 16 s delay.
    h.advance(15s);
    EXPECT_EQ(h.provider->calls.size(), callsPerRound.back()) << "nothing before 16 s";
    h.advance(1s);
    callsPerRound.push_back(h.provider->calls.size());
    answerAll(*h.provider, TileResponse::error());
    // The target stops at 4 because no retry is scheduled after the fourth.
    orvanta::testing::processEventsUntil([&] { return tile->retries == std::min(round + 2, 4); }, 1000);
    EXPECT_TRUE(layer.renderer().queue().isEmpty()) << "a retry that brings nothing new queues no render";
    h.frame();
  }
  EXPECT_EQ(callsPerRound, (std::vector<std::size_t>{4, 8, 12, 16, 20, 20})) << "four retries, then none";
  EXPECT_EQ(tile->retries, 4);
  auto cache = h.layer->resultCache();
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->size(), 0u) << "incomplete renders stay out of the result cache";
}

// Zoom-2 display tiles read data of zoom 1 and zoom-3 tiles data of zoom 2, so seeding both levels
// lets either be drawn without a request.
TEST(VectorLayerRetention, TheOldLevelStaysUnderneathUntilTheNewOneHasFadedIn) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  h.seedZoom(2);
  settle(h);
  EXPECT_TRUE(layer.retainedTiles().empty());
  EXPECT_FALSE(layer.fadeTickerActive());

  layer.build(centreCamera(3));
  EXPECT_EQ(layer.currentZoom(), 3);
  // Off-screen old tiles go at once; the four under the view stay.
  EXPECT_EQ(layer.retainedTiles().size(), 4u);
  h.frame();  // renders the new level, which starts fading in
  EXPECT_EQ(h.loadingCount(), 0u);
  EXPECT_EQ(layer.retainedTiles().size(), 4u) << "drawn, but not faded in yet";
  // 100 ms is short of the 150 ms fade; the further 60 ms pass its end.
  h.advance(100ms);
  h.frame();
  EXPECT_EQ(layer.retainedTiles().size(), 4u);
  h.advance(60ms);
  h.frame();
  EXPECT_TRUE(layer.retainedTiles().empty()) << "dropped at once when every new tile has faded in";
  h.frame();
  EXPECT_FALSE(layer.fadeTickerActive()) << "nothing fades: the ticker stops";
  EXPECT_FALSE(h.frames->anyTickerActive());
}

TEST(VectorLayerRetention, AnOldTileWithoutImageOrOffScreenIsDroppedWhileTheNewLevelLoads) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  settle(h);
  layer.build(centreCamera(3));  // nothing of zoom 2 is cached: the new level loads
  EXPECT_EQ(layer.retainedTiles().size(), 4u);
  DisplayTile* kept = layer.retainedTiles().find(TileKey(2, 1, 1));
  ASSERT_TRUE(kept);
  // Pan far enough that only the right column of old tiles stays on screen.
  layer.build({0, 45, 3, 0, 256, 256});
  // 45° at zoom 3 is 256 of 2048 px, so the view has moved to 1152..1408. Old column 1 ends at
  // 1024 and is out of sight; column 2 covers 1024..1536.
  for (const auto& [key, tile] : layer.retainedTiles()) EXPECT_EQ(key.x(), 2) << key.toString();
}

TEST(VectorLayerResultCache, ARestoreFadesInOnlyOverRetainedContent) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  h.seedZoom(2);
  settle(h);
  auto cache = layer.resultCache();
  ASSERT_TRUE(cache);
  // Four columns by four rows at zoom 2.
  EXPECT_EQ(cache->size(), 16u) << "every complete render is kept";

  layer.release();  // the map is hidden
  EXPECT_TRUE(layer.currentTiles().empty());
  EXPECT_EQ(layer.imageBytes(), 0);
  EXPECT_EQ(cache->size(), 16u) << "the result cache keeps its entries";
  layer.build(centreCamera());
  DisplayTile* tile = h.current(TileKey(2, 1, 1));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->state(), TileState::ready) << "restored without a render";
  // A fade from nothing would only delay an image that is already at hand.
  EXPECT_FALSE(tile->fadeStart()) << "nothing underneath: shown at once";
  EXPECT_TRUE(layer.renderer().queue().isEmpty());

  // Settling at zoom 3 drops the zoom-2 tiles, so the way back has to restore them from the result
  // cache.
  settle(h, centreCamera(3));
  layer.build(centreCamera());  // back: the zoom-3 tiles are retained underneath
  ASSERT_FALSE(layer.retainedTiles().empty());
  tile = h.current(TileKey(2, 1, 1));
  ASSERT_TRUE(tile);
  ASSERT_TRUE(tile->fadeStart()) << "over retained content it fades in";
  // The fade starts in build() itself, without waiting for a frame; virtual time has not moved
  // since.
  EXPECT_EQ(*tile->fadeStart(), h.time->now());
}

TEST(VectorLayerResultCache, AHiddenMapKeepsNoSpareTileBuffersAndDrawsAgainWhenShown) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  settle(h);
  // A tile image let go while the map is shown waits for the next tile.
  QImage spare = TileImageBuffers::take(256, 256);
  // Letting go of the last reference hands the pixel buffer back to the pool.
  spare = QImage();
  ASSERT_GT(TileImageBuffers::keptBytes(), 0u);

  layer.release();  // the map is hidden
  // Hiding the map both empties the pool and stops it from keeping more; emptying alone would let
  // the cached images dropped next fill it again.
  EXPECT_EQ(TileImageBuffers::keptBytes(), 0u);
  // Images let go while it is hidden (the result cache dropping its
  // entries) are not kept either.
  TileResultCache::clearAll();
  EXPECT_EQ(TileImageBuffers::keptBytes(), 0u);

  // Shown again: the tiles are drawn anew.
  settle(h);
  ASSERT_FALSE(layer.currentTiles().empty());
  for (const auto& [key, tile] : layer.currentTiles()) {
    EXPECT_EQ(tile->state(), TileState::ready) << key.toString();
    EXPECT_FALSE(tile->image().isNull()) << key.toString();
  }
  EXPECT_EQ(h.frame().pixel(128, 128), qRgba(255, 0, 0, 255));
}

// A theme whose fill reads a global-state value, and a variant of it that
// shares its global-state set.
std::pair<std::shared_ptr<const Theme>, std::shared_ptr<const Theme>> stateThemes() {
  auto theme = testing::themeOf(R"([{"id": "f", "type": "fill", "source": "s", "source-layer": "l",
      "paint": {"fill-color": ["case", ["==", ["global-state", "dark"], true], "#000000", "#ffffff"]}}])");
  EXPECT_TRUE(theme->globalStates());
  // A different Theme object with the same id and layers and the very same global-state set: that
  // shared set is what marks the change as one of state values and not of style.
  auto variant = std::make_shared<const Theme>(theme->id(), theme->layers(), theme->globalStates(), theme->light());
  return {theme, variant};
}

TEST(VectorLayerOptions, ABudgetChangeOnlyResizesTheMemoryCaches) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  settle(h);
  // The generation counts a tile's reloads, so an unchanged number proves that none happened.
  const auto generation = h.current(TileKey(2, 1, 1))->generation;
  VectorLayerOptions next = h.options;
  next.memoryBudget = 1 << 20;
  layer.updateOptions(next);
  EXPECT_EQ(h.store().memoryCache().maxCost(), 1 << 20);
  EXPECT_EQ(layer.storeGeneration(), 1u);
  EXPECT_EQ(h.current(TileKey(2, 1, 1))->generation, generation) << "nothing reloads";
  EXPECT_TRUE(layer.renderer().queue().isEmpty());
}

// The variant keeps the theme id, so the result signature stays the same and old images would
// still be found under it. That is why the cached results have to be dropped explicitly, while the
// stores and tile objects can stay.
TEST(VectorLayerOptions, AGlobalStateThemeReloadsInPlaceWithoutFadeAndDropsItsCachedResults) {
  auto [theme, variant] = stateThemes();
  LayerHarness h(theme);
  auto& layer = h.make();
  h.seedZoom(1);
  settle(h);
  const std::string signature = layer.resultSignature();
  ASSERT_GT(layer.resultCache()->size(), 0u);
  DisplayTile* tile = h.current(TileKey(2, 1, 1));
  const auto generation = tile->generation;
  VectorLayerOptions next = h.options;
  next.theme = variant;
  layer.updateOptions(next);
  EXPECT_EQ(layer.storeGeneration(), 1u) << "the stores stay";
  EXPECT_EQ(h.current(TileKey(2, 1, 1)), tile) << "the tiles stay";
  EXPECT_EQ(tile->generation, generation + 1);
  EXPECT_EQ(layer.resultSignature(), signature);
  EXPECT_EQ(layer.resultCache()->size(), 0u) << "results of the old state are not restored";
  h.frame();
  EXPECT_FALSE(tile->fadeStart()) << "reloaded without fade";
  // The reload has drawn the 16 tiles again and stored them under the unchanged signature.
  EXPECT_EQ(layer.resultCache()->size(), 16u);
}

TEST(VectorLayerOptions, AnotherThemeOrNewSourcesRebuildTheStores) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  settle(h);
  VectorLayerOptions next = h.options;
  // This theme does not share the old one's global-state set, so it cannot be reloaded in place.
  next.theme = fillTheme("#00ff00");
  layer.updateOptions(next);
  EXPECT_EQ(layer.storeGeneration(), 2u);
  EXPECT_TRUE(layer.currentTiles().empty()) << "all tiles cleared";
  EXPECT_FALSE(layer.grid());
  // A copy with the same providers in it: a new object is enough to rebuild the stores, whatever
  // its content.
  next.tileProviders = std::make_shared<const TileProviders>(*next.tileProviders);
  layer.updateOptions(next);
  EXPECT_EQ(layer.storeGeneration(), 3u);
  // Glyphs and the label fade do not concern the stores, so the generation stays at 3.
  next.glyphs = nullptr;
  next.labelFadeDuration = 100ms;
  layer.updateOptions(next);
  EXPECT_EQ(layer.storeGeneration(), 3u);
}

TEST(VectorLayerOptions, AnExplicitBudgetBelowOneMeansNoResultCache) {
  LayerHarness h;
  // 5 MiB is 5242880 bytes. Sixteen tiles of 256 × 256 px at 4 bytes a pixel take 4194304, so they
  // fit and none is evicted.
  h.options.rasterCacheBytes = 5 << 20;
  auto& layer = h.make();
  EXPECT_EQ(layer.rasterCacheBytes(), 5 << 20);
  h.seedZoom(1);
  settle(h);
  ASSERT_TRUE(layer.resultCache());
  EXPECT_EQ(layer.resultCache()->size(), 16u);
  VectorLayerOptions next = h.options;
  next.rasterCacheBytes = 0;
  layer.updateOptions(next);
  EXPECT_FALSE(layer.resultCache());
  // Asking for the cache of the old signature with ample room would bring back its 16 entries if
  // they were still held.
  EXPECT_EQ(TileResultCache::forSignature(layer.resultSignature(), 1 << 30)->size(), 0u)
      << "the old signature's results are released";
}

// The background flag and the suspect epoch belong to the process and are shared by the layers,
// but each layer reloads on its own resume. The harness resets them first, so the epoch counts
// from 0 here.
TEST(VectorLayerLifecycle, BackgroundAndResumeDiscardOnceForEveryLayer) {
  LayerHarness h;
  auto& first = h.make();
  h.seedZoom(1);
  settle(h);
  auto second = std::make_unique<VectorTileLayerState>(h.options, h.environment());
  second->setDevicePixelRatio(1.0);
  second->build(centreCamera());
  h.frame();
  ASSERT_GT(first.resultCache()->size(), 0u);

  // Every transition of the application reaches every layer.
  for (AppLifecycle state : {AppLifecycle::inactive /* still active */, AppLifecycle::hidden, AppLifecycle::paused}) {
    // Six notifications, yet one bump: the first layer to report hidden opens the period, and the
    // later hidden and paused calls find it already open.
    for (auto* layer : {&first, second.get()}) layer->onLifecycle(state);
  }
  EXPECT_EQ(VectorTileLayerState::suspectEpoch(), 1u) << "one background period, one bump";
  EXPECT_TRUE(VectorTileLayerState::backgrounded());

  const auto generationOf = [](VectorTileLayerState& layer) {
    return layer.currentTiles().find(TileKey(2, 1, 1))->generation;
  };
  const auto before = generationOf(first);
  first.onLifecycle(AppLifecycle::resumed);
  EXPECT_FALSE(VectorTileLayerState::backgrounded());
  EXPECT_EQ(generationOf(first), before + 1) << "every current tile reloads";
  EXPECT_EQ(first.resultCache()->size(), 0u) << "images made before the background period are suspect";
  h.frame();
  EXPECT_FALSE(first.currentTiles().find(TileKey(2, 1, 1))->fadeStart()) << "without fade";
  // Read after the first layer's resume, so the step by one below is due to the second layer's
  // own.
  const auto secondBefore = generationOf(*second);
  second->onLifecycle(AppLifecycle::resumed);
  EXPECT_EQ(generationOf(*second), secondBefore + 1);
  // Inactive still counts as active, so this pair opens no new background period and there is
  // nothing to discard.
  second->onLifecycle(AppLifecycle::inactive);
  second->onLifecycle(AppLifecycle::resumed);
  first.onLifecycle(AppLifecycle::resumed);
  EXPECT_EQ(generationOf(*second), secondBefore + 1) << "once per background period";
  EXPECT_EQ(generationOf(first), before + 1);

  // A layer made while the application is away discards when it is first active.
  first.onLifecycle(AppLifecycle::hidden);
  // Hidden has just opened a second period. The late layer starts out in it, and what it holds is
  // as suspect as anything older, so its first resume reloads too.
  auto late = std::make_unique<VectorTileLayerState>(h.options, h.environment(AppLifecycle::hidden));
  late->setDevicePixelRatio(1.0);
  late->build(centreCamera());
  h.frame();
  EXPECT_TRUE(late->renderer().queue().isEmpty() || !late->renderTickerActive()) << "the pump stays off";
  const auto lateBefore = generationOf(*late);
  late->onLifecycle(AppLifecycle::resumed);
  EXPECT_EQ(generationOf(*late), lateBefore + 1);
  late.reset();
  second.reset();
}

// An idle map must request no frames. The render ticker runs while jobs wait and the fade ticker
// while an image fades; each stops itself in the frame that finds nothing left to do.
TEST(VectorLayerFades, TheFadeTickerRunsOnlyWhileSomethingFadesAndPaintingNeverStartsIt) {
  LayerHarness h;
  auto& layer = h.make();
  h.seedZoom(1);
  layer.build(centreCamera());
  EXPECT_TRUE(layer.renderTickerActive()) << "jobs wait";
  EXPECT_FALSE(layer.fadeTickerActive());
  // The pump's stopwatch stands still, so its time budget is not used up and this one frame
  // empties the queue.
  h.frame();
  EXPECT_FALSE(layer.renderTickerActive()) << "the queue ran empty";
  EXPECT_TRUE(layer.fadeTickerActive()) << "new images fade in";
  h.advance(150ms);
  h.frame();
  EXPECT_FALSE(layer.fadeTickerActive());
  EXPECT_FALSE(h.frames->anyTickerActive());
  // These paints run outside a frame. Had they started a ticker or left work for the end of a
  // frame, each repaint would ask for the next.
  h.paint();
  h.paint();
  EXPECT_FALSE(h.frames->anyTickerActive());
  EXPECT_EQ(h.frames->deferredCount(), 0u);
}

}  // namespace
}  // namespace tilevane
