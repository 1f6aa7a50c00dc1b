#pragma once
// Runs tile preparation (tile_preparation.h) on at most two worker threads
// named "vector-tile-prepare", started on demand. Jobs wait in one list
// ordered by priority (smaller first; the grid priority of the tile), and a
// job whose token is cancelled before a worker takes it never runs. Each
// worker compiles the style's filters itself: the UI thread ships it each
// filter's JSON text once (from FilterIds), with the first job that names it.
//
// When no worker thread can be started and none is running, the executor
// switches for good to preparing on the UI thread, one tile per event-loop
// turn and without resolving filters (drawing evaluates them itself).
//
// prepare() never fails: its future completes with the prepared tile, or
// with nullptr for a job that was cancelled, failed to decode, lost its
// worker, or met dispose(). UI thread only; needs a running event loop.
//
// dispose() ends every worker without waiting for it (a worker busy with a
// tile finishes that tile on its own thread, then ends; nothing kills it).
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <QObject>

#include "tilevane/cache/cancellation_token.h"
#include "tilevane/cache/shared_future.h"
#include "tilevane/core/worker_port.h"
#include "tilevane/pipeline/prepare_input.h"
#include "tilevane/render/tile/prepared_tile.h"
#include "tilevane/style/filter_ids.h"

namespace tilevane {

class PlatformExecutor {
 public:
  static constexpr int kMaxWorkers = 2;
  static constexpr const char* kThreadName = "vector-tile-prepare";

  // One message to a worker: filter texts it has not seen yet (by id) and the
  // tile to prepare after compiling them.
  struct WorkerJob {
    std::map<std::int32_t, std::string> filters;
    PrepareInputPtr input;
  };
  using Port = WorkerPort<WorkerJob, PreparedTile>;

  // `filterIds` names the texts behind the inputs' filter ids; it must
  // outlive the executor.
  // `maxWorkers`: 2 in the map; tests and benchmarks choose.
  explicit PlatformExecutor(const FilterIds& filterIds = FilterIds::shared(),
                            WorkerThreadStarter& starter = WorkerThreadStarter::standard(), int maxWorkers = kMaxWorkers);
  ~PlatformExecutor();
  PlatformExecutor(const PlatformExecutor&) = delete;
  PlatformExecutor& operator=(const PlatformExecutor&) = delete;

  SharedFuture<PreparedTilePtr> prepare(PrepareInputPtr input, std::shared_ptr<CancellationToken> token,
                                        std::int64_t priority);
  void dispose();

  // For tests and benchmarks.
  std::size_t liveWorkers() const { return live_.size(); }
  int workersLiveOrStarting() const { return workers_; }
  bool inFallbackMode() const { return fallback_; }
  std::size_t pendingJobs() const { return pending_.size(); }
  bool isDisposed() const { return disposed_; }
  // Filter texts sent to workers, and jobs handed to a worker or run on this
  // thread, so far.
  std::size_t filterTextsShipped() const { return filterTextsShipped_; }
  std::size_t jobsRun() const { return jobsRun_; }

 private:
  struct Job {
    PrepareInputPtr input;
    std::int64_t priority = 0;
    std::shared_ptr<CancellationToken> token;
    SharedPromise<PreparedTilePtr> promise;
  };
  struct Worker {
    std::unique_ptr<Port> port;
    std::optional<Job> current;
    bool disposed = false;
    std::unordered_set<std::int32_t> shipped;
  };

  void dispatch();
  void startWorker();
  void noWorkerCameUp(Worker* worker);
  void workerReady(Worker* worker);
  void resultArrived(Worker* worker, PreparedTilePtr tile);
  void workerExited(Worker* worker);
  void runOn(Worker& worker, Job job);
  void disposeWorker(Worker& worker);
  // Takes the next job that is not cancelled; completes cancelled ones with
  // nullptr on the way.
  std::optional<Job> takeNext();
  std::unique_ptr<Worker> release(std::vector<std::unique_ptr<Worker>>& list, Worker* worker);

  // Completions are collected and handed out once the state is settled
  // (waiters resume synchronously and may call back in).
  void complete(Job& job, PreparedTilePtr tile);
  void flush();

  void runFallback();
  void fallbackStep();

  const FilterIds& filterIds_;
  WorkerThreadStarter& starter_;
  int maxWorkers_;
  std::size_t filterTextsShipped_ = 0;
  std::size_t jobsRun_ = 0;
  std::vector<Job> pending_;  // ascending priority; equal priorities in order of arrival
  std::vector<std::unique_ptr<Worker>> live_;
  std::vector<std::unique_ptr<Worker>> starting_;
  int workers_ = 0;  // live or being started
  bool disposed_ = false;
  bool fallback_ = false;
  bool draining_ = false;
  std::optional<Job> fallbackJob_;
  std::vector<std::pair<SharedPromise<PreparedTilePtr>, PreparedTilePtr>> completions_;
  // Owns the event-loop turns of the fall-back loop and of start failures.
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace tilevane
