#pragma once
// The UI painter's side of placing on the label worker: at most one pass in
// flight, the answer that waits for the next frame, and turning that answer
// into what the frame draws (the winners, the candidate each was placed
// from, the remembered anchor and dropped flags).
//
//   if (tracker.replyWaiting()) {
//     if (auto adopted = tracker.adopt()) drawAdopted(*adopted);
//   } else if (!tracker.inFlight() && wantPass) {
//     tracker.request(worker, tiles, size, now, zoom, drawnLast, placedIds, mirrorOf);
//   }
//   if (tracker.isStale(now)) { tracker.dropPendingPass(); placeHere(); }
//
// UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QSizeF>

#include "tilevane/label/placed_symbol.h"
#include "tilevane/labelpainter/worker/label_placement_worker.h"

namespace tilevane::labels {

// What the worker decided for one winner.
struct AdoptedSitting {
  std::optional<std::u16string> anchor;
  bool textDropped = false;
  bool iconDropped = false;
  friend bool operator==(const AdoptedSitting&, const AdoptedSitting&) = default;
};

struct AdoptedPass {
  // In placement order.
  std::vector<std::int32_t> winners;
  std::unordered_map<std::int32_t, AdoptedSitting> sittings;
  // The candidate each winner was placed from, when one of the pass's tiles
  // holds its order; valid while this record lives.
  std::unordered_map<std::int32_t, const SymbolInstance*> drawnFrom;
  // Keeps the candidate lists of `drawnFrom` alive.
  std::vector<TileLabelInput> tiles;
};

class WorkerPassTracker {
 public:
  // An unanswered pass older than this is given up (the frame places on the
  // UI thread).
  static constexpr std::int64_t kStaleMicros = 1000000;

  // The candidate the painter drew a label from last frame; null when none.
  using DrawnLast = std::function<const SymbolInstance*(std::int32_t id)>;
  using MirrorOf = std::function<LabelMirror(const std::vector<SymbolInstance>& symbols)>;

  WorkerPassTracker() = default;
  WorkerPassTracker(const WorkerPassTracker&) = delete;
  WorkerPassTracker& operator=(const WorkerPassTracker&) = delete;

  // Sends a pass over the frame's tiles (ghost-only and empty ones left
  // out), mirroring each tile first, and makes it the pass in flight; a
  // pass still in flight is forgotten. Returns the pass id.
  int request(LabelPlacementWorker& worker, const std::vector<TileLabelInput>& tiles, QSizeF size,
              std::int64_t nowMicros, double styleZoom, const DrawnLast& drawnLast,
              const std::vector<std::int32_t>& placedIds, const MirrorOf& mirrorOf);

  bool inFlight() const { return inFlight_.has_value(); }
  std::optional<int> passInFlight() const;
  bool replyWaiting() const { return waiting_.has_value(); }
  bool isStale(std::int64_t nowMicros) const;

  // Consumes the waiting answer and ends the pass in flight; the adopted
  // pass when the answer is that pass's, none otherwise (and when no answer
  // waits, in which case nothing changes).
  std::optional<AdoptedPass> adopt();

  // Forgets the pass in flight and the waiting answer; true when there was
  // one (the painter then lets its next pass run at once).
  bool dropPendingPass();

  // The candidate of the pass in flight at frame order `order`; null when no
  // tile of the pass holds that order.
  const SymbolInstance* copyAt(int order) const;

 private:
  struct PassInFlight {
    int id = 0;
    std::vector<TileLabelInput> tiles;
    std::int64_t time = 0;
  };
  static const SymbolInstance* copyAt(const std::vector<TileLabelInput>& tiles, int order);

  std::optional<PassInFlight> inFlight_;
  std::optional<LabelPassReply> waiting_;
  int nextPassId_ = 0;
  // The answer action outlives neither this tracker nor a reused pass id.
  std::shared_ptr<WorkerPassTracker*> self_ = std::make_shared<WorkerPassTracker*>(this);
};

}  // namespace tilevane::labels
