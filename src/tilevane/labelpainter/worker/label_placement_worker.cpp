/*
 * Keeps the UI thread's books for a label worker thread: which candidate lists the worker holds,
 * which passes await an answer, and which installation is current. A list's record remembers the
 * last mirror id given to it, while an LRU cache decides whether that id is still alive and sends
 * a drop when it evicts one. Answers come back through the port and are matched by request id,
 * then by generation. Failure and disposal are both final and turn later sends into no-ops.
 */
#include "tilevane/labelpainter/worker/label_placement_worker.h"

#include <exception>
#include <utility>

#include <QTimer>

#include "tilevane/labelpainter/worker/label_worker_thread.h"

namespace tilevane::labels {

namespace {

// The icon table: the sheet's icons and pixel ratio without its image.
std::shared_ptr<const SpriteAtlas> iconTableOf(const SpriteAtlas* sprites) {
  if (!sprites) return nullptr;
  return std::make_shared<const SpriteAtlas>(QImage(), sprites->sprites(), sprites->pixelRatio(), sprites->url());
}

}  // namespace

LabelPlacementWorker::LabelPlacementWorker(WorkerPlacerFactory makePlacer, std::function<void()> onFailure,
                                           WorkerThreadStarter& starter)
    : onFailure_(std::move(onFailure)) {
  // The outer function runs on the worker thread and builds the state there; the handler it
  // returns shares ownership of that state and so keeps it alive between messages.
  auto makeHandler = [makePlacer = std::move(makePlacer)]() -> Port::Handler {
    // Made on the worker thread: the state is that thread's own.
    auto state = std::make_shared<LabelWorkerState>(makePlacer);
    return [state](const LabelWorkerMessage& message, const WorkerStop&) -> Port::ResultPtr {
      return state->handle(message);
    };
  };
  // Created in the body, not the initialiser list, because the callbacks use members declared
  // after port_, which are all initialised by now.
  port_ = std::make_unique<Port>(kThreadName, std::move(makeHandler),
                                 Port::Events{.ready = [this] { ready_ = true; },
                                              .result = [this](Port::ResultPtr answer) { onAnswer(std::move(answer)); },
                                              .exited = [this] { fail(); }},
                                 starter);
  // Without a thread the port would place on the UI thread one message per
  // turn; the painter's own UI-thread path does that better.
  if (!port_->runsOnThread()) fail();
}

LabelPlacementWorker::~LabelPlacementWorker() {
  *alive_ = false;
  dispose();
}

// Does nothing once the worker has failed or been disposed of. An exception from the port becomes
// a failure, so callers need no handling of their own.
void LabelPlacementWorker::send(LabelWorkerMessage message) {
  if (disposed_ || failed_) return;
  try {
    port_->send(std::make_shared<const LabelWorkerMessage>(std::move(message)));
  } catch (const std::exception&) {
    fail();
  }
}

void LabelPlacementWorker::install(const Theme& theme, const SpriteAtlas* sprites) {
  ++generation_;
  installed_ = true;
  actions_.clear();
  // The records keep their old ids, but those are no longer in the cache, so the next mirror()
  // call makes new ones. Ids keep counting up across installations.
  if (mirrors_) mirrors_->clear();  // drops every live mirror
  if (disposed_ || failed_) return;
  std::shared_ptr<Theme> copy;
  try {
    copy = theme.clone();
  } catch (const std::exception&) {
    fail();
    return;
  }
  send(worker_message::Install{generation_, std::move(copy), iconTableOf(sprites)});
}

LabelPlacementWorker::ListRecord* LabelPlacementWorker::recordOf(const SymbolList& symbols) {
  auto it = lists_.find(symbols.get());
  if (it == lists_.end()) return nullptr;
  // Another list at the address of one that is gone.
  if (it->second.list.owner_before(symbols) || symbols.owner_before(it->second.list)) {
    lists_.erase(it);
    return nullptr;
  }
  return &it->second;
}

LabelPlacementWorker::ListRecord& LabelPlacementWorker::recordFor(const SymbolList& symbols) {
  if (ListRecord* record = recordOf(symbols)) return *record;
  // Sweeping comes before the insertion, so the new record's reference is taken afterwards.
  sweepRecords();
  ListRecord& record = lists_[symbols.get()];
  record = ListRecord{symbols, 0, {}, {}};
  return record;
}

void LabelPlacementWorker::sweepRecords() {
  // Sweeps only once the map has about doubled, which spreads the cost: with 100 records left
  // after a sweep, the next one runs at 264; the first runs at 64.
  if (lists_.size() < 2 * recordsAfterSweep_ + 64) return;
  for (auto it = lists_.begin(); it != lists_.end();) {
    it = it->second.list.expired() ? lists_.erase(it) : std::next(it);
  }
  recordsAfterSweep_ = lists_.size();
}

void LabelPlacementWorker::noteSubset(const SymbolList& symbols, const SymbolList& source,
                                      std::vector<std::int32_t> indices) {
  // A list noted as a selection of itself would have to be its own source, so it is ignored.
  if (!symbols || !source || symbols == source) return;
  ListRecord& record = recordFor(symbols);
  record.source = source;
  record.indices = std::move(indices);
}

int LabelPlacementWorker::mirror(const SymbolList& symbols, const MirrorBuild& build) {
  if (!mirrors_) {
    mirrors_ = std::make_unique<LruCache<int, char>>(kMaxMirrors, std::nullopt, LruCache<int, char>::CostOf(),
                                                     [this](const int& id, const char&) { send(worker_message::Drop{id}); });
  }
  ListRecord& record = recordFor(symbols);
  // A recorded id may be stale after an eviction or an installation, so the cache has the last
  // word.
  if (record.mirror != 0 && mirrors_->get(record.mirror)) return record.mirror;

  // Counts from 1, as 0 stands for no mirror.
  const int id = ++lastMirrorId_;
  record.mirror = id;
  int sourceId = 0;
  if (auto source = record.source.lock()) {
    const ListRecord* sourceRecord = recordOf(source);
    // The subset route needs the source's mirror still alive and one index per candidate;
    // otherwise the list is mirrored in full.
    if (sourceRecord && sourceRecord->mirror != 0 && mirrors_->containsKey(sourceRecord->mirror) &&
        record.indices.size() == symbols->size()) {
      sourceId = sourceRecord->mirror;
    }
  }
  if (sourceId != 0) {
    // Sent before the put below, which may evict the source and send its drop. Messages go in
    // order, so the worker sees the subset while it still has the source.
    send(worker_message::Subset{id, sourceId, record.indices});
  } else if (!disposed_ && !failed_) {
    try {
      // build() runs only on this path, inside the try, so an exception from it fails the worker
      // instead of reaching the painter.
      send(worker_message::Mirror{id, std::make_shared<const LabelMirror>(build())});
    } catch (const std::exception&) {
      fail();
    }
  }
  mirrors_->put(id, 0);  // the 257th evicts (and drops) the least recent
  return id;
}

void LabelPlacementWorker::place(LabelPassRequest request, ReplyAction action) {
  if (disposed_ || failed_) return;
  // Registered before sending; if the send fails, fail() clears it again.
  if (action) actions_[request.id] = std::move(action);
  send(worker_message::Pass{generation_, std::move(request)});
}

void LabelPlacementWorker::onAnswer(std::shared_ptr<const LabelWorkerAnswer> answer) {
  // Messages other than passes, and a pass the worker failed on, answer
  // nothing.
  if (!answer || !answer->reply.wellFormed()) return;
  auto it = actions_.find(answer->reply.id);
  if (it == actions_.end()) return;
  // Moved out and erased before the call, because the action may request another pass, install a
  // theme or destroy the worker. No member is touched after it returns.
  ReplyAction action = std::move(it->second);
  actions_.erase(it);
  if (answer->generation != generation_ || !action) return;
  action(answer->reply);
}

void LabelPlacementWorker::fail() {
  if (failed_ || disposed_) return;
  // Set before the port is disposed of, so a nested call to fail() returns at once and the
  // callback is scheduled only once.
  failed_ = true;
  actions_.clear();
  // A failed worker is never used again: its thread is told to stop (which
  // never waits) and its messages are dropped.
  if (port_) port_->dispose();
  if (!onFailure_) return;
  // Told from the event loop, never from inside the caller's own call.
  QTimer::singleShot(0, [alive = std::weak_ptr<bool>(alive_), this] {
    // The token is tested first: members may be read only if the worker still exists when the
    // timer fires.
    if (auto token = alive.lock(); token && *token && !disposed_ && onFailure_) onFailure_();
  });
}

// Runs once and does not call onFailure; a failure callback still queued sees disposed_ and stays
// silent.
void LabelPlacementWorker::dispose() {
  if (disposed_) return;
  disposed_ = true;
  actions_.clear();
  if (port_) port_->dispose();
}

std::unique_ptr<LabelPlacementWorker> createLabelWorker(WorkerPlacerFactory makePlacer,
                                                        std::function<void()> onFailure,
                                                        WorkerThreadStarter& starter) {
  return std::make_unique<LabelPlacementWorker>(std::move(makePlacer), std::move(onFailure), starter);
}

}  // namespace tilevane::labels
