/*
 * Keeps finished tiles in one cache per signature and lists the caches in a static vector ordered
 * by last request. forSignature finds or makes a cache, moves it to the end and drops old ones
 * from the front; get and put then work on the cache it returned. Holders share ownership, so a
 * cache dropped from the registry is emptied but stays usable.
 */
#include "tilevane/pipeline/tile_result_cache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tilevane {

namespace {

std::int64_t pixelBytes(const QImage& image) {
  // Widening the width first makes the whole product 64-bit: 512 by 512 pixels give 1048576.
  return image.isNull() ? 0 : static_cast<std::int64_t>(image.width()) * image.height() * 4;
}

// Least recently used first.
std::vector<std::pair<std::string, std::shared_ptr<TileResultCache>>>& registry() {
  static std::vector<std::pair<std::string, std::shared_ptr<TileResultCache>>> caches;
  return caches;
}

}  // namespace

std::int64_t TileResult::cost() const { return 64 + pixelBytes(image) + pixelBytes(overImage) + overlayBytes; }

TileResultCache::TileResultCache(std::int64_t budget)
    : cache_(kMaxEntries, budget, [](const TileResultPtr& result) { return result->cost(); }) {}

std::shared_ptr<TileResultCache> TileResultCache::forSignature(const std::string& signature, std::int64_t budget) {
  auto& caches = registry();
  std::shared_ptr<TileResultCache> cache;
  auto it = std::find_if(caches.begin(), caches.end(), [&](const auto& entry) { return entry.first == signature; });
  if (it != caches.end()) {
    cache = std::move(it->second);
    caches.erase(it);
  } else {
    cache = std::make_shared<TileResultCache>(budget);
  }
  cache->cache_.setMaxCost(budget);
  caches.emplace_back(signature, cache);
  std::int64_t total = 0;
  for (const auto& [name, c] : caches) total += c->totalCost();
  // Oldest first; the one just asked for is the newest and always stays.
  while (total > budget && caches.size() >= 3) {
    // With a budget of 100 and caches of 60, 50 and 40, dropping the oldest brings the total from
    // 150 to 90 and ends the loop.
    auto oldest = std::move(caches.front().second);
    caches.erase(caches.begin());
    // Read the cost before clear(), or nothing would be subtracted.
    total -= oldest->totalCost();
    oldest->clear();
  }
  return cache;
}

void TileResultCache::releaseSignature(const std::string& signature) {
  for (auto& [name, cache] : registry()) {
    if (name == signature) cache->clear();
  }
}

void TileResultCache::clearAll() {
  for (auto& [name, cache] : registry()) cache->clear();
}

std::vector<std::string> TileResultCache::registeredSignatures() {
  std::vector<std::string> out;
  for (const auto& [name, cache] : registry()) out.push_back(name);
  return out;
}

// A miss gives null.
TileResultPtr TileResultCache::get(const TileKey& key) { return cache_.get(key).value_or(nullptr); }

void TileResultCache::put(const TileKey& key, TileResult result) {
  cache_.put(key, std::make_shared<const TileResult>(std::move(result)));
}

void TileResultCache::clear() { cache_.clear(); }

}  // namespace tilevane
