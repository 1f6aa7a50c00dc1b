#pragma once
// The decoded images of one raster or elevation source, as TileStore keeps
// prepared tiles: bytes through a TileByteLoader, decoded off the UI thread
// (raster_decoding.h), kept in a memory cache shared by every store of the
// same source for the whole process, one load per key, failing keys left
// alone for 15 s, stale tiles answered and revalidated, and keys the source
// does not have remembered.
//
// Images are implicitly shared handles: a RasterTile handed out holds its own
// handle of the cached image, never a copy of the pixels, and dropping it
// leaves the cache's image as it is. obtain() never fails (nullptr for no
// image). UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include <QImage>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/pipeline/tile_byte_loader.h"
#include "tilevane/pipeline/tile_store.h"
#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/style/dem_encoding.h"

namespace tilevane {

using RasterImageCache = LruCache<TileKey, QImage>;

class RasterTileStore {
 public:
  static constexpr std::size_t kMemoryEntries = 128;

  struct Options {
    std::shared_ptr<VectorTileProvider> provider;  // the source's byte provider
    int tileSize = 512;
    std::optional<DemEncoding> encoding;  // elevation sources only
    ByteCacheFuture byteCache;            // invalid: none
    std::int64_t memoryBudget = 12 << 20;
    std::shared_ptr<orvanta::Clock> clock;
    PipelineLogger logger;
  };

  explicit RasterTileStore(Options options);
  ~RasterTileStore();
  RasterTileStore(const RasterTileStore&) = delete;
  RasterTileStore& operator=(const RasterTileStore&) = delete;

  // Tiles above 256 pixels are taken one zoom up, never deeper than the
  // display zoom.
  std::optional<TileKey> dataKeyFor(const TileKey& display) const;
  RasterTilePtr peek(const TileKey& key);
  RasterTilePtr peekWithAncestors(const TileKey& key);
  bool knownAbsent(const TileKey& key) const;
  SharedFuture<RasterTilePtr> obtain(const TileKey& key, std::shared_ptr<CancellationToken> token);
  void revalidateIfStale(const TileKey& key);
  void setOnRefreshed(std::function<void(const TileKey&)> callback);
  void dispose();
  bool isDisposed() const;
  bool isElevation() const;

  RasterImageCache& memoryCache();
  // Empties the memory caches of every raster source.
  static void clearMemoryCaches();

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace tilevane
