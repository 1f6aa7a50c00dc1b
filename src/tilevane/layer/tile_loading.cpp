// The layer's tile bookkeeping: the grid over the camera, current and
// retained tiles, and the loading of one display tile.
#include <algorithm>

#include "tilevane/core/tile_search.h"
#include "tilevane/layer/vector_tile_layer_state.h"
#include "tilevane/render/hillshade/hillshade_programs.h"
#include "tilevane/render/hillshade/hillshade_renderer.h"

namespace tilevane {

namespace {

std::size_t countOf(const SymbolsPtr& symbols) { return symbols ? symbols->size() : 0; }

// The source's name in an input set.
std::string rasterInput(const std::string& id) { return "raster:" + id; }

}  // namespace

void VectorTileLayerState::build(const LayerCamera& camera) {
  // A camera with a value that is not finite has no grid and no style zoom:
  // it is ignored, and the last good one stays.
  if (!camera.isFinite() || camera.width < 0 || camera.height < 0) return;
  // The camera is stored before the two updates, which can start loads that run at once up to
  // their first wait.
  camera_ = camera;
  built_ = true;
  updateLabelCamera(camera);
  updateGrid(camera);
}

// Only position, rotation and zoom count as a camera move, so a resize alone returns early. The
// very first camera is recorded without cameraMoved, as there is nothing to have moved from, but
// it still marks the candidates as changed.
void VectorTileLayerState::updateLabelCamera(const LayerCamera& camera) {
  const LabelCameraRecord record{camera.latitude, camera.longitude, camera.rotationDegrees, camera.zoom};
  if (labelCamera_ == record) return;
  if (labelCamera_) cameraMoved();
  labelCamera_ = record;
  renderer_->labelCandidatesChanged();
}

// The tile set is rebuilt only when the grid differs from the last one, while retained tiles are
// pruned for every camera that has a grid, because the view can slide off a retained tile without
// the grid changing.
void VectorTileLayerState::updateGrid(const LayerCamera& camera) {
  const auto grid = GridLayout::forCamera(GridCamera::rotated(camera.zoom, camera.latitude, camera.longitude,
                                                              camera.width, camera.height, camera.rotationRadians()));
  if (!grid) return;
  if (grid != grid_) {
    grid_ = grid;
    const std::int64_t z = grid->z();
    // On a new zoom level all current tiles become retained ones, so their images can stay under
    // the new level until it is ready.
    if (currentZoom_ != z) {
      for (auto& [key, tile] : current_.takeAll()) {
        // Zooming away and back can leave an older retained tile with the same key. It is taken
        // out and disposed of first, so that one key never stands for two retained tiles.
        if (DisplayTilePtr under = retained_.take(key)) {
          renderer_->parkGhostLabels(*under);
          disposeTile(*under);
        }
        tile->clearFadeFrom();
        pinToDrawn(*tile);
        retained_.add(key, std::move(tile));
      }
      currentZoom_ = z;
    }
    // Keys are gathered first because taking a tile out would change the map being walked. Tiles
    // that left the grid on the same level are disposed of directly, not retained; after a level
    // change current_ is empty here.
    std::vector<TileKey> gone;
    for (const auto& [key, tile] : current_) {
      if (key.z() != z || key.x() < grid->minX() || key.x() > grid->maxX() || key.y() < grid->minY() ||
          key.y() > grid->maxY()) {
        gone.push_back(key);
      }
    }
    for (const TileKey& key : gone) {
      if (DisplayTilePtr tile = current_.take(key)) disposeTile(*tile);
    }
    for (const TileKey& key : grid->keysByDistance()) {
      if (current_.contains(key)) continue;
      auto tile = std::make_shared<DisplayTile>(key, clock_, timers_);
      // The tile enters the map before its load starts, since the load can finish inside this call
      // when the result cache has the tile. Tiles already in the map keep the load they have.
      current_.add(key, tile);
      startLoad(tile, grid->priorityOf(key));
    }
    renderer_->labelCandidatesChanged();
  }
  pruneRetained(camera);
}

// Cuts a tile's labels down to those on screen and gives the other ids back. It is called as a
// tile becomes retained, so a retained tile brings no new labels into view. No index list means
// there is nothing to cut.
void VectorTileLayerState::pinToDrawn(DisplayTile& tile) {
  const LabelIdsPtr& ids = tile.labelIds();
  if (!ids) return;
  const auto drawn = labels::drawnLabels(*ids, drawnLabelIds_);
  if (!drawn) return;
  auto keptSymbols = std::make_shared<SymbolInstances>();
  auto keptIds = std::make_shared<LabelIds>();
  LabelIds released;
  std::size_t next = 0;
  for (std::size_t i = 0; i < ids->size(); ++i) {
    // Walks ids and indexes together, which relies on the indexes ascending. With ids {7, 8, 9}
    // and indexes {0, 2}, 7 and 9 are kept and 8 is released.
    if (next < drawn->size() && static_cast<std::size_t>((*drawn)[next]) == i) {
      if (tile.symbols() && i < tile.symbols()->size()) keptSymbols->push_back((*tile.symbols())[i]);
      keptIds->push_back((*ids)[i]);
      ++next;
    } else {
      released.push_back((*ids)[i]);
    }
  }
  labelIdentities_.release(tile.key(), released);
  // With nothing kept the symbols become null, but the ids become an empty list, so labelIds()
  // still reads as set.
  tile.replaceLabels(keptSymbols->empty() ? nullptr : std::move(keptSymbols),
                     keptIds->empty() ? emptyLabelIds() : LabelIdsPtr(std::move(keptIds)));
}

// Callers take the tile out of its map first. The renderer and the label identities are served
// before dispose() because both still work from the tile's contents, its key and label ids among
// them.
void VectorTileLayerState::disposeTile(DisplayTile& tile) {
  if (tile.extrusions && !tile.extrusions->empty()) renderer_->labelCandidatesChanged();
  renderer_->removeTile(tile);
  if (tile.labelIds()) labelIdentities_.release(tile.key(), *tile.labelIds());
  tile.dispose();
}

void VectorTileLayerState::dropRetained(const std::vector<TileKey>& keys) {
  if (keys.empty()) return;
  for (const TileKey& key : keys) {
    if (DisplayTilePtr tile = retained_.take(key)) {
      // Ghost labels are parked while the tile still holds its labels and ids; disposeTile
      // releases those ids.
      renderer_->parkGhostLabels(*tile);
      disposeTile(*tile);
    }
  }
  renderer_->labelCandidatesChanged();
}

std::vector<TileStatus> VectorTileLayerState::currentStatuses(orvanta::Instant now) const {
  std::vector<TileStatus> statuses;
  statuses.reserve(current_.size());
  for (const auto& [key, tile] : current_) {
    // The values after the key are: has final symbols (provisional ones do not count), still waits
    // for its image or symbols, and has finished fading in.
    statuses.push_back({key, !tile->symbolsProvisional() && countOf(tile->symbols()) > 0,
                        tile->state() == TileState::loading || tile->symbolsPending(), tile->fadeProgress(now) >= 1});
  }
  return statuses;
}

void VectorTileLayerState::releaseRetainedIfReady() { releaseRetainedIfReady(clock_->now()); }

void VectorTileLayerState::releaseRetainedIfReady(orvanta::Instant now) {
  if (retained_.empty() || !currentLevelReady(currentStatuses(now))) return;
  // The keys are copied because dropRetained removes entries from the map this loop walks.
  std::vector<TileKey> keys;
  for (const auto& [key, tile] : retained_) keys.push_back(key);
  dropRetained(keys);
}

// Drops a retained tile as soon as it is of no use: the current level is ready, the tile has no
// image to show, or it lies outside the view.
void VectorTileLayerState::pruneRetained(const LayerCamera& camera) {
  if (retained_.empty()) return;
  const bool ready = currentLevelReady(currentStatuses(clock_->now()));
  const GridCamera box = GridCamera::rotated(camera.zoom, camera.latitude, camera.longitude, camera.width,
                                             camera.height, camera.rotationRadians());
  // The centre is taken at zoom 0 and scaled by 2^zoom, which also works for fractional zooms.
  // With cx0 = 100 and zoom 3, cx is 800, and a box 400 wide spans 600 to 1000.
  const auto [cx0, cy0] = GridLayout::worldPixel(camera.latitude, camera.longitude, 0);
  const double world = std::exp2(camera.zoom);
  const double cx = cx0 * world, cy = cy0 * world;
  const TileRect bounds{cx - box.width / 2, cy - box.height / 2, cx + box.width / 2, cy + box.height / 2};
  std::vector<TileKey> dropped;
  for (const auto& [key, tile] : retained_) {
    const TileRect rect = GridLayout::displayTileRect(key, camera.zoom);
    // The comparisons are strict, so a tile that only touches the edge of the view does not count
    // as overlapping.
    const bool overlaps = rect.right > bounds.left && bounds.right > rect.left && rect.bottom > bounds.top &&
                          bounds.bottom > rect.top;
    if (ready || !tile->hasImage() || !overlaps) dropped.push_back(key);
  }
  dropRetained(dropped);
}

// Tells whether a retained image lies under this key; restoreResult fades a tile in only when one
// does.
bool VectorTileLayerState::coveredByRetained(const TileKey& key) const {
  return std::any_of(retained_.begin(), retained_.end(), [&key](const DisplayTileMap::Entry& entry) {
    return entry.second->hasImage() && tilesOverlap(entry.first, key);
  });
}

TileKeySet VectorTileLayerState::retainedKeysWithSymbols() const {
  const std::vector<TileStatus> statuses = currentStatuses(clock_->now());
  TileKeySet keys;
  for (const auto& [key, tile] : retained_) {
    if (retainedSymbolsNeeded(statuses, countOf(tile->symbols()) > 0, key)) keys.insert(key);
  }
  return keys;
}

// The range is half open: a layer with minzoom 5 and maxzoom 9 draws at 5 and at 8.9 but not at 9.
// An elevation source that no hillshade layer uses never draws, so loadTile does not fetch it.
bool VectorTileLayerState::demDrawsAt(const std::string& sourceId, double styleZoom) const {
  auto it = hillshadeLayers_.find(sourceId);
  if (it == hillshadeLayers_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [styleZoom](const HillshadeThemeLayer* layer) {
    return layer->minzoom <= styleZoom && styleZoom < layer->maxzoom;
  });
}

std::vector<TileKey> VectorTileLayerState::demNeighbourKeys(const TileKey& display, const TileKey& data) const {
  std::vector<TileKey> keys;
  for (const auto& [dx, dy] : HillshadeRenderer::neighboursNeeded(display, data)) {
    if (auto key = HillshadeRenderer::neighbourKey(data, dx, dy)) keys.push_back(*key);
  }
  return keys;
}

// Collects only neighbours the stores already hold and starts no loads. It goes by each raster's
// own key, which may be an ancestor's when the raster is a substitute, so the neighbours match the
// level actually drawn.
RasterTileLists VectorTileLayerState::peekDemNeighbours(const TileKey& display, const RasterTiles& rasters) {
  RasterTileLists out;
  for (const auto& [id, raster] : rasters) {
    if (!raster || !demEncodings_.count(id)) continue;
    auto store = std::find_if(rasterStores_.begin(), rasterStores_.end(), [&](const auto& s) { return s.first == id; });
    if (store == rasterStores_.end()) continue;
    std::vector<RasterTilePtr> found;
    for (const TileKey& key : demNeighbourKeys(display, raster->key)) {
      if (auto tile = store->second->peek(key)) found.push_back(std::move(tile));
    }
    if (!found.empty()) out[id] = std::move(found);
  }
  return out;
}

void VectorTileLayerState::startLoad(const DisplayTilePtr& tile, std::int64_t priority, bool fadeIn) {
  // The task runs on its own; whatever it finds after a wait, it checks the
  // layer, the stores' generation and the tile first.
  QCoro::Task<void> task = loadTile(tile, priority, fadeIn);
  (void)task;
}

// Finishes a tile from the result cache without asking any store: the image is set at once, while
// symbols go through the renderer's queue as a complete job marked as cached. As no source was
// consulted, the last step passes the tile on for revalidation.
void VectorTileLayerState::restoreResult(DisplayTile& tile, const TileResult& result, std::int64_t priority,
                                         bool fadeIn) {
  tile.inputSet = result.inputSet;
  tile.heatmap = result.heatmap;
  tile.extrusions = result.extrusions;
  const bool hasSymbols = result.symbols != nullptr;
  const bool fade = fadeIn && options_.tileFadeDuration.count() > 0 && coveredByRetained(tile.key());
  tile.setImage(fade, result.image, result.overImage, false, hasSymbols);
  if (hasSymbols) {
    auto job = std::make_shared<RenderJob>();
    job->complete = true;
    job->provisional = false;
    job->fromCache = true;
    job->symbols = result.symbols;
    // The job carries the tile's generation at this moment, which ties it to this state of the
    // tile.
    job->tileGeneration = tile.generation;
    job->priority = priority;
    job->fadeIn = fadeIn;
    renderer_->enqueueSymbols(tile, std::move(job));
    if (active_ && !renderTickerActive()) renderTicker_->start();
  } else {
    renderer_->setTileSymbols(tile, nullptr, false);
  }
  renderer_->labelCandidatesChanged();
  repaint();
  ensureFadeTicker();
  revalidateSourcesOf(tile);
}

// Loads in stages: the result cache, then what the stores hold, then a provisional image from
// substitutes while the rest arrives, then the final image and perhaps a retry. The tile pointer
// is taken by value so the tile outlives each wait; after a wait, alive must be checked before any
// member is touched.
QCoro::Task<void> VectorTileLayerState::loadTile(DisplayTilePtr tile, std::int64_t priority, bool fadeIn) {
  const std::weak_ptr<bool> alive = alive_;
  const std::uint64_t generation0 = storeGeneration_;
  const std::uint64_t tileGeneration0 = tile->generation;

  // Only a fresh current tile may use a cached result. A retry always finds inputSet filled and so
  // goes to the stores.
  if (!tile->inputSet && !isRetained(*tile)) {
    if (auto cache = resultCache()) {
      if (TileResultPtr result = cache->get(tile->key())) {
        restoreResult(*tile, *result, priority, fadeIn);
        co_return;
      }
    }
  }

  struct PendingSource {
    std::string id;
    TileKey key;
    SharedFuture<PreparedTilePtr> future;
    TileStore* store;
  };
  struct PendingRaster {
    std::string id;
    TileKey key;
    SharedFuture<RasterTilePtr> future;
    RasterTileStore* store;
  };
  SourceTiles ready;
  std::vector<PendingSource> pending;
  for (auto& [id, store] : vectorStores_) {
    const auto key = store->dataKeyFor(tile->key());
    if (!key) continue;
    if (PreparedTilePtr hit = store->peek(*key)) {
      ready[id] = std::move(hit);
    } else {
      // Each missing source is requested here, before the first wait, so the loads overlap instead
      // of running one after another. A source without a data key for this tile was skipped above
      // and never counts as missing.
      pending.push_back({id, *key, store->obtain(*key, tile->token(), priority), store.get()});
    }
  }

  const double styleZoom = styleZoomOf(double(tile->key().z()));
  RasterTiles readyRasters;
  std::vector<PendingRaster> pendingRasters;
  // Keys each raster source should have delivered (for completeness).
  std::vector<std::pair<RasterTileStore*, TileKey>> rasterKeys;
  for (auto& [id, store] : rasterStores_) {
    const bool dem = demEncodings_.count(id) != 0;
    if (dem && !demDrawsAt(id, styleZoom)) continue;
    const auto key = store->dataKeyFor(tile->key());
    if (!key) continue;
    // Hits and pending keys are both recorded, so the completeness check further down covers each
    // raster source that was asked.
    rasterKeys.emplace_back(store.get(), *key);
    if (RasterTilePtr hit = store->peek(*key)) {
      readyRasters[id] = std::move(hit);
    } else {
      pendingRasters.push_back({id, *key, store->obtain(*key, tile->token()), store.get()});
    }
  }

  RasterTileLists neighbours;
  struct PendingNeighbour {
    std::string id;
    TileKey key;
    SharedFuture<RasterTilePtr> future;
    RasterTileStore* store;
  };
  std::vector<PendingNeighbour> pendingNeighbours;
  for (auto& [id, store] : rasterStores_) {
    if (!demEncodings_.count(id) || !demDrawsAt(id, styleZoom)) continue;
    const auto key = store->dataKeyFor(tile->key());
    if (!key) continue;
    for (const TileKey& neighbour : demNeighbourKeys(tile->key(), *key)) {
      if (RasterTilePtr hit = store->peek(neighbour)) {
        neighbours[id].push_back(std::move(hit));
      } else if (!store->knownAbsent(neighbour)) {
        pendingNeighbours.push_back({id, neighbour, store->obtain(neighbour, tile->token()), store.get()});
      }
    }
  }

  // Missing neighbours alone bring no provisional image; only a missing source or raster of the
  // tile itself does.
  if (!pending.empty() || !pendingRasters.empty()) {
    // These are copies, because ready and readyRasters are still needed for the final image.
    SourceTiles substitutes = ready;
    RasterTiles substituteRasters = readyRasters;
    DescendantSources descendants;
    RasterTileLists descendantRasters;
    for (const PendingSource& p : pending) {
      // An ancestor is preferred, as it stands in for the tile by itself; descendants are searched
      // for only when there is none.
      if (PreparedTilePtr ancestor = p.store->peekWithAncestors(p.key)) {
        substitutes[p.id] = std::move(ancestor);
        continue;
      }
      const std::int64_t maxZoom = p.store->provider().maxzoom();
      auto found = findDescendants(p.key, maxZoom, [&p](const TileKey& key) -> std::optional<PreparedTilePtr> {
        auto hit = p.store->memoryCache().get(key);
        if (!hit || !*hit) return std::nullopt;
        return *hit;
      });
      if (!found.empty()) descendants[p.id] = std::move(found);
    }
    for (const PendingRaster& p : pendingRasters) {
      if (RasterTilePtr ancestor = p.store->peekWithAncestors(p.key)) {
        substituteRasters[p.id] = std::move(ancestor);
        continue;
      }
      std::int64_t maxZoom = GridLayout::kMaxZoom;
      if (options_.rasterSources) {
        if (auto it = options_.rasterSources->find(p.id); it != options_.rasterSources->end() && it->second.provider) {
          maxZoom = it->second.provider->maxzoom();
        }
      }
      auto found = findDescendants(p.key, maxZoom, [&p](const TileKey& key) -> std::optional<RasterTilePtr> {
        RasterTilePtr hit = p.store->peek(key);
        if (!hit) return std::nullopt;
        return hit;
      });
      if (!found.empty()) descendantRasters[p.id] = std::move(found);
    }
    if (!substitutes.empty() || !substituteRasters.empty() || !descendants.empty() || !descendantRasters.empty()) {
      RasterRequest request;
      // This must come before substituteRasters is moved into the request, since it reads the keys
      // from it.
      request.neighbourRasters = peekDemNeighbours(tile->key(), substituteRasters);
      request.sources = std::move(substitutes);
      request.rasters = std::move(substituteRasters);
      request.priority = priority;
      request.provisional = true;
      request.fadeIn = true;
      request.complete = false;
      request.descendantSources = std::move(descendants);
      request.descendantRasters = std::move(descendantRasters);
      renderer_->enqueueRaster(*tile, std::move(request));
    }
    // The loads are already running, so awaiting them in turn takes about as long as the slowest.
    // A null delivery stays out of ready and later marks the tile incomplete.
    for (PendingSource& p : pending) {
      const SharedFuture<PreparedTilePtr> future = p.future;
      PreparedTilePtr delivered = co_await future;
      if (alive.expired()) co_return;
      if (delivered) ready[p.id] = std::move(delivered);
    }
    for (PendingRaster& p : pendingRasters) {
      const SharedFuture<RasterTilePtr> future = p.future;
      RasterTilePtr delivered = co_await future;
      if (alive.expired()) co_return;
      if (delivered) readyRasters[p.id] = std::move(delivered);
    }
  }
  std::vector<std::pair<std::string, TileKey>> deliveredNeighbours;
  bool neighbourMissing = false;
  for (PendingNeighbour& p : pendingNeighbours) {
    const SharedFuture<RasterTilePtr> future = p.future;
    RasterTilePtr delivered = co_await future;
    if (alive.expired()) co_return;
    if (delivered) {
      deliveredNeighbours.emplace_back(p.id, p.key);
      neighbours[p.id].push_back(std::move(delivered));
    } else if (!p.store->knownAbsent(p.key)) {
      neighbourMissing = true;
    }
  }
  bool demDraws = false;
  for (const auto& [id, encoding] : demEncodings_) demDraws = demDraws || demDrawsAt(id, styleZoom);
  // The final image of a tile with visible hillshade waits for the programs. The outcome of the
  // load is ignored, so the tile goes on either way.
  if (demDraws && !HillshadePrograms::loaded()) {
    const auto programs = HillshadePrograms::load();
    (void)co_await programs;
    if (alive.expired()) co_return;
  }

  // The layer may have been unmounted, its stores replaced or the tile changed or cancelled during
  // the waits; what was collected then no longer belongs to this tile and is dropped.
  if (!mounted_ || storeGeneration_ != generation0 || tile->generation != tileGeneration0 ||
      tile->token()->isCancelled()) {
    co_return;  // the collected images go with their handles
  }
  bool incomplete = neighbourMissing;
  for (const PendingSource& p : pending) incomplete = incomplete || !ready.count(p.id);
  for (const auto& [store, key] : rasterKeys) {
    // The store is looked up by pointer to recover its source id. A raster that is missing but
    // known to be absent leaves the tile complete.
    const auto it = std::find_if(rasterStores_.begin(), rasterStores_.end(),
                                 [store = store](const auto& s) { return s.second.get() == store; });
    if (it == rasterStores_.end()) continue;
    if (!readyRasters.count(it->first) && !store->knownAbsent(key)) incomplete = true;
  }

  // The set names what the image is made from: a vector source "a", a raster source "b" and an
  // awaited neighbour of it give "a", "raster:b" and "raster:b:" plus the key. The prefix keeps a
  // raster source apart from a vector source with the same id.
  std::set<std::string> inputs;
  for (const auto& [id, prepared] : ready) inputs.insert(id);
  for (const auto& [id, raster] : readyRasters) inputs.insert(rasterInput(id));
  for (const auto& [id, key] : deliveredNeighbours) inputs.insert(rasterInput(id) + ":" + key.toString());
  // Equal inputs would give the same picture, so a retry that gained nothing draws nothing. New
  // inputs reset the count, which makes kMaxRetries a limit on attempts without progress, not on
  // attempts in total.
  if (tile->inputSet != inputs) {
    tile->inputSet = std::move(inputs);
    tile->retries = 0;
    RasterRequest request;
    request.sources = std::move(ready);
    request.rasters = std::move(readyRasters);
    request.neighbourRasters = std::move(neighbours);
    request.priority = priority;
    request.provisional = false;
    request.fadeIn = fadeIn;
    request.complete = !incomplete;
    renderer_->enqueueRaster(*tile, std::move(request));
  }
  if (incomplete && tile->retries < kMaxRetries) {
    ++tile->retries;
    // The timer holds the tile weakly, so a waiting retry does not keep a discarded tile alive.
    std::weak_ptr<DisplayTile> weakTile = tile;
    tile->scheduleRetry(kLoadRetryDelay, [this, alive, weakTile, generation0, priority] {
      DisplayTilePtr retried = weakTile.lock();
      // alive is tested first because mounted_ and storeGeneration_ can be read only while the
      // layer exists.
      if (alive.expired() || !retried || !mounted_ || storeGeneration_ != generation0) return;
      startLoad(retried, priority, true);
    });
  }
}

}  // namespace tilevane
