/*
 * Gets the bytes of a tile from the byte cache or, failing that, from the provider, and writes the
 * provider's answers back. An empty cache entry stands for a tile the source does not have. load()
 * serves a request and marks expired bytes as stale; refresh() then goes straight to the provider
 * and reports only a change or a failure. The coroutines copy the members they need before they
 * first wait and share the tables by pointer, so they do not touch the loader afterwards.
 */
#include "tilevane/pipeline/tile_byte_loader.h"

namespace tilevane {

namespace {

// Writes are started and not waited for; a write that fails is the cache's
// own business (it never throws, by its contract).
void startPut(const std::shared_ptr<ByteCache>& cache, std::string key, ByteCache::Bytes bytes) {
  if (!cache) return;
  // Everything is passed as a parameter, because parameters are kept in the coroutine's frame
  // while captures would end with the lambda object. The put may still be running when startPut()
  // returns.
  [](std::shared_ptr<ByteCache> c, std::string k, ByteCache::Bytes b) -> QCoro::Task<void> {
    try {
      QCoro::Task<void> putting = c->put(std::move(k), std::move(b));
      co_await std::move(putting);
    } catch (...) {
    }
  }(cache, std::move(key), std::move(bytes));
}

TileBytes share(ByteCache::Bytes bytes) { return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)); }

}  // namespace

// A future already completed with nullptr, so that the coroutines can await byteCache_ without
// asking whether there is one.
ByteCacheFuture noByteCache() {
  SharedPromise<std::shared_ptr<ByteCache>> promise;
  promise.setValue(nullptr);
  return promise.future();
}

TileByteLoader::TileByteLoader(std::shared_ptr<VectorTileProvider> provider, ByteCacheFuture byteCache,
                               std::shared_ptr<orvanta::Clock> clock)
    : provider_(std::move(provider)), byteCache_(std::move(byteCache)), clock_(std::move(clock)) {
  if (!byteCache_.valid()) byteCache_ = noByteCache();
  if (!clock_) clock_ = std::make_shared<orvanta::SystemClock>();
}

// Tile 3/4/2 (zoom, column, row) of a provider with cache key "a" gets "a/3/4/2".
std::string TileByteLoader::cacheKeyOf(const TileKey& key) const {
  return provider_->cacheKey() + "/" + std::to_string(key.z()) + "/" + std::to_string(key.x()) + "/" +
         std::to_string(key.y());
}

// True while less than kErrorRetryDelay has passed since the noted failure; at exactly that age
// the key may be asked for again. Old entries stay until a success, a new failure or dispose().
bool TileByteLoader::recent(const std::unordered_map<TileKey, orvanta::Instant>& table, const TileKey& key) const {
  auto it = table.find(key);
  return it != table.end() && clock_->now() - it->second < kErrorRetryDelay;
}

bool TileByteLoader::throttled(const TileKey& key) const { return recent(tables_->loadFailures, key); }
void TileByteLoader::noteFailure(const TileKey& key) { tables_->loadFailures[key] = clock_->now(); }
void TileByteLoader::noteSuccess(const TileKey& key) { tables_->loadFailures.erase(key); }

void TileByteLoader::dispose() {
  // The tables are emptied, not replaced: running coroutines hold the same ones and may still
  // write to them.
  tables_->loadFailures.clear();
  tables_->refreshing.clear();
  tables_->refreshFailures.clear();
}

// Looks for a fresh entry, then an expired one, then asks the provider. After each wait on the
// cache that precedes the request it gives up if the store was disposed or the token cancelled.
QCoro::Task<TileBytesResult> TileByteLoader::load(TileKey key, std::shared_ptr<CancellationToken> token,
                                                  IsDisposed isDisposed) {
  if (!token) token = CancellationToken::none();
  const std::string cacheKey = cacheKeyOf(key);
  auto provider = provider_;
  auto tables = tables_;
  auto clock = clock_;
  auto byteCache = byteCache_;
  const std::shared_ptr<ByteCache> cache = co_await byteCache;
  if (isDisposed() || token->isCancelled()) co_return TileBytesResult::unavailable();
  if (cache) {
    QCoro::Task<std::optional<ByteCache::Bytes>> fresh = cache->get(cacheKey);
    std::optional<ByteCache::Bytes> hit = co_await std::move(fresh);
    if (isDisposed() || token->isCancelled()) co_return TileBytesResult::unavailable();
    // `false` says the entry is fresh, so the caller starts no revalidation.
    if (hit) co_return hit->empty() ? TileBytesResult::absent(false) : TileBytesResult::loaded(share(std::move(*hit)), false);
    QCoro::Task<std::optional<ByteCache::Bytes>> old = cache->getStale(cacheKey);
    hit = co_await std::move(old);
    if (isDisposed() || token->isCancelled()) co_return TileBytesResult::unavailable();
    // Expired bytes are answered at once instead of waiting for the network; `true` tells the
    // caller to have them refreshed.
    if (hit) co_return hit->empty() ? TileBytesResult::absent(true) : TileBytesResult::loaded(share(std::move(*hit)), true);
  }
  QCoro::Task<TileResponse> asking = provider->load(key, token);
  TileResponse response = co_await std::move(asking);
  switch (response.kind) {
    case TileResponse::Kind::kError: {
      // Noted before the next wait, so that throttled() holds from this moment on.
      tables->loadFailures[key] = clock->now();
      if (!cache) co_return TileBytesResult::unavailable();
      // The first look found nothing, but an entry may have been put while the provider was
      // answering.
      QCoro::Task<std::optional<ByteCache::Bytes>> old = cache->getStale(cacheKey);
      std::optional<ByteCache::Bytes> hit = co_await std::move(old);
      if (isDisposed() || !hit) co_return TileBytesResult::unavailable();
      // Not marked stale although it may be, as a revalidation now would only repeat the request
      // that has just failed.
      co_return hit->empty() ? TileBytesResult::absent(false) : TileBytesResult::loaded(share(std::move(*hit)), false);
    }
    case TileResponse::Kind::kCancelled:
      // A cancelled request is not a failure of the source, so the key is not throttled.
      co_return TileBytesResult::unavailable();
    case TileResponse::Kind::kNotFound:
      // Remembers the absence as an empty entry. This is done before the test for disposal, so the
      // answer is kept even when nobody waits for it any more.
      startPut(cache, cacheKey, {});
      if (isDisposed()) co_return TileBytesResult::unavailable();
      co_return TileBytesResult::absent(false);
    case TileResponse::Kind::kData:
      break;
  }
  if (!response.bytes || response.bytes->empty()) {
    // A source that calls an empty body data says the tile is absent.
    startPut(cache, cacheKey, {});
    if (isDisposed()) co_return TileBytesResult::unavailable();
    co_return TileBytesResult::absent(false);
  }
  // The cache gets a copy, because the response's own bytes are moved into the result below.
  startPut(cache, cacheKey, *response.bytes);
  if (isDisposed()) co_return TileBytesResult::unavailable();
  co_return TileBytesResult::loaded(std::move(response.bytes), false);
}

// No value means that there is nothing to do: the key failed recently, is being refreshed already,
// has not changed, or the store is disposed. `unavailable` means that the provider failed or the
// request was cancelled.
QCoro::Task<std::optional<TileBytesResult>> TileByteLoader::refresh(TileKey key, TileBytes current,
                                                                    std::shared_ptr<CancellationToken> token,
                                                                    IsDisposed isDisposed) {
  if (!token) token = CancellationToken::none();
  auto tables = tables_;
  // Refreshes keep their own failure table, so a failed one does not stop load() from being tried
  // for the same key.
  if (recent(tables->refreshFailures, key)) co_return std::nullopt;
  // insert() reports false when the key is already there, so a second refresh of one tile ends
  // here.
  if (!tables->refreshing.insert(key).second) co_return std::nullopt;
  const std::string cacheKey = cacheKeyOf(key);
  auto provider = provider_;
  auto clock = clock_;
  auto byteCache = byteCache_;
  const RefreshMark mark{tables, key};
  QCoro::Task<TileResponse> asking = provider->load(key, token);
  TileResponse response = co_await std::move(asking);
  const std::shared_ptr<ByteCache> cache = co_await byteCache;
  // False both for no bytes and for the empty bytes of a tile held absent.
  const bool hadBytes = current && !current->empty();
  switch (response.kind) {
    case TileResponse::Kind::kError:
      tables->refreshFailures[key] = clock->now();
      co_return TileBytesResult::unavailable();
    case TileResponse::Kind::kCancelled:
      co_return TileBytesResult::unavailable();
    case TileResponse::Kind::kNotFound:
      break;
    case TileResponse::Kind::kData:
      if (response.bytes && !response.bytes->empty()) {
        startPut(cache, cacheKey, *response.bytes);
        // The source has answered, so both retry delays for this key are lifted.
        tables->loadFailures.erase(key);
        tables->refreshFailures.erase(key);
        if (isDisposed()) co_return std::nullopt;
        // Compares the contents: identical bytes have been written to the cache again, but the
        // caller is spared a decode and a redraw.
        if (hadBytes && *current == *response.bytes) co_return std::nullopt;
        co_return TileBytesResult::loaded(std::move(response.bytes), false);
      }
      break;
  }
  // Not found (or an empty body).
  startPut(cache, cacheKey, {});
  tables->loadFailures.erase(key);
  tables->refreshFailures.erase(key);
  if (isDisposed()) co_return std::nullopt;
  // Absence is news only to a caller that had bytes; one that already held the tile absent gets no
  // value.
  if (hadBytes) co_return TileBytesResult::absent(false);
  co_return std::nullopt;
}

// Returns a null pointer when there is no cache, no entry or a fresh one. An expired absence comes
// back as a non-null pointer to empty bytes, so callers must tell the two apart.
QCoro::Task<TileBytes> TileByteLoader::expiredBytes(TileKey key) {
  const std::string cacheKey = cacheKeyOf(key);
  auto byteCache = byteCache_;
  const std::shared_ptr<ByteCache> cache = co_await byteCache;
  if (!cache) co_return TileBytes();
  QCoro::Task<std::optional<ByteCache::Bytes>> fresh = cache->get(cacheKey);
  if (co_await std::move(fresh)) co_return TileBytes();
  QCoro::Task<std::optional<ByteCache::Bytes>> old = cache->getStale(cacheKey);
  std::optional<ByteCache::Bytes> hit = co_await std::move(old);
  if (!hit) co_return TileBytes();
  co_return share(std::move(*hit));
}

}  // namespace tilevane
