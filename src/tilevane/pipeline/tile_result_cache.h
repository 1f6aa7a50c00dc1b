#pragma once
// Finished display tiles (their images, label candidates, heatmap points and
// extrusion faces) by display key, one cache per style signature, so that a
// tile coming back into view is shown without preparing or drawing it again.
// The signatures' caches live in one process-wide registry, least recently
// asked for first; asking for one trims the others while all of them together
// exceed the budget, always keeping at least two.
//
// Images are implicitly shared handles: putting or getting a result never
// copies pixels. UI thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QImage>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/core/tile_key.h"
#include "tilevane/render/tile/tile_extras.h"

namespace tilevane {

struct TileResult {
  QImage image;      // the layers below the over-cut; null for none
  QImage overImage;  // the layers from the over-cut on; null for none
  SymbolsPtr symbols;
  HeatmapList heatmap;
  ExtrusionList extrusions;
  // Names of the inputs the result was drawn from.
  std::set<std::string> inputSet;
  // The byte estimate of the heatmap points and extrusion layouts, reported by
  // the subsystem that made them.
  std::int64_t overlayBytes = 0;

  // 64, plus 4 bytes a pixel of each image, plus the overlays' bytes.
  std::int64_t cost() const;
};

using TileResultPtr = std::shared_ptr<const TileResult>;

class TileResultCache {
 public:
  static constexpr std::size_t kMaxEntries = 256;

  explicit TileResultCache(std::int64_t budget);

  // The signature's cache (made when missing) with this budget, now the most
  // recently used; the registry is trimmed.
  static std::shared_ptr<TileResultCache> forSignature(const std::string& signature, std::int64_t budget);
  // Empties the signature's cache; it stays registered.
  static void releaseSignature(const std::string& signature);
  static void clearAll();
  // Registered signatures, least recently used first (tests).
  static std::vector<std::string> registeredSignatures();

  TileResultPtr get(const TileKey& key);
  void put(const TileKey& key, TileResult result);
  void clear();
  template <typename Test>
  void removeWhere(Test&& test) {
    cache_.removeWhere([&](const TileKey& key, const TileResultPtr&) { return test(key); });
  }
  std::int64_t totalCost() const { return cache_.totalCost(); }
  std::size_t size() const { return cache_.size(); }

 private:
  LruCache<TileKey, TileResultPtr> cache_;
};

}  // namespace tilevane
