/*
 * Answers tile requests from a shared image cache and otherwise loads, decodes and caches the
 * image in coroutines. obtain() tries the cache, then the reasons not to ask, then a single flight
 * running loadRaster(); stale bytes are answered first and handed to detachRaster(), which checks
 * them in the background. All state sits in a Core that the coroutines hold as well, so the store
 * may go away while they wait. They check core->disposed before they change the image cache.
 */
#include "tilevane/pipeline/raster_tile_store.h"

#include "tilevane/cache/single_flight.h"
#include "tilevane/core/tile_search.h"
#include "tilevane/pipeline/raster_decoding.h"

namespace tilevane {

namespace {

// Entries are never taken out, so a cache outlives the last store that used it and serves the next
// one with the same cache key.
std::map<std::string, std::shared_ptr<RasterImageCache>>& rasterImageCaches() {
  static std::map<std::string, std::shared_ptr<RasterImageCache>> caches;
  return caches;
}

RasterTilePtr tileOf(const TileKey& key, const QImage& image) {
  return std::make_shared<const RasterTile>(RasterTile{key, image});
}

}  // namespace

struct RasterTileStore::Core {
  Options options;
  std::unique_ptr<TileByteLoader> loader;
  std::shared_ptr<RasterImageCache> memory;
  // Keys the source has answered "absent" for; obtain() returns nullptr for them without asking
  // again.
  std::unordered_set<TileKey> absent;
  SingleFlight<TileKey, RasterTilePtr> flights;
  // Cancels the background refreshes at dispose(). Loads run under the joined token of their
  // flight instead.
  std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
  std::function<void(const TileKey&)> onRefreshed;
  bool disposed = false;

  // Holds the Core weakly, so the test does not keep it alive, and a Core that is gone counts as
  // disposed.
  TileByteLoader::IsDisposed disposedTest(const std::shared_ptr<Core>& self) const {
    return [weak = std::weak_ptr<Core>(self)] {
      auto core = weak.lock();
      return !core || core->disposed;
    };
  }
  bool elevation() const { return options.encoding.has_value(); }
  void log(const std::string& message) const {
    if (options.logger) options.logger(message);
  }
};

namespace {

using RasterCore = RasterTileStore::Core;

// `current` holds the bytes already answered with; empty bytes stand for a tile believed absent.
// Only a changed tile reaches the callback at the end: no result, an unavailable source or an
// undecodable image returns early and leaves the cached image in place.
QCoro::Task<void> revalidateRaster(std::shared_ptr<RasterCore> core, TileKey key, TileBytes current) {
  QCoro::Task<std::optional<TileBytesResult>> refreshing =
      core->loader->refresh(key, current, core->token, core->disposedTest(core));
  const std::optional<TileBytesResult> result = co_await std::move(refreshing);
  if (!result || core->disposed) co_return;
  switch (result->kind) {
    case TileBytesResult::Kind::unavailable:
      // The key was held absent only by an expired answer that could not be confirmed, so a later
      // obtain() may ask again.
      if (!current || current->empty()) core->absent.erase(key);
      co_return;
    case TileBytesResult::Kind::absent:
      core->absent.insert(key);
      core->memory->remove(key);
      break;
    case TileBytesResult::Kind::loaded: {
      QCoro::Task<QImage> decoding = decodeRasterImageOffThread(result->bytes, core->elevation());
      QImage image = co_await std::move(decoding);
      if (image.isNull() || core->disposed) co_return;
      core->absent.erase(key);
      core->memory->put(key, std::move(image));
      core->loader->noteSuccess(key);
      break;
    }
  }
  // Works on a copy, since the callback may replace or clear onRefreshed while it runs.
  if (auto callback = core->onRefreshed) callback(key);
}

// Starts the revalidation without waiting for it. The lambda captures nothing and takes everything
// as parameters: those live in the coroutine's frame, while captures would end with the lambda
// object at the first suspension. Nobody awaits the outcome, so exceptions are logged here.
void detachRaster(std::shared_ptr<RasterCore> core, TileKey key, TileBytes current) {
  [](std::shared_ptr<RasterCore> c, TileKey k, TileBytes bytes) -> QCoro::Task<void> {
    try {
      QCoro::Task<void> running = revalidateRaster(c, k, std::move(bytes));
      co_await std::move(running);
    } catch (const std::exception& e) {
      c->log("revalidation of " + k.toString() + " failed: " + e.what());
    } catch (...) {
      c->log("revalidation of " + k.toString() + " failed: unknown error");
    }
  }(std::move(core), key, std::move(current));
}

QCoro::Task<RasterTilePtr> loadRaster(std::shared_ptr<RasterCore> core, TileKey key,
                                      std::shared_ptr<JoinedCancellationToken> token) {
  if (core->disposed) co_return RasterTilePtr();
  QCoro::Task<TileBytesResult> loading = core->loader->load(key, token, core->disposedTest(core));
  const TileBytesResult bytes = co_await std::move(loading);
  if (bytes.kind == TileBytesResult::Kind::unavailable) co_return RasterTilePtr();
  if (bytes.kind == TileBytesResult::Kind::absent) {
    core->absent.insert(key);
    // Empty bytes, not a null pointer, mark the expired absence. If the source still lacks the
    // tile, refresh() then reports no change.
    if (bytes.stale) detachRaster(core, key, std::make_shared<const std::vector<std::uint8_t>>());
    co_return RasterTilePtr();
  }
  QCoro::Task<QImage> decoding = decodeRasterImageOffThread(bytes.bytes, core->elevation());
  QImage image = co_await std::move(decoding);
  if (core->disposed) co_return RasterTilePtr();
  if (image.isNull()) {
    // Bytes that are no usable image count as a failed load, so throttled() holds the key back for
    // a while.
    core->loader->noteFailure(key);
    if (bytes.stale) detachRaster(core, key, bytes.bytes);
    co_return RasterTilePtr();
  }
  core->memory->put(key, image);
  core->loader->noteSuccess(key);
  // Started after the put, so that a refreshed image replaces this one and not the other way
  // round.
  if (bytes.stale) detachRaster(core, key, bytes.bytes);
  co_return tileOf(key, image);
}

}  // namespace

RasterTileStore::RasterTileStore(Options options) : core_(std::make_shared<Core>()) {
  core_->loader = std::make_unique<TileByteLoader>(options.provider, options.byteCache, options.clock);
  // The provider must not be null. Options are read here and moved into the Core only at the end.
  auto& cache = rasterImageCaches()[options.provider->cacheKey()];
  if (!cache) {
    // The cost is the size in bytes: a 512 × 512 image counts 1048576, so the default budget of 12
    // << 20 holds twelve of them.
    cache = std::make_shared<RasterImageCache>(kMemoryEntries, options.memoryBudget, [](const QImage& image) {
      return static_cast<std::int64_t>(image.width()) * image.height() * 4;
    });
  }
  // The cache is shared, so the budget of the store created last applies to all stores of this
  // source.
  cache->setMaxCost(options.memoryBudget);
  core_->memory = cache;
  core_->options = std::move(options);
}

RasterTileStore::~RasterTileStore() { dispose(); }

std::optional<TileKey> RasterTileStore::dataKeyFor(const TileKey& display) const {
  const auto& provider = *core_->options.provider;
  return dataKeyForDisplay(display, core_->options.tileSize > 256 ? -1 : 0, provider.minzoom(), provider.maxzoom(),
                           true);
}

RasterTilePtr RasterTileStore::peek(const TileKey& key) {
  auto image = core_->memory->get(key);
  return image ? tileOf(key, *image) : nullptr;
}

RasterTilePtr RasterTileStore::peekWithAncestors(const TileKey& key) {
  return findWithAncestors(key, core_->options.provider->minzoom(), [this](const TileKey& k) { return peek(k); });
}

bool RasterTileStore::knownAbsent(const TileKey& key) const { return core_->absent.count(key) != 0; }

SharedFuture<RasterTilePtr> RasterTileStore::obtain(const TileKey& key, std::shared_ptr<CancellationToken> token) {
  // The cache comes first, so an image in memory is returned even for a throttled key or after
  // dispose().
  if (auto hit = peek(key)) {
    SharedPromise<RasterTilePtr> ready;
    ready.setValue(std::move(hit));
    return ready.future();
  }
  if (core_->disposed || knownAbsent(key) || core_->loader->throttled(key)) {
    SharedPromise<RasterTilePtr> none;
    none.setValue(nullptr);
    return none.future();
  }
  auto core = core_;
  // The load captures the Core and not the store, so it can end properly after the store is
  // destroyed.
  return core_->flights.run(
      key,
      [core, key](std::shared_ptr<JoinedCancellationToken> joined) { return loadRaster(core, key, std::move(joined)); },
      std::move(token));
}

// peek() does not look at an image's age; this does it for a tile already shown. Nothing happens
// when the cached bytes are still fresh or there are none.
void RasterTileStore::revalidateIfStale(const TileKey& key) {
  auto core = core_;
  [](std::shared_ptr<RasterCore> c, TileKey k) -> QCoro::Task<void> {
    try {
      QCoro::Task<TileBytes> reading = c->loader->expiredBytes(k);
      TileBytes bytes = co_await std::move(reading);
      if (bytes && !c->disposed) detachRaster(c, k, std::move(bytes));
    } catch (const std::exception& e) {
      c->log("revalidation of " + k.toString() + " failed: " + e.what());
    }
  }(std::move(core), key);
}

void RasterTileStore::setOnRefreshed(std::function<void(const TileKey&)> callback) {
  core_->onRefreshed = std::move(callback);
}

void RasterTileStore::dispose() {
  if (core_->disposed) return;
  // Set before the cancelling, so a coroutine that wakes up because of it already sees the store
  // as disposed. The image cache is left alone, as other stores may use it.
  core_->disposed = true;
  core_->token->cancel();
  core_->flights.clear();
  core_->loader->dispose();
  core_->onRefreshed = nullptr;
}

bool RasterTileStore::isDisposed() const { return core_->disposed; }
bool RasterTileStore::isElevation() const { return core_->elevation(); }
RasterImageCache& RasterTileStore::memoryCache() { return *core_->memory; }

void RasterTileStore::clearMemoryCaches() {
  // The caches are emptied but stay in the map, because living stores hold pointers to them.
  for (auto& [key, cache] : rasterImageCaches()) cache->clear();
}

}  // namespace tilevane
