/*
 * Sends label passes to the worker and turns the matching reply back into symbols to draw.
 * request() records the pass with the tiles it was built from, the reply callback fills waiting_,
 * and adopt() empties both and looks the winners up in the recorded tiles. The link between the
 * two sides is the order number: a tile's order plus the symbol's index in that tile.
 */
#include "tilevane/labelpainter/worker/worker_pass_tracker.h"

#include <utility>

namespace tilevane::labels {

int WorkerPassTracker::request(LabelPlacementWorker& worker, const std::vector<TileLabelInput>& tiles, QSizeF size,
                               std::int64_t nowMicros, double styleZoom, const DrawnLast& drawnLast,
                               const std::vector<std::int32_t>& placedIds, const MirrorOf& mirrorOf) {
  LabelPassRequest request;
  std::vector<TileLabelInput> passTiles;
  for (const TileLabelInput& tile : tiles) {
    // The code below, and copyAt() later, dereference symbols without a check, so only tiles that
    // have them may enter passTiles.
    if (tile.ghostOnly || !tile.symbols || tile.symbols->empty() || !tile.transform) continue;
    passTiles.push_back(tile);
    const auto& symbols = *tile.symbols;
    static const std::vector<std::int32_t> kNoIds;
    const auto& ids = tile.ids ? *tile.ids : kNoIds;
    if (drawnLast) {
      for (std::size_t j = 0; j < ids.size() && j < symbols.size(); ++j) {
        // Comparing addresses marks the very copy that was drawn, not another tile's copy with the
        // same id. Symbol 7 of a tile with order 200 is sent as 207.
        if (drawnLast(ids[j]) == &symbols[j]) request.drawnCopies.push_back(tile.order + static_cast<std::int32_t>(j));
      }
    }
    const int mirrorId = worker.mirror(tile.symbols, [&] { return mirrorOf(symbols); });
    const TileTransform& t = *tile.transform;
    request.cohorts.push_back(LabelCohort{ids, mirrorId, tile.order, t.origin().x(), t.origin().y(), tile.retained,
                                          t.rotation(), t.scale()});
  }
  const int id = ++nextPassId_;
  // Set before place() is called, because the callback drops a reply whose id is not the one in
  // flight.
  inFlight_ = PassInFlight{id, std::move(passTiles), nowMicros};
  request.height = size.height();
  request.id = id;
  request.incumbents = placedIds;
  request.styleZoom = styleZoom;
  request.width = size.width();
  // self_ is owned by the tracker alone, so once the tracker is gone the lock fails and a late
  // reply is ignored.
  worker.place(std::move(request), [self = std::weak_ptr<WorkerPassTracker*>(self_)](const LabelPassReply& reply) {
    // Kept only while it answers the pass still in flight.
    auto tracker = self.lock();
    if (!tracker) return;
    WorkerPassTracker& t = **tracker;
    if (t.inFlight_ && t.inFlight_->id == reply.id) t.waiting_ = reply;
  });
  return id;
}

std::optional<int> WorkerPassTracker::passInFlight() const {
  if (!inFlight_) return std::nullopt;
  return inFlight_->id;
}

bool WorkerPassTracker::isStale(std::int64_t nowMicros) const {
  // The limit itself is not yet stale: a pass sent at 5000000 becomes stale at 6000001, unless its
  // reply is already waiting.
  return inFlight_ && !waiting_ && nowMicros - inFlight_->time > kStaleMicros;
}

std::optional<AdoptedPass> WorkerPassTracker::adopt() {
  if (!waiting_) return std::nullopt;
  LabelPassReply reply = std::move(*waiting_);
  waiting_.reset();
  std::optional<PassInFlight> pass = std::move(inFlight_);
  // A moved-from optional still holds a value, so without the reset inFlight() would stay true.
  inFlight_.reset();
  // Both members are already cleared, so a mismatched or malformed reply ends the pass as well.
  if (!pass || pass->id != reply.id || !reply.wellFormed()) return std::nullopt;

  AdoptedPass adopted;
  adopted.winners = reply.winners;
  for (std::size_t i = 0; i < reply.winners.size(); ++i) {
    const std::int32_t id = reply.winners[i];
    adopted.sittings[id] = AdoptedSitting{reply.anchors[i], reply.textDropped[i] == 1, reply.iconDropped[i] == 1};
    if (const SymbolInstance* instance = copyAt(pass->tiles, reply.copies[i])) adopted.drawnFrom[id] = instance;
  }
  // Moved only after the loop, since copyAt() reads pass->tiles for each winner.
  adopted.tiles = std::move(pass->tiles);
  return adopted;
}

bool WorkerPassTracker::dropPendingPass() {
  const bool had = inFlight_ || waiting_;
  inFlight_.reset();
  waiting_.reset();
  return had;
}

const SymbolInstance* WorkerPassTracker::copyAt(int order) const {
  return inFlight_ ? copyAt(inFlight_->tiles, order) : nullptr;
}

const SymbolInstance* WorkerPassTracker::copyAt(const std::vector<TileLabelInput>& tiles, int order) {
  for (const TileLabelInput& tile : tiles) {
    // Widened to 64 bits so the subtraction cannot overflow. For a tile with order 200 and 50
    // symbols, order 207 gives offset 7, while 199 and 250 fall outside it.
    const std::int64_t offset = static_cast<std::int64_t>(order) - tile.order;
    if (offset >= 0 && offset < static_cast<std::int64_t>(tile.symbols->size())) {
      return &(*tile.symbols)[static_cast<std::size_t>(offset)];
    }
  }
  return nullptr;
}

}  // namespace tilevane::labels
