#pragma once
// The map feature's response cache: an 18 MiB memory level shared by every
// source, and disk folders for the map server ("iranVector", within the
// user's size and age limits) and the street map ("osm", 100 MiB, no age
// limit); imagery is held in memory only.
//
//   auto entry = co_await cache.read(MapSource::osm, url);
//   co_await cache.write(MapSource::osm, url, MapCacheEntry{body, headers, now});
//
// Disk work runs on worker threads, one queue per folder so that a folder's
// writes, removals and trims happen in the order asked; reads are not queued.
// Nothing here fails: a disk failure is a miss or a file left for the next
// trim. clearLocal() raises the generation, and a read of the Iran folder that
// started before a clear gives nothing, so old data cannot come back.
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QThreadPool>
#include <qcoro/qcorotask.h>

#include "core/time/clock.h"
#include "features/map/data/map_disk_store.h"
#include "features/map/domain/map_cache_entry.h"
#include "features/map/domain/map_source.h"

namespace orvanta {

class MapCache {
 public:
  static constexpr std::int64_t kMemoryBytes = 18874368;
  static constexpr std::int64_t kLargestEntryBytes = 8388608;
  static constexpr std::int64_t kStreetFolderBytes = 104857600;

  MapCache(std::shared_ptr<MapDiskStore> disk, std::shared_ptr<Clock> clock);
  ~MapCache();
  MapCache(const MapCache&) = delete;
  MapCache& operator=(const MapCache&) = delete;

  QCoro::Task<std::optional<MapCacheEntry>> read(MapSource source, std::string key);
  // Stores a storable entry of at most 8 MiB; otherwise removes the key.
  QCoro::Task<> write(MapSource source, std::string key, MapCacheEntry entry);
  QCoro::Task<> remove(MapSource source, std::string key);
  QCoro::Task<> clearLocal();
  QCoro::Task<> trimLocal();

  std::int64_t localSizeLimit() const { return localSizeLimit_; }
  void setLocalSizeLimit(std::int64_t bytes) { localSizeLimit_ = bytes; }
  std::chrono::seconds retention() const { return retention_; }
  void setRetention(std::chrono::seconds retention) { retention_ = retention; }
  std::int64_t generation() const { return generation_; }

  std::int64_t memoryBytes() const { return memoryTotal_; }
  const std::shared_ptr<MapDiskStore>& disk() const { return disk_; }
  // Waits until every queued disk task has run (tests, shutdown).
  void waitForDisk();

 private:
  using Pair = std::pair<MapSource, std::string>;
  void remember(const Pair& pair, MapCacheEntry entry);
  void forget(const Pair& pair);
  QThreadPool* queueOf(MapSource source);

  std::shared_ptr<MapDiskStore> disk_;
  std::shared_ptr<Clock> clock_;
  std::int64_t localSizeLimit_ = MapCacheLimits::bytesOfMb(MapCacheLimits::kDefaultMb);
  std::chrono::seconds retention_ = std::chrono::hours(24 * MapCacheLimits::kDefaultDays);
  std::int64_t generation_ = 0;

  // Least recent first.
  std::list<std::pair<Pair, MapCacheEntry>> recency_;
  std::map<Pair, std::list<std::pair<Pair, MapCacheEntry>>::iterator> memory_;
  std::int64_t memoryTotal_ = 0;

  // One thread each: a folder's tasks run one at a time in the order queued.
  QThreadPool iranQueue_;
  QThreadPool streetQueue_;
  QThreadPool readers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
