/*
 * Keeps map responses in memory, least recently used out first, with disk folders behind it for
 * Iran and street tiles; imagery stays in memory only. Reads try memory, then disk, and put a disk
 * hit back in memory. Writes and removals change memory at once and hand the disk part to the
 * source's queue. Disk jobs work on captured copies, so pool threads never touch the memory index.
 */
#include "features/map/data/map_cache.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace orvanta {

namespace {

std::string folderOf(MapSource source) { return std::string(nameOf(source)); }

}  // namespace

MapCache::MapCache(std::shared_ptr<MapDiskStore> disk, std::shared_ptr<Clock> clock)
    : disk_(std::move(disk)), clock_(std::move(clock)) {
  // One thread per source makes its writes, removals, trims and clears run in the order they were
  // queued; reads have their own pool and do not wait behind them.
  iranQueue_.setMaxThreadCount(1);
  streetQueue_.setMaxThreadCount(1);
  readers_.setMaxThreadCount(2);
  for (QThreadPool* pool : {&iranQueue_, &streetQueue_, &readers_}) pool->setExpiryTimeout(2000);
}

// The flag falls first, so a read that resumes later stops, by its own shared copy of the flag,
// before touching members. The wait then lets queued disk work finish.
MapCache::~MapCache() {
  *alive_ = false;
  waitForDisk();
}

void MapCache::waitForDisk() {
  iranQueue_.waitForDone();
  streetQueue_.waitForDone();
  readers_.waitForDone();
}

QThreadPool* MapCache::queueOf(MapSource source) {
  switch (source) {
    case MapSource::iranVector: return &iranQueue_;
    case MapSource::osm: return &streetQueue_;
    case MapSource::esri: return nullptr;
  }
  return nullptr;
}

// Forgetting the old entry first keeps its bytes from being counted twice.
void MapCache::remember(const Pair& pair, MapCacheEntry entry) {
  forget(pair);
  memoryTotal_ += entry.bytes.size();
  recency_.emplace_back(pair, std::move(entry));
  memory_[pair] = std::prev(recency_.end());
  // The front is the least recently used entry. One larger than the whole limit ends up evicting
  // itself too.
  while (memoryTotal_ > kMemoryBytes && !recency_.empty()) {
    memoryTotal_ -= recency_.front().second.bytes.size();
    memory_.erase(recency_.front().first);
    recency_.pop_front();
  }
}

void MapCache::forget(const Pair& pair) {
  auto found = memory_.find(pair);
  if (found == memory_.end()) return;
  memoryTotal_ -= found->second->second.bytes.size();
  recency_.erase(found->second);
  memory_.erase(found);
}

QCoro::Task<std::optional<MapCacheEntry>> MapCache::read(MapSource source, std::string key) {
  const std::int64_t generation = generation_;
  Pair pair{source, key};
  if (auto found = memory_.find(pair); found != memory_.end()) {
    // Moving the node to the back by splice keeps the iterator held in memory_ valid.
    recency_.splice(recency_.end(), recency_, found->second);
    // A copy: co_return would move from the stored entry.
    MapCacheEntry copy = found->second->second;
    co_return copy;
  }
  if (source == MapSource::esri) co_return std::nullopt;
  auto alive = alive_;
  auto disk = disk_;
  const Instant now = clock_->now();
  QFuture<std::optional<QByteArray>> pending =
      QtConcurrent::run(&readers_, [disk, folder = folderOf(source), key, now] { return disk->read(folder, key, now); });
  std::optional<QByteArray> bytes = co_await pending;
  if (!*alive || !bytes) co_return std::nullopt;
  // A clear during the disk read raised the generation, so these old bytes must not return to
  // memory.
  if (source == MapSource::iranVector && generation != generation_) co_return std::nullopt;
  MapCacheEntry entry;
  try {
    entry = MapCacheEntry::decode(*bytes);
  } catch (const MapCacheRecordError&) {
    co_return std::nullopt;  // the file stays; a later write or trim replaces it
  }
  remember(pair, entry);
  co_return entry;
}

QCoro::Task<> MapCache::write(MapSource source, std::string key, MapCacheEntry entry) {
  // A response that may not be kept also drops the older one under its key, which would otherwise
  // still be served.
  if (!entry.storable() || entry.bytes.size() > kLargestEntryBytes) {
    QCoro::Task<> removing = remove(source, std::move(key));
    co_await std::move(removing);
    co_return;
  }
  remember({source, key}, entry);
  QThreadPool* queue = queueOf(source);
  if (!queue) co_return;
  const bool iran = source == MapSource::iranVector;
  // Iran tiles obey the user's size and age limits, copied now; street tiles have a fixed size
  // limit and no age limit.
  const std::int64_t maxBytes = iran ? localSizeLimit_ : kStreetFolderBytes;
  const std::optional<std::chrono::microseconds> unusedFor =
      iran ? std::optional<std::chrono::microseconds>(retention_) : std::nullopt;
  QFuture<void> done = QtConcurrent::run(
      queue, [disk = disk_, folder = folderOf(source), key, record = entry.encode(), maxBytes, unusedFor,
              now = clock_->now()] { disk->write(folder, key, record, maxBytes, unusedFor, now); });
  co_await done;
}

QCoro::Task<> MapCache::remove(MapSource source, std::string key) {
  forget({source, key});
  QThreadPool* queue = queueOf(source);
  if (!queue) co_return;
  QFuture<void> done =
      QtConcurrent::run(queue, [disk = disk_, folder = folderOf(source), key] { disk->remove(folder, key); });
  co_await done;
}

QCoro::Task<> MapCache::clearLocal() {
  // Raised before the memory and disk are emptied, so that reads already under way discard what
  // they find.
  ++generation_;
  for (auto it = memory_.begin(); it != memory_.end();) {
    if (it->first.first == MapSource::iranVector) {
      memoryTotal_ -= it->second->second.bytes.size();
      recency_.erase(it->second);
      it = memory_.erase(it);
    } else {
      ++it;
    }
  }
  // Queued behind earlier writes on the same single thread, so the files those leave are cleared
  // as well.
  QFuture<void> done = QtConcurrent::run(&iranQueue_, [disk = disk_, now = clock_->now()] {
    disk->clear(nameOf(MapSource::iranVector), now);
  });
  co_await done;
}

QCoro::Task<> MapCache::trimLocal() {
  // The limits are copied at the call, so a change made while the job waits does not affect it.
  QFuture<void> done =
      QtConcurrent::run(&iranQueue_, [disk = disk_, maxBytes = localSizeLimit_,
                                      unusedFor = std::chrono::microseconds(retention_), now = clock_->now()] {
        disk->trim(nameOf(MapSource::iranVector), maxBytes, unusedFor, now);
      });
  co_await done;
}

}  // namespace orvanta
