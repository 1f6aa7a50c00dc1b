#pragma once
// The UI side of the label worker: a thread named "tilevane labels" that
// places labels for the painter while the UI thread keeps drawing. The UI
// thread installs the theme (the worker gets its own copy) and the icons,
// mirrors each tile's candidate list once, and requests passes; each answer
// arrives on the UI thread, through its event loop, at the action
// registered for that pass.
//
// - Messages sent before the worker is ready wait and go in their order.
// - A failure (the thread cannot start, a message cannot be made, the thread
//   ends) makes the worker failed for good: nothing more is sent, no answer
//   is delivered, and `onFailure` is told once; the painter places on the
//   UI thread from then on.
// - An installation starts a new generation: answers to passes requested
//   before it are dropped, and every list is mirrored afresh.
// - dispose() never waits for the thread; nothing is delivered afterwards.
//
//   auto worker = createLabelWorker(placerFactory, [&] { view.update(); });
//   worker->install(*theme, sprites.get());
//   const int mirror = worker->mirror(symbols, [&] { return mirrorOf(*symbols, measure); });
//   worker->place(request, [&](const LabelPassReply& reply) { waiting = reply; });
//
// UI thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tilevane/cache/lru_cache.h"
#include "tilevane/core/worker_port.h"
#include "tilevane/labelpainter/worker/label_worker_protocol.h"

namespace tilevane::labels {

class LabelPlacementWorker {
 public:
  static constexpr const char* kThreadName = "tilevane labels";
  // Mirrors kept alive on the worker; the least recently used goes first.
  static constexpr std::size_t kMaxMirrors = 256;

  using ReplyAction = std::function<void(const LabelPassReply& reply)>;
  using MirrorBuild = std::function<LabelMirror()>;

  // Starts the thread and returns at once. `makePlacer` runs on the worker
  // thread at every installation.
  LabelPlacementWorker(WorkerPlacerFactory makePlacer, std::function<void()> onFailure = {},
                       WorkerThreadStarter& starter = WorkerThreadStarter::standard());
  ~LabelPlacementWorker();
  LabelPlacementWorker(const LabelPlacementWorker&) = delete;
  LabelPlacementWorker& operator=(const LabelPlacementWorker&) = delete;

  // A new generation: forgets every registered reply action and every
  // mirror (dropping each), then sends the worker a copy of `theme` and the
  // icon table of `sprites` (none without a sheet). The caller drops its
  // pending pass first.
  void install(const Theme& theme, const SpriteAtlas* sprites);

  // The mirror id of `symbols` (never empty): the list's id while the
  // worker still keeps it; otherwise a new id, sent as indices when the list
  // was noted as a re-selection of a list the worker keeps, else as
  // `build()`.
  int mirror(const SymbolList& symbols, const MirrorBuild& build);

  // `symbols` holds copies of `source`'s candidates at `indices`, in that
  // order (a tile pinned to the labels it drew): when it is mirrored while
  // the worker keeps `source`'s mirror, only the indices cross. Candidates
  // are values, so the copies cannot be recognised by themselves.
  void noteSubset(const SymbolList& symbols, const SymbolList& source, std::vector<std::int32_t> indices);

  // Sends the pass under the current generation; `action` gets its answer
  // on this thread unless an installation, a failure or dispose() comes
  // first.
  void place(LabelPassRequest request, ReplyAction action);

  void dispose();

  // The worker's thread is up and taking messages.
  bool ready() const { return ready_; }
  bool installed() const { return installed_; }
  bool failed() const { return failed_; }
  bool disposed() const { return disposed_; }
  // Ready, installed, not failed and not disposed.
  bool usable() const { return ready_ && installed_ && !failed_ && !disposed_; }
  int generation() const { return generation_; }
  std::size_t pendingActions() const { return actions_.size(); }

 private:
  using Port = WorkerPort<LabelWorkerMessage, LabelWorkerAnswer>;

  void send(LabelWorkerMessage message);
  void onAnswer(std::shared_ptr<const LabelWorkerAnswer> answer);
  void fail();
  using WeakList = std::weak_ptr<const std::vector<SymbolInstance>>;
  // Keyed by the list's address; valid while `list` is that list (alive).
  struct ListRecord {
    WeakList list;
    int mirror = 0;  // 0: none yet
    WeakList source;
    std::vector<std::int32_t> indices;
  };
  ListRecord* recordOf(const SymbolList& symbols);
  ListRecord& recordFor(const SymbolList& symbols);
  void sweepRecords();

  std::function<void()> onFailure_;
  std::unique_ptr<Port> port_;
  bool ready_ = false;
  bool failed_ = false;
  bool disposed_ = false;
  bool installed_ = false;
  int generation_ = 0;
  int lastMirrorId_ = 0;
  std::unordered_map<const void*, ListRecord> lists_;
  std::size_t recordsAfterSweep_ = 0;
  std::unique_ptr<LruCache<int, char>> mirrors_;
  std::unordered_map<int, ReplyAction> actions_;
  // Callbacks may destroy the worker; they check this token afterwards.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::unique_ptr<LabelPlacementWorker> createLabelWorker(
    WorkerPlacerFactory makePlacer, std::function<void()> onFailure = {},
    WorkerThreadStarter& starter = WorkerThreadStarter::standard());

}  // namespace tilevane::labels
