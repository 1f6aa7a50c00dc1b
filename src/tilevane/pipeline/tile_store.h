#pragma once
// The prepared tiles of one vector source: keys become prepared tiles by
// loading their bytes (TileByteLoader) and preparing them on the preparation
// workers (PlatformExecutor). Prepared tiles go into a memory cache that is
// shared, for the whole process, by every store that reads the same source
// the same way (same memory signature), so a rebuilt layer finds them again.
//
// Concurrent requests for one key share one load, cancelled only when all
// of them cancelled. A key whose load failed is answered with nothing for
// 15 s. A stale tile (from an expired byte-cache entry) is answered at once
// and revalidated in the background; when that brings different bytes, the
// new tile replaces it and onRefreshed(key) tells the layer.
//
// obtain() never fails: nullptr stands for a failed, throttled, cancelled or
// disposed load; an absent tile is a prepared tile without layers. UI thread
// only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/pipeline/platform_executor.h"
#include "tilevane/pipeline/prepare_input.h"
#include "tilevane/pipeline/tile_byte_loader.h"
#include "tilevane/pipeline/tile_filter_plan.h"
#include "tilevane/pipeline/tile_mesh_plan.h"

namespace tilevane {

using PreparedTileCache = LruCache<TileKey, PreparedTilePtr>;
// Where background failures go (the text "revalidation of TileKey(…) failed: …").
using PipelineLogger = std::function<void(const std::string&)>;

class TileStore {
 public:
  static constexpr std::size_t kMemoryEntries = 256;
  // The size estimate of a tile the source does not have.
  static constexpr std::int64_t kEmptyTileSize = 64;

  struct Options {
    std::shared_ptr<VectorTileProvider> provider;
    std::shared_ptr<PlatformExecutor> executor;
    std::map<std::string, PrepareInput::KeySet> wanted;
    std::map<std::string, std::string> promoteIds;
    std::shared_ptr<const TileFilterPlan> filterPlan;
    std::shared_ptr<const TileMeshPlan> meshPlan;  // none: no meshes
    ByteCacheFuture byteCache;                     // invalid: none
    std::int64_t memoryBudget = 12 << 20;
    std::int64_t tileOffset = -1;
    std::shared_ptr<orvanta::Clock> clock;  // nullptr: the system clock
    PipelineLogger logger;
  };

  explicit TileStore(Options options);
  ~TileStore();
  TileStore(const TileStore&) = delete;
  TileStore& operator=(const TileStore&) = delete;

  // The source's data key for a display key; none when the source starts
  // deeper than the display zoom.
  std::optional<TileKey> dataKeyFor(const TileKey& display) const;
  // The prepared tile in memory (it becomes the most recent), or nullptr.
  PreparedTilePtr peek(const TileKey& key);
  // The key's tile or its nearest ancestor's in memory, up to 5 levels up.
  PreparedTilePtr peekWithAncestors(const TileKey& key);
  SharedFuture<PreparedTilePtr> obtain(const TileKey& key, std::shared_ptr<CancellationToken> token,
                                       std::int64_t priority);
  // Starts a background check of a tile whose byte-cache entry has expired.
  void revalidateIfStale(const TileKey& key);
  void setOnRefreshed(std::function<void(const TileKey&)> callback);
  // Cancels the store's loads, forgets its flights and throttles; the shared
  // memory cache keeps its tiles.
  void dispose();
  bool isDisposed() const;

  const std::string& memorySignature() const;
  PreparedTileCache& memoryCache();
  VectorTileProvider& provider() const;

  // The provider's cache key, then per wanted source layer in name order:
  // "|", the name, ":", "*" or the wanted keys joined by ",", "#id=" and the
  // promoted key, "#mesh=" and the mesh signature. Separators and "\" inside
  // names and keys are escaped with "\", so different configurations never
  // give one text.
  static std::string memorySignatureOf(const std::string& providerCacheKey,
                                       const std::map<std::string, PrepareInput::KeySet>& wanted,
                                       const std::map<std::string, std::string>& promoteIds,
                                       const TileMeshPlan* meshPlan);
  // Empties every shared memory cache (tests).
  static void clearMemoryCaches();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tilevane
