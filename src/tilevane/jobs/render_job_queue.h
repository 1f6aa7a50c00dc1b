#pragma once
// At most one raster job and one symbols job per display tile, served by
// priority: raster jobs always before symbols jobs (images before labels);
// within a kind the lowest priority first, a resumed job before a fresh one
// of the same priority (a started tile is finished first), then the one
// queued first. Every job the queue discards goes to the drop callback.
//
// Generic over the tile handle (compared by value: a pointer's identity) and
// the job (moved in and out).
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tilevane/jobs/render_job.h"

namespace tilevane {

template <typename Tile, typename Job>
class RenderJobQueue {
 public:
  using DropCallback = std::function<void(Job&)>;

  struct Popped {
    Tile tile;
    RenderPhase phase;
    Job job;
    std::int64_t priority;
  };

  explicit RenderJobQueue(DropCallback onDrop = {}) : onDrop_(std::move(onDrop)) {}

  // Drops the tile's queued raster and symbols jobs, then queues this one last.
  void enqueueRaster(Tile tile, std::int64_t priority, Job job, bool resumed = false) {
    drop(raster_, tile);
    drop(symbols_, tile);
    raster_.push_back({tile, std::move(job), priority, resumed, next_++});
  }
  // Drops the tile's queued symbols job, then queues this one last.
  void enqueueSymbols(Tile tile, std::int64_t priority, Job job, bool resumed = false) {
    drop(symbols_, tile);
    symbols_.push_back({tile, std::move(job), priority, resumed, next_++});
  }
  const Job* pendingRaster(const Tile& tile) const { return find(raster_, tile); }
  const Job* pendingSymbols(const Tile& tile) const { return find(symbols_, tile); }

  std::optional<Popped> pop() {
    auto& entries = !raster_.empty() ? raster_ : symbols_;
    if (entries.empty()) return std::nullopt;
    const RenderPhase phase = !raster_.empty() ? RenderPhase::raster : RenderPhase::symbols;
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      const Entry& a = entries[i];
      const Entry& b = entries[best];
      if (a.priority != b.priority ? a.priority < b.priority : (a.resumed && !b.resumed)) best = i;
    }
    Entry entry = std::move(entries[best]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(best));
    return Popped{entry.tile, phase, std::move(entry.job), entry.priority};
  }

  void remove(const Tile& tile) {
    drop(raster_, tile);
    drop(symbols_, tile);
  }
  // Empties both maps first, then drops every former job, raster jobs first.
  void clear() {
    auto raster = std::move(raster_);
    auto symbols = std::move(symbols_);
    raster_.clear();
    symbols_.clear();
    for (auto& e : raster) dropped(e.job);
    for (auto& e : symbols) dropped(e.job);
  }
  bool isEmpty() const { return raster_.empty() && symbols_.empty(); }
  std::size_t size() const { return raster_.size() + symbols_.size(); }

 private:
  struct Entry {
    Tile tile;
    Job job;
    std::int64_t priority;
    bool resumed;
    std::uint64_t order;
  };

  static const Job* find(const std::vector<Entry>& entries, const Tile& tile) {
    for (const auto& e : entries) {
      if (e.tile == tile) return &e.job;
    }
    return nullptr;
  }
  void drop(std::vector<Entry>& entries, const Tile& tile) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it->tile == tile) {
        Job job = std::move(it->job);
        entries.erase(it);
        dropped(job);
        return;
      }
    }
  }
  void dropped(Job& job) {
    if (onDrop_) onDrop_(job);
  }

  // Insertion order: entries are appended and erased, never reordered.
  std::vector<Entry> raster_;
  std::vector<Entry> symbols_;
  std::uint64_t next_ = 0;
  DropCallback onDrop_;
};

}  // namespace tilevane
