#pragma once
// The raw bytes of one tile source for a tile store: from the optional byte
// cache first (fresh, then expired), else from the source; remembers failed
// loads so that the stores leave a failing tile alone for 15 s; and revalidates
// stale tiles in the background (refresh). It holds no tile bytes itself.
//
// Neither operation throws for a source's failure: an error becomes a cached
// copy or unavailable (and throttles the key); only an exception thrown by the
// source reaches the caller (a refresh clears its mark first). UI thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/time/clock.h"
#include "tilevane/cache/byte_cache.h"
#include "tilevane/cache/cancellation_token.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/provider/vector_tile_provider.h"

namespace tilevane {

using TileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// The layer's byte cache, once known; it may turn out to be none.
using ByteCacheFuture = SharedFuture<std::shared_ptr<ByteCache>>;

struct TileBytesResult {
  enum class Kind { loaded, absent, unavailable };
  Kind kind = Kind::unavailable;
  TileBytes bytes;     // loaded only: never empty
  bool stale = false;  // from an expired cache entry, served now and revalidated

  static TileBytesResult loaded(TileBytes bytes, bool stale) { return {Kind::loaded, std::move(bytes), stale}; }
  static TileBytesResult absent(bool stale) { return {Kind::absent, nullptr, stale}; }
  static TileBytesResult unavailable() { return {}; }
  bool operator==(const TileBytesResult& o) const {
    return kind == o.kind && stale == o.stale && (bytes == o.bytes || (bytes && o.bytes && *bytes == *o.bytes));
  }
};

class TileByteLoader {
 public:
  static constexpr std::chrono::seconds kErrorRetryDelay{15};
  using IsDisposed = std::function<bool()>;

  // A future already completed with none gives a loader without byte cache.
  TileByteLoader(std::shared_ptr<VectorTileProvider> provider, ByteCacheFuture byteCache,
                 std::shared_ptr<orvanta::Clock> clock);

  QCoro::Task<TileBytesResult> load(TileKey key, std::shared_ptr<CancellationToken> token, IsDisposed isDisposed);
  // None when nothing changed or nothing was tried (a refresh of the key is
  // running, or failed less than 15 s ago).
  QCoro::Task<std::optional<TileBytesResult>> refresh(TileKey key, TileBytes current,
                                                      std::shared_ptr<CancellationToken> token, IsDisposed isDisposed);
  // The bytes of an expired cache entry; none when the entry is fresh or
  // missing, or there is no byte cache.
  QCoro::Task<TileBytes> expiredBytes(TileKey key);

  bool throttled(const TileKey& key) const;
  void noteFailure(const TileKey& key);
  void noteSuccess(const TileKey& key);
  // The provider's cache key, then "/z/x/y".
  std::string cacheKeyOf(const TileKey& key) const;
  void dispose();

  const std::shared_ptr<VectorTileProvider>& provider() const { return provider_; }

 private:
  struct Tables {
    std::unordered_map<TileKey, orvanta::Instant> loadFailures;
    std::unordered_set<TileKey> refreshing;
    std::unordered_map<TileKey, orvanta::Instant> refreshFailures;
  };
  // Unmarks a refresh however it ends.
  struct RefreshMark {
    std::shared_ptr<Tables> tables;
    TileKey key;
    ~RefreshMark() { tables->refreshing.erase(key); }
  };
  bool recent(const std::unordered_map<TileKey, orvanta::Instant>& table, const TileKey& key) const;

  std::shared_ptr<VectorTileProvider> provider_;
  ByteCacheFuture byteCache_;
  std::shared_ptr<orvanta::Clock> clock_;
  // Shared with running loads and refreshes: they may outlive the loader.
  std::shared_ptr<Tables> tables_ = std::make_shared<Tables>();
};

// A byte cache future that is already complete with none: stores without a
// disk cache.
ByteCacheFuture noByteCache();

}  // namespace tilevane
