/*
 * Manages the life of a map layer: its stores, display tiles, label worker and the process-wide
 * record of background periods. An options change either reloads the current tiles in place or
 * rebuilds the stores, which also clears the tiles. Refreshed source data comes back through store
 * callbacks that reload the display tiles drawn from it. Raising a tile's generation before a
 * reload marks older work on it as outdated. The renderer calls back into the layer for layouts,
 * label ids and repaints, while two tickers drive the render pump and the fades.
 */
#include "tilevane/layer/vector_tile_layer_state.h"

#include <algorithm>
#include <cmath>

#include "tilevane/core/timeline.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/layer/result_signature.h"
#include "tilevane/render/heatmap/heatmap_layouter.h"
#include "tilevane/render/hillshade/hillshade_programs.h"
#include "tilevane/render/rasterizer/pattern_resolver.h"
#include "tilevane/render/rasterizer/tile_image_buffers.h"
#include "tilevane/style/style.h"

namespace tilevane {

namespace {

// Shared by every layer of the process, on the UI thread.
std::uint64_t gSuspectEpoch = 0;
// Set by the first layer to hear that the application left the foreground and cleared by the first
// to hear it return, so one background period raises the epoch once however many layers exist.
bool gBackgrounded = false;

using KeySet = PrepareInput::KeySet;

// The union of two wanted-key sets; none (every key) wins.
void unite(KeySet& into, const KeySet& more) {
  // A missing set means every key, so it absorbs the other side: {name} with {class} gives {name,
  // class}, but {name} with none gives none, and later unions keep it none.
  if (!into || !more) {
    into.reset();
    return;
  }
  into->insert(more->begin(), more->end());
}

}  // namespace

std::uint64_t VectorTileLayerState::suspectEpoch() { return gSuspectEpoch; }
bool VectorTileLayerState::backgrounded() { return gBackgrounded; }
// Both values go back together: the constructor subtracts one from the epoch while the flag is
// set, which relies on the epoch having been raised at least once.
void VectorTileLayerState::resetProcessStateForTesting() {
  gSuspectEpoch = 0;
  gBackgrounded = false;
}

VectorTileLayerState::VectorTileLayerState(VectorLayerOptions options, Environment environment)
    : options_(std::move(options)),
      environment_(std::move(environment)),
      clock_(environment_.clock),
      timers_(environment_.timers),
      frames_(environment_.frames),
      extrusionPainter_(*clock_) {
  active_ = orvanta::isActiveLifecycle(environment_.lifecycle);
  // A layer made during a background period starts one epoch behind, so it still discards once
  // when active. With the epoch at 3 it starts at 2, sees 2 != 3 on activation, discards and
  // records 3. This must be read before the next line clears the flag.
  recovered_ = gBackgrounded ? gSuspectEpoch - 1 : gSuspectEpoch;
  if (active_) gBackgrounded = false;
  labelPainter_.setGlyphs(options_.glyphs);
  executor_ = environment_.makeExecutor ? environment_.makeExecutor() : std::make_shared<PlatformExecutor>();
  // RenderHost is a private base, so the conversion has to be spelled out here; make_unique would
  // otherwise attempt it outside the class, where the base is not accessible.
  renderer_ = std::make_unique<TileRenderer>(static_cast<RenderHost&>(*this), clock_, timers_, environment_.stopwatch);
  fadeTicker_ = frames_->createTicker([this] { onFadeTick(); });
  renderTicker_ = frames_->createTicker([this] { onRenderTick(); });
  // Needs the executor, which the stores are given, and the renderer, which the closing
  // clearTiles() calls.
  buildStores();
  recoverIfSuspect();
}

VectorTileLayerState::~VectorTileLayerState() {
  // alive_ expires only when the members are destroyed, after this body. Until then callbacks are
  // held off by mounted_ or by the false value behind alive_, so both are set before anything is
  // torn down.
  mounted_ = false;
  *alive_ = false;
  fadeTicker_.reset();
  renderTicker_.reset();
  // Tiles go while the renderer and the label painter still exist, since clearing them calls both;
  // the executor is disposed after the stores that were given it.
  clearTiles();
  tearDownStores();
  executor_->dispose();
  if (labelPainter_.worker) labelPainter_.worker->dispose();
  labelPainter_.dispose();
  if (heatmapPainter_) heatmapPainter_->dispose();
  extrusionPainter_.reset();
  if (patternResolver_) patternResolver_->dispose();
}

double VectorTileLayerState::styleZoomOf(double z) const {
  // std::max(0.0, NaN) would return 0, so NaN has to leave before the clamp. With an offset of -1,
  // zoom 10.5 gives 9.5 and zoom 0.5 gives 0 instead of -0.5.
  if (std::isnan(z)) return z;
  return std::max(0.0, z + static_cast<double>(options_.tileOffset));
}

// False for a theme without extrusion layers even in perspective mode, so such a theme takes the
// plain path everywhere.
bool VectorTileLayerState::perspectiveExtrusions() const {
  return options_.extrusionMode == ExtrusionMode::perspective && !extrusionLayers()->empty();
}

const std::shared_ptr<const ExtrusionLayers>& VectorTileLayerState::extrusionLayers() const {
  // Themes are compared by pointer. Holding the shared pointer in extrusionTheme_ keeps the old
  // theme alive, so a new one cannot reuse its address and be mistaken for it.
  if (extrusionTheme_ != options_.theme) {
    extrusionTheme_ = options_.theme;
    // One list object per theme: the painter tells a new style by it.
    extrusionLayers_ = std::make_shared<const ExtrusionLayers>(ExtrusionLayouter::layersOf(*options_.theme));
    firstExtrusionIndex_ = 0;
    if (extrusionLayers_->empty()) {
      firstExtrusionIndex_ = static_cast<int>(options_.theme->layers().size());
    } else {
      const auto& layers = options_.theme->layers();
      auto it = std::find_if(layers.begin(), layers.end(),
                             [&](const ThemeLayerPtr& l) { return l.get() == extrusionLayers_->front().get(); });
      // The position of the first extrusion layer in the theme's order: 7 when seven layers come
      // before it. A theme of 12 layers without extrusions gets 12 above, and -1 means the layer
      // was not found by identity.
      firstExtrusionIndex_ = it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
    }
  }
  return extrusionLayers_;
}

int VectorTileLayerState::overCut() const {
  // In perspective mode this call also brings firstExtrusionIndex_ up to date with the theme, so
  // the index must not be read before it.
  if (!perspectiveExtrusions()) return static_cast<int>(options_.theme->layers().size());
  return firstExtrusionIndex_;
}

// Options and lifecycle.

void VectorTileLayerState::updateOptions(VectorLayerOptions next) {
  VectorLayerOptions old = std::move(options_);
  options_ = std::move(next);
  // Makes the cached result signature outdated, so resultSignature() computes it again from the
  // new options.
  ++optionsSerial_;
  bool changed = false;
  if (old.sprites != options_.sprites) {
    if (patternResolver_) patternResolver_->dispose();
    patternResolver_.reset();
    installLabelWorker();
    changed = true;
  }
  if (old.glyphs != options_.glyphs) {
    labelPainter_.setGlyphs(options_.glyphs);
    changed = true;
  }
  // A new budget is applied to the living stores and does not set changed, so no tile reloads for
  // it alone.
  if (old.memoryBudget != options_.memoryBudget) {
    for (auto& [id, store] : vectorStores_) store->memoryCache().setMaxCost(options_.memoryBudget);
    for (auto& [id, store] : rasterStores_) store->memoryCache().setMaxCost(options_.memoryBudget);
  }
  // An explicit budget below 1 turns the result cache off, so what was kept under the old
  // signature is let go. The automatic value is a marker that rasterCacheBytes() resolves from the
  // view, not a size, and is left out of the test.
  if (old.rasterCacheBytes != options_.rasterCacheBytes && options_.rasterCacheBytes < 1 &&
      options_.rasterCacheBytes != VectorLayerOptions::kAutomaticBudget) {
    TileResultCache::releaseSignature(signatureOf(old, devicePixelRatio()));
  }
  const bool themeChanged = old.theme != options_.theme;
  // The theme object differs but shares the same non-null global states, so the stores can stay
  // and the tiles only need new results.
  const bool stateOnly = themeChanged && options_.theme->globalStates() &&
                         options_.theme->globalStates() == old.theme->globalStates();
  if (stateOnly) {
    installLabelWorker();
    // The theme id stays the same across global states: results drawn under
    // the old state must not come back from the cache.
    TileResultCache::releaseSignature(signatureOf(old, devicePixelRatio()));
    changed = true;
  }
  // A rebuild already clears the tiles and installs the label worker, so the in-place reload is
  // needed only when the stores stay.
  if ((themeChanged && !stateOnly) || old.tileProviders != options_.tileProviders ||
      old.rasterSources != options_.rasterSources) {
    buildStores();
  } else if (changed) {
    refreshTiles();
  }
}

// Each layer hears the change itself. Of two layers at epoch 4, the first to go hidden raises it
// to 5 and the second finds the flag set. On return the first clears the flag, yet the second
// still discards, because its own recovered_ is 4.
void VectorTileLayerState::onLifecycle(orvanta::AppLifecycle state) {
  if (!mounted_) return;
  active_ = orvanta::isActiveLifecycle(state);
  if (active_) {
    gBackgrounded = false;
    recoverIfSuspect();
    // Jobs may have been left waiting while the layer was inactive, so the pump is started again
    // if it is not running.
    if (!renderer_->queue().isEmpty() && !renderTickerActive()) renderTicker_->start();
  } else if (!gBackgrounded) {
    gBackgrounded = true;
    ++gSuspectEpoch;
  }
}

void VectorTileLayerState::setDevicePixelRatio(std::optional<double> ratio) {
  // Zero, negative, infinite and NaN ratios count as none, which makes devicePixelRatio() fall
  // back to 2.0. This also keeps NaN, which never equals itself, out of the comparisons below and
  // in resultSignature().
  if (ratio && !(std::isfinite(*ratio) && *ratio > 0)) ratio.reset();
  if (ratio == devicePixelRatio_) return;
  devicePixelRatio_ = ratio;
  repaint();
}

void VectorTileLayerState::recoverIfSuspect() {
  // An inactive layer leaves its epoch unrecorded, so the discard is put off until it is active
  // and then happens once for the latest epoch.
  if (!active_ || recovered_ == gSuspectEpoch) return;
  recovered_ = gSuspectEpoch;
  discardSuspectRasters();
}

// Empties the caches before the tiles reload; in the other order a reload could pick up an image
// made before the background period. The first two calls are static and reach beyond this layer,
// while the patterns and the glyph atlas are its own.
void VectorTileLayerState::discardSuspectRasters() {
  TileResultCache::clearAll();
  RasterTileStore::clearMemoryCaches();
  if (patternResolver_) patternResolver_->dispose();
  patternResolver_.reset();
  labelPainter_.discardGlyphAtlas();
  refreshTiles();
}

// The stores and their data stay; the tiles, the grid and the overlay images go.
void VectorTileLayerState::release() {
  if (!mounted_) return;
  clearTiles();
  // The buffers kept for the next tiles are memory a hidden map has no use
  // for; the next tile drawn starts keeping them again.
  TileImageBuffers::releaseKept();
  repaint();
}

// Stores.

void VectorTileLayerState::tearDownStores() {
  for (auto& [id, store] : vectorStores_) store->dispose();
  vectorStores_.clear();
  for (auto& [id, store] : rasterStores_) store->dispose();
  rasterStores_.clear();
  demEncodings_.clear();
  hillshadeLayers_.clear();
}

// Works out from the theme what each source must deliver, then makes stores only for sources that
// some layer uses. Old stores are torn down first, and the tiles are cleared at the end because
// they were loaded through those.
void VectorTileLayerState::buildStores() {
  tearDownStores();
  const Theme& theme = *options_.theme;
  for (const auto& layer : theme.layers()) {
    if (auto* hillshade = layer->as<HillshadeThemeLayer>(); hillshade && layer->source) {
      hillshadeLayers_[*layer->source].push_back(hillshade);
    }
  }
  const bool perspective = perspectiveExtrusions();
  // Source id → source layer → the keys its layers read (none: all).
  std::map<std::string, std::map<std::string, KeySet>> wanted;
  for (const auto& layer : theme.layers()) {
    if (!layer->source || !layer->sourceLayer) continue;
    KeySet keys = layer->propertyKeys;
    // Perspective extrusions read further properties than the layer's own keys, so these join the
    // set before it is merged.
    if (perspective) {
      if (const auto* fill = layer->as<FillThemeLayer>(); fill && fill->extrusion) unite(keys, fill->extrusionKeys);
    }
    auto& bySourceLayer = wanted[*layer->source];
    auto [entry, fresh] = bySourceLayer.try_emplace(*layer->sourceLayer, keys);
    // Several layers can read one source layer. The first one's keys start the entry and the
    // others widen it, so the store keeps what all of them need.
    if (!fresh) unite(entry->second, keys);
  }
  const std::weak_ptr<bool> alive = alive_;
  if (options_.tileProviders) {
    for (const auto& [id, provider] : options_.tileProviders->providers) {
      auto found = wanted.find(id);
      // A source without a provider, or one that no layer reads by source layer, gets no store.
      if (!provider || found == wanted.end()) continue;
      std::map<std::string, KeySet> wantedLayers = found->second;
      std::map<std::string, std::string> promoteIds;
      if (const PromoteId* promote = options_.tileProviders->promoteIdOf(id)) {
        for (auto& [sourceLayer, keys] : wantedLayers) {
          if (auto key = promote->keyFor(sourceLayer)) {
            promoteIds[sourceLayer] = *key;
            // The property that ids are promoted from may be read by no layer, so it is added by
            // hand. A missing set already covers every key and stays as it is.
            if (keys) keys->insert(*key);
          }
        }
      }
      std::vector<const ThemeLayer*> sourceLayers;
      std::vector<const FillThemeLayer*> meshLayers;
      for (const auto& layer : theme.layers()) {
        if (layer->source != id) continue;
        sourceLayers.push_back(layer.get());
        // Fills with a pattern are left out of the mesh plan, though they remain in the filter
        // plan through sourceLayers.
        if (const auto* fill = layer->as<FillThemeLayer>(); perspective && fill && fill->extrusion && !fill->pattern) {
          meshLayers.push_back(fill);
        }
      }
      TileStore::Options store;
      store.provider = provider;
      store.executor = executor_;
      store.wanted = std::move(wantedLayers);
      store.promoteIds = std::move(promoteIds);
      store.filterPlan = std::make_shared<TileFilterPlan>(sourceLayers, provider->minzoom(), provider->maxzoom());
      if (perspective) {
        store.meshPlan = std::make_shared<TileMeshPlan>(meshLayers, provider->minzoom(), provider->maxzoom());
      }
      store.memoryBudget = options_.memoryBudget;
      store.tileOffset = options_.tileOffset;
      store.clock = clock_;
      store.logger = options_.logger;
      auto created = std::make_unique<TileStore>(std::move(store));
      TileStore* raw = created.get();
      created->setOnRefreshed([this, alive, raw](const TileKey& data) {
        if (alive.expired()) return;
        // The store reports a data key, but tiles are held by display key, and the two can differ.
        // Each display key is therefore mapped to its data key and compared.
        reloadRefreshed([raw, data](const TileKey& display) { return raw->dataKeyFor(display) == data; });
      });
      vectorStores_.emplace_back(id, std::move(created));
    }
  }
  std::set<std::string> rasterDrawn;
  for (const auto& layer : theme.layers()) {
    const bool drawsRaster = layer->type() == ThemeLayerType::raster || layer->type() == ThemeLayerType::hillshade;
    if (drawsRaster && layer->source) rasterDrawn.insert(*layer->source);
  }
  if (options_.rasterSources) {
    for (const auto& [id, source] : *options_.rasterSources) {
      // Raster sources are made only when a raster or hillshade layer draws them; merely being
      // configured is not enough.
      if (!rasterDrawn.count(id) || !source.provider) continue;
      RasterTileStore::Options store;
      store.provider = source.provider;
      store.tileSize = source.tileSize;
      store.encoding = source.encoding;
      store.memoryBudget = options_.memoryBudget;
      store.clock = clock_;
      store.logger = options_.logger;
      auto created = std::make_unique<RasterTileStore>(std::move(store));
      RasterTileStore* raw = created.get();
      const bool dem = source.encoding.has_value();
      created->setOnRefreshed([this, alive, raw, dem](const TileKey& data) {
        if (alive.expired()) return;
        reloadRefreshed([this, raw, dem, data](const TileKey& display) {
          const auto own = raw->dataKeyFor(display);
          if (!own) return false;
          if (*own == data) return true;
          // Elevation tiles are also read by the tiles around them, so a refreshed one reloads
          // those displays that list it among their neighbours. Plain raster tiles stop at their
          // own key.
          if (!dem) return false;
          const auto neighbours = demNeighbourKeys(display, *own);
          return std::find(neighbours.begin(), neighbours.end(), data) != neighbours.end();
        });
      });
      if (source.encoding) demEncodings_.emplace(id, *source.encoding);
      rasterStores_.emplace_back(id, std::move(created));
    }
  }
  if (!demEncodings_.empty()) (void)HillshadePrograms::load();
  // Raised with the new stores in place, so work begun against the old ones can be told apart by
  // the number it started with.
  ++storeGeneration_;
  clearTiles();
  installLabelWorker();
}

void VectorTileLayerState::clearTiles() {
  // Queued render work goes first, so no job is left pointing at a tile disposed below.
  renderer_->clear();
  // Both maps are emptied before any tile is disposed, so nothing reached from dispose() finds a
  // half-disposed tile in them.
  auto current = current_.takeAll();
  auto retained = retained_.takeAll();
  for (auto& [key, tile] : current) tile->dispose();
  for (auto& [key, tile] : retained) tile->dispose();
  renderer_->labelCandidatesChanged();
  // Ghost labels go with their tiles; their ids with the index below.
  renderer_->expireGhostLabels(orvanta::Instant::max());
  labelIdentities_.clear();
  labelPainter_.reset();
  if (heatmapPainter_) heatmapPainter_->reset();
  extrusionPainter_.reset();
  overlayImage_ = QImage();
  labelImage_ = QImage();
  drawnLabelIds_.clear();
  currentZoom_.reset();
  // Without a grid, gridPriorityOf() answers 0 for every tile until a new one is set.
  grid_.reset();
}

void VectorTileLayerState::refreshTiles() {
  // A copy: loads may answer at once and change the map.
  std::vector<DisplayTilePtr> tiles;
  for (const auto& [key, tile] : current_) tiles.push_back(tile);
  for (const auto& tile : tiles) {
    tile->inputSet.reset();
    // Raised before the load starts, so the new load runs under the new number and an older one
    // still under way no longer matches.
    ++tile->generation;
    startLoad(tile, gridPriorityOf(tile->key()), false);
  }
  // Retained tiles are on their way out, so they are not loaded again; the new number only
  // outdates work still running for them.
  for (const auto& [key, tile] : retained_) ++tile->generation;
}

void VectorTileLayerState::reloadRefreshed(const std::function<bool(const TileKey&)>& test) {
  if (!mounted_) return;
  // Must come before the loads below, which could otherwise be answered from the cache with
  // results drawn from the old data.
  if (auto cache = resultCache()) cache->removeWhere(test);
  std::vector<DisplayTilePtr> tiles;
  for (const auto& [key, tile] : current_) {
    if (test(key)) tiles.push_back(tile);
  }
  for (const auto& tile : tiles) {
    tile->inputSet.reset();
    ++tile->generation;
    // Unlike refreshTiles(), this lets the new image fade in.
    startLoad(tile, gridPriorityOf(tile->key()), true);
  }
  for (const auto& [key, tile] : retained_) {
    if (test(key)) ++tile->generation;
  }
}

void VectorTileLayerState::revalidateSourcesOf(const DisplayTile& tile) {
  for (auto& [id, store] : vectorStores_) {
    if (store->isDisposed()) continue;
    const auto data = store->dataKeyFor(tile.key());
    // Only data that has left the memory cache is checked for staleness; a source without a data
    // key for this tile is passed over.
    if (data && !store->memoryCache().containsKey(*data)) store->revalidateIfStale(*data);
  }
  for (auto& [id, store] : rasterStores_) {
    if (store->isDisposed()) continue;
    const auto data = store->dataKeyFor(tile.key());
    if (data && !store->memoryCache().containsKey(*data)) store->revalidateIfStale(*data);
  }
}

// Result cache.

std::int64_t VectorTileLayerState::rasterCacheBytes() const {
  // The automatic budget follows the camera's size and the pixel ratio, so it can change from one
  // call to the next without new options.
  if (options_.rasterCacheBytes == VectorLayerOptions::kAutomaticBudget) {
    return autoRasterCacheBytesFor(camera_.width, camera_.height, devicePixelRatio());
  }
  return options_.rasterCacheBytes;
}

std::string VectorTileLayerState::signatureOf(const VectorLayerOptions& options, double ratio) const {
  return resultSignatureOf(options, ratio);
}

const std::string& VectorTileLayerState::resultSignature() {
  const double ratio = devicePixelRatio();
  const std::pair<std::uint64_t, double> key{optionsSerial_, ratio};
  // Compares the update count and ratio instead of the options themselves. After a signature for
  // (3, 2.0), a call with (3, 2.0) reuses it, while (4, 2.0) or (3, 3.0) builds another. The
  // returned reference shows the new text after that.
  if (signatureFor_ != key) {
    signature_ = signatureOf(options_, ratio);
    signatureFor_ = key;
  }
  return signature_;
}

std::shared_ptr<TileResultCache> VectorTileLayerState::resultCache() {
  const std::int64_t budget = rasterCacheBytes();
  if (budget < 1) return nullptr;
  return TileResultCache::forSignature(resultSignature(), budget);
}

// Labels.

void VectorTileLayerState::ensureLabelWorker() {
  if (labelWorkerWanted_) return;
  // Set before the call, since installLabelWorker() does nothing while it is false. Until then,
  // theme and sprite changes do not create a worker.
  labelWorkerWanted_ = true;
  installLabelWorker();
}

void VectorTileLayerState::installLabelWorker() {
  if (!labelWorkerWanted_) return;
  // A pass still pending was begun with the previous theme or sprites, so its placements are not
  // wanted.
  labelPainter_.dropPendingPass();
  const auto& layers = options_.theme->layers();
  const bool readsGeometry = std::any_of(layers.begin(), layers.end(), [](const ThemeLayerPtr& layer) {
    return layer->type() == ThemeLayerType::symbol && layer->readsGeometry;
  });
  // Symbol layers that read geometry are not handed to the worker, so it is removed and the
  // placing stays on this thread. A later theme without such layers gets a new worker.
  if (readsGeometry) {
    if (labelPainter_.worker) labelPainter_.worker->dispose();
    labelPainter_.worker.reset();
    return;
  }
  if (!labelPainter_.worker) {
    // A worker that fails leaves the placing to this thread: the next frame
    // does it.
    const std::weak_ptr<bool> alive = alive_;
    labelPainter_.worker = labels::createLabelWorker(labels::LabelPainter::workerPlacerFactory(), [this, alive] {
      if (!alive.expired() && *alive.lock()) repaint();
    });
  }
  // Runs for an existing worker as well, which is how it learns of a changed theme or sprite set.
  labelPainter_.worker->install(*options_.theme, options_.sprites.get());
}

bool VectorTileLayerState::anySymbolLayerCovers(double styleZoom) const {
  return labels::SymbolLayouter::anySymbolLayerCovers(*options_.theme, false, styleZoom);
}

std::optional<SymbolsPtr> VectorTileLayerState::layoutSymbols(const DisplayTileData& data, double styleZoom,
                                                              std::shared_ptr<labels::SymbolLayoutSteps>& steps,
                                                              const std::function<bool()>& yield) {
  // The steps hold the progress between calls, so the caller passes the same object until the
  // layout is done. No value means it yielded unfinished; a null pointer means it finished without
  // symbols. On success the symbols are moved out of the steps.
  if (!steps) steps = std::make_shared<labels::SymbolLayoutSteps>();
  if (!labels::SymbolLayouter::layoutSome(data, false, *options_.theme, styleZoom, *steps, yield)) return std::nullopt;
  if (steps->symbols.empty()) return SymbolsPtr();
  return std::make_shared<const SymbolInstances>(std::move(steps->symbols));
}

std::optional<SharedFuture<bool>> VectorTileLayerState::glyphsPending(const SymbolsPtr& symbols, double styleZoom) {
  return labelPainter_.glyphsPending(symbols, styleZoom);
}

std::size_t VectorTileLayerState::prewarm(const SymbolsPtr& symbols, std::size_t start,
                                          const std::function<bool()>& yield, double styleZoom) {
  return labelPainter_.prewarm(symbols, start, yield, styleZoom);
}

std::size_t VectorTileLayerState::symbolCount(const SymbolsPtr& symbols) const {
  return symbols ? symbols->size() : 0;
}

void VectorTileLayerState::mirror(const SymbolsPtr& symbols) { labelPainter_.mirror(symbols); }

LabelIdsPtr VectorTileLayerState::assignLabelIds(const TileKey& key, const SymbolsPtr& symbols,
                                                 const LabelIdsPtr& previous) {
  // A named empty list lets the conditional below yield a reference; a temporary there would copy
  // the whole symbol list.
  static const SymbolInstances kNone;
  return labelIdentities_.assign(key, symbols ? *symbols : kNone,
                                 previous ? std::span<const std::int32_t>(*previous) : std::span<const std::int32_t>());
}

void VectorTileLayerState::releaseLabelIds(const TileKey& key, const LabelIdsPtr& ids) {
  if (ids) labelIdentities_.release(key, *ids);
}

void VectorTileLayerState::labelCandidatesChanged() { retainedWithSymbols_.reset(); }

// Drawing inputs.

PatternResolver* VectorTileLayerState::patternResolver() {
  // Made on first use and again after a sprite change or a discard has dropped it. Null when the
  // options have no sprites.
  if (!patternResolver_ && options_.sprites) patternResolver_ = std::make_unique<PatternResolver>(options_.sprites);
  return patternResolver_.get();
}

std::optional<HeatmapList> VectorTileLayerState::layoutHeatmap(const DisplayTileData& data, double styleZoom) {
  const Theme& theme = *options_.theme;
  if (!HeatmapLayouter::any(theme)) return HeatmapList{};
  // No value differs from an empty list: the theme has heatmaps, but this data lacks their source,
  // so nothing can be concluded. An empty list says the theme draws none.
  if (!HeatmapLayouter::hasSource(theme, data)) return std::nullopt;
  const TimelineSection section("VT heatmap layout");
  return HeatmapLayouter::layout(data, theme, styleZoom);
}

std::optional<ExtrusionList> VectorTileLayerState::layoutExtrusions(const DisplayTileData& data, double styleZoom) {
  if (!perspectiveExtrusions()) return ExtrusionList{};
  const TimelineSection section("VT extrusion layout");
  return ExtrusionLayouter::layout(data, *extrusionLayers(), styleZoom);
}

std::int64_t VectorTileLayerState::overlayBytes(const HeatmapList& heatmap, const ExtrusionList& extrusions) const {
  std::int64_t bytes = 0;
  for (const auto& points : heatmap) bytes += points ? points->byteSize() : 0;
  for (const auto& layout : extrusions) bytes += layout ? layout->byteSize() : 0;
  return bytes;
}

// Tickers and repaints.

void VectorTileLayerState::repaint() {
  if (repaintListener_) repaintListener_();
}

void VectorTileLayerState::startRenderTicker() { renderTicker_->start(); }
void VectorTileLayerState::stopRenderTicker() { renderTicker_->stop(); }

void VectorTileLayerState::onRenderTick() {
  renderer_->pump();
  // Told after the pump, because lastPumpTime() then covers the run that has just ended.
  if (pumpListener_) pumpListener_(renderer_->lastPumpTime());
}

void VectorTileLayerState::ensureFadeTicker() {
  if (fadeTickerActive_) return;
  fadeTickerActive_ = true;
  if (!fadeTicker_->isActive()) fadeTicker_->start();
}

void VectorTileLayerState::requestFadeFrames() {
  if (fadeTickerActive_ || !mounted_) return;
  const std::weak_ptr<bool> alive = alive_;
  // The start waits until the current frame is over. Several requests may queue up before that;
  // ensureFadeTicker() ignores all but the first.
  frames_->afterFrame([this, alive] {
    if (alive.expired() || !mounted_) return;
    ensureFadeTicker();
  });
}

void VectorTileLayerState::onFadeTick() {
  const orvanta::Instant now = clock_->now();
  releaseRetainedIfReady(now);
  // Ghost labels, tile fades, label fades and a pending placement can each keep the ticker
  // running; it stops on the first tick that finds none of them.
  bool running = renderer_->expireGhostLabels(now);
  for (const auto& [key, tile] : current_) {
    if (tile->fadeProgress(now) < 1) {
      running = true;
    } else {
      // A finished fade no longer needs the image it came from, so the tile gives it up here.
      tile->clearFadeFrom();
    }
  }
  if (labelPainter_.hasActiveFades() || labelPainter_.placementPending()) running = true;
  // Also asked for on the last tick, so the view gets a frame with the fades complete before the
  // ticker stops.
  repaint();
  if (!running) {
    fadeTickerActive_ = false;
    fadeTicker_->stop();
  }
}

bool VectorTileLayerState::cameraStill() const {
  // A camera that has never moved counts as still. After a move at 1000 ms this is false at 1149
  // ms and true from 1150 ms.
  return !lastCameraMove_ || clock_->now() - *lastCameraMove_ >= kStillAfter;
}

void VectorTileLayerState::cameraMoved() { lastCameraMove_ = clock_->now(); }

std::int64_t VectorTileLayerState::imageBytes() const {
  std::int64_t bytes = 0;
  // A tile in mid-fade counts both its images: two of 512 × 512 pixels at 4 bytes each add 2 ×
  // 1,048,576 = 2,097,152 bytes. Missing images add nothing.
  const auto add = [&bytes](const QImage& image) { bytes += image.isNull() ? 0 : image.sizeInBytes(); };
  for (const DisplayTileMap* map : {&current_, &retained_}) {
    for (const auto& [key, tile] : *map) {
      add(tile->image());
      add(tile->fadeFromImage());
      add(tile->overImage());
      add(tile->fadeFromOverImage());
    }
  }
  return bytes;
}

}  // namespace tilevane
