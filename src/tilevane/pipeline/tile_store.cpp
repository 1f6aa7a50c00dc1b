/*
 * Loads, prepares and remembers the vector tiles of one provider. obtain answers from memory or
 * starts loadTile through flights; loadTile gets bytes from the loader, has the executor prepare
 * them and stores the tile. Stale bytes also start revalidate in the background, which replaces
 * the tile if the source has changed and reports the key through onRefreshed. The coroutines share
 * ownership of Core and may outlive the store, so they test disposed again before storing a
 * prepared tile. Stores with equal signatures share one process-wide memory cache.
 */
#include "tilevane/pipeline/tile_store.h"

#include "tilevane/cache/single_flight.h"
#include "tilevane/core/tile_search.h"

namespace tilevane {

namespace {

// Entries are emptied but not removed, so a later store with the same signature finds its cache
// again.
std::map<std::string, std::shared_ptr<PreparedTileCache>>& preparedTileCaches() {
  static std::map<std::string, std::shared_ptr<PreparedTileCache>> caches;
  return caches;
}

// Puts a backslash before the characters that structure a memory signature, so that one inside a
// name is not read as a separator: a|b becomes a\|b.
void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '\\' || c == '|' || c == ':' || c == ',' || c == '#' || c == '=') out += '\\';
    out += c;
  }
}

// Stands for a tile the source does not have. Keeping it in memory makes the next obtain() a hit
// instead of another request.
PreparedTilePtr emptyTile(const TileKey& key) {
  auto tile = std::make_shared<PreparedTile>();
  tile->key = key;
  tile->byteSize = TileStore::kEmptyTileSize;
  return tile;
}

}  // namespace

struct TileStore::Core {
  Options options;
  std::unique_ptr<TileByteLoader> loader;
  std::shared_ptr<PreparedTileCache> memory;
  std::string signature;
  SingleFlight<TileKey, PreparedTilePtr> flights;
  // Cancelled by dispose() and used for background refreshes; loads started by obtain() run under
  // the joined token of their callers instead.
  std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
  std::function<void(const TileKey&)> onRefreshed;
  bool disposed = false;

  // Holds Core weakly, because Core owns the loader that receives this test and a strong pointer
  // kept there would form a cycle. A Core that is gone counts as disposed.
  TileByteLoader::IsDisposed disposedTest(const std::shared_ptr<Core>& self) const {
    return [weak = std::weak_ptr<Core>(self)] {
      auto core = weak.lock();
      return !core || core->disposed;
    };
  }

  PrepareInputPtr inputFor(const TileKey& key, TileBytes bytes) const {
    auto input = std::make_shared<PrepareInput>();
    input->z = key.z();
    input->x = key.x();
    input->y = key.y();
    input->bytes = std::move(bytes);
    input->wanted = options.wanted;
    input->promoteIds = options.promoteIds;
    // idsAt() and at() write to their memos, so inputs sharing a plan must not be built on several
    // threads at once. Without a plan the fields keep their defaults.
    if (options.filterPlan) input->filterIds = options.filterPlan->idsAt(key.z());
    if (options.meshPlan) input->extrusionLayers = options.meshPlan->at(key.z());
    return input;
  }

  void log(const std::string& message) const {
    if (options.logger) options.logger(message);
  }
};

namespace {

using StoreCore = TileStore::Core;

// Checks one tile against the source and swaps it in memory if it changed; current is the data now
// in use, null or empty for an absent tile. The parameters are taken by value so that they live in
// the coroutine frame across the waits.
QCoro::Task<void> revalidate(std::shared_ptr<StoreCore> core, TileKey key, TileBytes current, std::int64_t priority) {
  QCoro::Task<std::optional<TileBytesResult>> refreshing =
      core->loader->refresh(key, current, core->token, core->disposedTest(core));
  const std::optional<TileBytesResult> result = co_await std::move(refreshing);
  if (!result || core->disposed) co_return;
  switch (result->kind) {
    case TileBytesResult::Kind::unavailable:
      // A failed check of an absent tile lets the next obtain() ask again.
      if (!current || current->empty()) core->memory->remove(key);
      co_return;
    case TileBytesResult::Kind::absent:
      core->memory->put(key, emptyTile(key));
      break;
    case TileBytesResult::Kind::loaded: {
      const SharedFuture<PreparedTilePtr> preparing =
          core->options.executor->prepare(core->inputFor(key, result->bytes), core->token, priority);
      PreparedTilePtr tile = co_await preparing;
      // The store may have been disposed of while the executor was working.
      if (core->disposed) co_return;
      if (!tile) {
        // A null tile without cancellation is a failed preparation and throttles the key; a
        // cancelled one says nothing about the tile.
        if (!core->token->isCancelled()) core->loader->noteFailure(key);
        co_return;
      }
      core->memory->put(key, std::move(tile));
      core->loader->noteSuccess(key);
      break;
    }
  }
  // Runs after memory holds the new tile, so the callback can read it at once. The copy keeps the
  // function alive if it calls setOnRefreshed() or dispose() itself.
  if (auto callback = core->onRefreshed) callback(key);
}

// Lets a background revalidation run on its own; a failure only becomes log text.
void detach(std::shared_ptr<StoreCore> core, TileKey key, TileBytes current, std::int64_t priority) {
  // The lambda captures nothing because its closure ends with this statement, while its parameters
  // stay in the coroutine frame. The coroutine carries on after the returned task is dropped.
  [](std::shared_ptr<StoreCore> c, TileKey k, TileBytes bytes, std::int64_t p) -> QCoro::Task<void> {
    try {
      QCoro::Task<void> running = revalidate(c, k, std::move(bytes), p);
      co_await std::move(running);
    } catch (const std::exception& e) {
      c->log("revalidation of " + k.toString() + " failed: " + e.what());
    } catch (...) {
      c->log("revalidation of " + k.toString() + " failed: unknown error");
    }
  }(std::move(core), key, std::move(current), priority);
}

// Gives null when the store is disposed, no bytes are available, or preparation fails or is
// cancelled. Stale bytes are prepared and returned like fresh ones, with their revalidation
// following on its own.
QCoro::Task<PreparedTilePtr> loadTile(std::shared_ptr<StoreCore> core, TileKey key, std::int64_t priority,
                                      std::shared_ptr<JoinedCancellationToken> token) {
  if (core->disposed) co_return PreparedTilePtr();
  QCoro::Task<TileBytesResult> loading = core->loader->load(key, token, core->disposedTest(core));
  const TileBytesResult bytes = co_await std::move(loading);
  switch (bytes.kind) {
    case TileBytesResult::Kind::unavailable:
      co_return PreparedTilePtr();
    case TileBytesResult::Kind::absent: {
      auto tile = emptyTile(key);
      core->memory->put(key, tile);
      // The empty vector tells revalidate that the tile in memory is an absent one, so a failed
      // check removes it.
      if (bytes.stale) detach(core, key, std::make_shared<const std::vector<std::uint8_t>>(), priority);
      co_return tile;
    }
    case TileBytesResult::Kind::loaded:
      break;
  }
  const SharedFuture<PreparedTilePtr> preparing =
      core->options.executor->prepare(core->inputFor(key, bytes.bytes), token, priority);
  PreparedTilePtr tile = co_await preparing;
  if (core->disposed) co_return PreparedTilePtr();
  if (tile) {
    core->memory->put(key, tile);
    // Noted only after preparation, since bytes that arrive but cannot be prepared count as a
    // failure too.
    core->loader->noteSuccess(key);
  } else if (!token->isCancelled()) {
    core->loader->noteFailure(key);
  }
  // Started after the put above, so that the refreshed tile replaces the stale one and not the
  // reverse.
  if (bytes.stale) detach(core, key, bytes.bytes, priority);
  co_return tile;
}

}  // namespace

TileStore::TileStore(Options options) : core_(std::make_shared<Core>()) {
  core_->signature = memorySignatureOf(options.provider->cacheKey(), options.wanted, options.promoteIds,
                                       options.meshPlan.get());
  core_->loader = std::make_unique<TileByteLoader>(options.provider, options.byteCache, options.clock);
  // A new signature creates a null entry here, which is filled through the reference.
  auto& cache = preparedTileCaches()[core_->signature];
  if (!cache) {
    cache = std::make_shared<PreparedTileCache>(kMemoryEntries, options.memoryBudget,
                                                [](const PreparedTilePtr& tile) { return tile->byteSize; });
  }
  // The latest store's budget wins.
  cache->setMaxCost(options.memoryBudget);
  core_->memory = cache;
  // Moved last, because the lines above still read options.
  core_->options = std::move(options);
}

TileStore::~TileStore() { dispose(); }

// Stores whose tiles are prepared differently need different texts, or one would draw tiles
// lacking what it asked for. Provider key p and layer road with the one key class and its id from
// ref give p|road:class#id=ref; without a key set the middle part is road:*.
std::string TileStore::memorySignatureOf(const std::string& providerCacheKey,
                                         const std::map<std::string, PrepareInput::KeySet>& wanted,
                                         const std::map<std::string, std::string>& promoteIds,
                                         const TileMeshPlan* meshPlan) {
  std::string out = providerCacheKey;
  // std::map orders names by their bytes: UTF-8 byte order is code-point order.
  for (const auto& [name, keys] : wanted) {
    out += '|';
    appendEscaped(out, name);
    out += ':';
    if (!keys) {
      out += '*';
    } else {
      bool first = true;
      for (const auto& key : *keys) {
        if (!first) out += ',';
        first = false;
        appendEscaped(out, key);
      }
    }
    if (auto promote = promoteIds.find(name); promote != promoteIds.end()) {
      out += "#id=";
      appendEscaped(out, promote->second);
    }
    if (meshPlan) {
      if (auto mesh = meshPlan->signatureOf(name)) out += "#mesh=" + *mesh;
    }
  }
  return out;
}

void TileStore::clearMemoryCaches() {
  for (auto& [signature, cache] : preparedTileCaches()) cache->clear();
}

std::optional<TileKey> TileStore::dataKeyFor(const TileKey& display) const {
  const auto& provider = *core_->options.provider;
  return dataKeyForDisplay(display, core_->options.tileOffset, provider.minzoom(), provider.maxzoom());
}

PreparedTilePtr TileStore::peek(const TileKey& key) { return core_->memory->get(key).value_or(nullptr); }

// Looks in memory only and starts no load.
PreparedTilePtr TileStore::peekWithAncestors(const TileKey& key) {
  return findWithAncestors(key, core_->options.provider->minzoom(), [this](const TileKey& k) { return peek(k); });
}

SharedFuture<PreparedTilePtr> TileStore::obtain(const TileKey& key, std::shared_ptr<CancellationToken> token,
                                                std::int64_t priority) {
  // Memory comes first, so a tile already there is served even when its key is throttled or the
  // store is disposed.
  if (auto hit = core_->memory->get(key)) {
    SharedPromise<PreparedTilePtr> ready;
    ready.setValue(*hit);
    return ready.future();
  }
  if (core_->disposed || core_->loader->throttled(key)) {
    SharedPromise<PreparedTilePtr> none;
    none.setValue(nullptr);
    return none.future();
  }
  // The lambda takes Core rather than this, so a running load does not depend on the store object.
  auto core = core_;
  return core_->flights.run(
      key,
      [core, key, priority](std::shared_ptr<JoinedCancellationToken> joined) {
        return loadTile(core, key, priority, std::move(joined));
      },
      std::move(token));
}

void TileStore::revalidateIfStale(const TileKey& key) {
  auto core = core_;
  [](std::shared_ptr<StoreCore> c, TileKey k) -> QCoro::Task<void> {
    try {
      QCoro::Task<TileBytes> reading = c->loader->expiredBytes(k);
      TileBytes bytes = co_await std::move(reading);
      // A fresh or missing cache entry gives null and ends the check here. The store may also have
      // been disposed of during the read.
      if (bytes && !c->disposed) detach(c, k, std::move(bytes), 0);
    } catch (const std::exception& e) {
      c->log("revalidation of " + k.toString() + " failed: " + e.what());
    }
  }(std::move(core), key);
}

void TileStore::setOnRefreshed(std::function<void(const TileKey&)> callback) { core_->onRefreshed = std::move(callback); }

// May be called repeatedly; the destructor calls it as well. The memory cache is left filled,
// since other stores may share it.
void TileStore::dispose() {
  if (core_->disposed) return;
  // Set before the cancellation, so that code woken by it already finds the store disposed.
  core_->disposed = true;
  core_->token->cancel();
  core_->flights.clear();
  core_->loader->dispose();
  // Releases whatever the callback had captured, even if a running coroutine still holds Core.
  core_->onRefreshed = nullptr;
}

bool TileStore::isDisposed() const { return core_->disposed; }
const std::string& TileStore::memorySignature() const { return core_->signature; }
PreparedTileCache& TileStore::memoryCache() { return *core_->memory; }
VectorTileProvider& TileStore::provider() const { return *core_->options.provider; }

}  // namespace tilevane
