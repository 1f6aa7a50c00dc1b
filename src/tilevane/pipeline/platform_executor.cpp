/*
 * Sorts waiting jobs into one list, feeds them to idle workers and hands results back through
 * promises. prepare() and each worker event end in dispatch(), which may start one more worker and
 * gives idle ones a job each. A worker sits in starting_ until its port reports ready, then in
 * live_, and workers_ counts both lists. complete() only queues an outcome; flush() resolves the
 * promises, and runs last so that a waiter calling back finds consistent members.
 */
#include "tilevane/pipeline/platform_executor.h"

#include <algorithm>

#include <QTimer>

#include "tilevane/pipeline/compiled_filters.h"
#include "tilevane/pipeline/tile_preparation.h"

namespace tilevane {

namespace {

// The worker's side: its own compiled filters, grown for the worker's life.
PlatformExecutor::Port::Handler makePreparer() {
  // The lambda is mutable and owns its filters, so what one job compiled stays for later ones. The
  // job's new texts are added before the tile is prepared, since that tile may name them.
  return [filters = CompiledFilters()](const PlatformExecutor::WorkerJob& job,
                                       const WorkerStop&) mutable -> PreparedTilePtr {
    if (!job.filters.empty()) filters.addAll(job.filters);
    if (!job.input) return nullptr;
    return prepareTileSync(*job.input, &filters);
  };
}

}  // namespace

// A limit below 1 becomes 1: with 0, dispatch() would never start a worker, never see a start fail
// and so never reach the fall-back, and jobs would wait for ever.
PlatformExecutor::PlatformExecutor(const FilterIds& filterIds, WorkerThreadStarter& starter, int maxWorkers)
    : filterIds_(filterIds), starter_(starter), maxWorkers_(maxWorkers < 1 ? 1 : maxWorkers) {}

PlatformExecutor::~PlatformExecutor() { dispose(); }

SharedFuture<PreparedTilePtr> PlatformExecutor::prepare(PrepareInputPtr input, std::shared_ptr<CancellationToken> token,
                                                        std::int64_t priority) {
  Job job{std::move(input), priority, token ? std::move(token) : CancellationToken::none(), {}};
  // Taken before the job is moved into the list.
  auto future = job.promise.future();
  if (disposed_) {
    job.promise.setValue(nullptr);
    return future;
  }
  // upper_bound finds the place after equal priorities: with 1, 3, 3, 5 waiting, a new 3 goes in
  // just before the 5.
  const auto at = std::upper_bound(pending_.begin(), pending_.end(), priority,
                                   [](std::int64_t p, const Job& j) { return p < j.priority; });
  pending_.insert(at, std::move(job));
  dispatch();
  flush();
  return future;
}

std::optional<PlatformExecutor::Job> PlatformExecutor::takeNext() {
  while (!pending_.empty()) {
    Job job = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (!job.token->isCancelled()) return job;
    // This only queues the nullptr, so whoever leads here must call flush() afterwards.
    complete(job, nullptr);
  }
  return std::nullopt;
}

void PlatformExecutor::dispatch() {
  if (disposed_) return;
  if (fallback_) {
    runFallback();
    return;
  }
  // Workers still starting count too, so a burst of jobs does not start more than maxWorkers_
  // threads.
  if (workers_ < maxWorkers_ && !pending_.empty()) startWorker();
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Worker& worker = *live_[i];
    if (worker.current) continue;
    auto job = takeNext();
    if (!job) return;
    runOn(worker, std::move(*job));
  }
}

void PlatformExecutor::startWorker() {
  ++workers_;
  auto worker = std::make_unique<Worker>();
  // The callbacks know the worker by this address. It stays valid while the owning pointer moves
  // from starting_ to live_, because the Worker itself is on the heap.
  Worker* raw = worker.get();
  Port::Events events;
  events.ready = [this, raw] { workerReady(raw); };
  events.result = [this, raw](PreparedTilePtr tile) { resultArrived(raw, std::move(tile)); };
  events.exited = [this, raw] { workerExited(raw); };
  worker->port = std::make_unique<Port>(kThreadName, &makePreparer, std::move(events), starter_);
  const bool started = worker->port->runsOnThread();
  if (!started) worker->port->dispose();
  // A worker that failed to start is listed as well, since noWorkerCameUp() acts only on one it
  // finds in starting_.
  starting_.push_back(std::move(worker));
  // The executor hears of a failed start as of a ready worker: later, from
  // the event loop, never in the middle of a dispatch step.
  if (!started) QTimer::singleShot(0, context_.get(), [this, raw] { noWorkerCameUp(raw); });
}

// Moves the worker out of the list, or returns nullptr when it is not there. Callers take nullptr
// as "already dealt with", so a second report about one worker cannot lower workers_ twice.
std::unique_ptr<PlatformExecutor::Worker> PlatformExecutor::release(std::vector<std::unique_ptr<Worker>>& list,
                                                                    Worker* worker) {
  auto it = std::find_if(list.begin(), list.end(), [worker](const auto& w) { return w.get() == worker; });
  if (it == list.end()) return nullptr;
  auto owned = std::move(*it);
  list.erase(it);
  return owned;
}

void PlatformExecutor::noWorkerCameUp(Worker* worker) {
  auto owned = release(starting_, worker);
  if (!owned) return;
  disposeWorker(*owned);
  --workers_;
  // One live worker is enough to keep the queue moving, so only an empty live_ switches to the
  // fall-back.
  if (!disposed_ && live_.empty()) {
    fallback_ = true;
    runFallback();
  }
  // Otherwise the pending jobs wait for the live worker, and a later dispatch
  // step tries another start.
  flush();
}

void PlatformExecutor::workerReady(Worker* worker) {
  auto owned = release(starting_, worker);
  if (!owned) return;
  // fallback_ is never reset, so a worker that comes up after the switch is given up at once.
  if (disposed_ || fallback_) {
    --workers_;
    disposeWorker(*owned);
    return;
  }
  live_.push_back(std::move(owned));
  dispatch();
  flush();
}

// The worker must be idle and job.input not null. If its first job names filters 4 and 7 and its
// second 7 and 9, the second message carries only the text of 9.
void PlatformExecutor::runOn(Worker& worker, Job job) {
  WorkerJob message;
  if (job.input->filterIds) {
    for (const auto& [layer, ids] : *job.input->filterIds) {
      for (const std::int32_t id : ids) {
        if (!worker.shipped.insert(id).second) continue;
        if (const std::string* text = filterIds_.source(id)) {
          message.filters.emplace(id, *text);
          ++filterTextsShipped_;
        }
      }
    }
  }
  message.input = job.input;
  ++jobsRun_;
  // Set before sending, because resultArrived() drops a result that finds no current job.
  worker.current = std::move(job);
  worker.port->send(std::make_shared<const WorkerJob>(std::move(message)));
}

void PlatformExecutor::resultArrived(Worker* worker, PreparedTilePtr tile) {
  if (!worker->current) return;
  Job job = std::move(*worker->current);
  // Emptied before dispatch(), which sees a worker without a current job as idle and can give it
  // the next one.
  worker->current.reset();
  const bool keep = !worker->disposed && tile && !job.token->isCancelled();
  complete(job, keep ? std::move(tile) : nullptr);
  if (!worker->disposed) dispatch();
  flush();
}

void PlatformExecutor::workerExited(Worker* worker) {
  if (worker->disposed) return;
  // A thread that ends before it was ready never came up.
  if (std::any_of(starting_.begin(), starting_.end(), [worker](const auto& w) { return w.get() == worker; })) {
    noWorkerCameUp(worker);
    return;
  }
  // A live worker's thread has ended: its current job completes with nullptr and is not tried
  // again, and the lowered workers_ lets dispatch() start a replacement.
  auto owned = release(live_, worker);
  if (!owned) return;
  --workers_;
  disposeWorker(*owned);
  dispatch();
  flush();
}

// Leaves the lists and workers_ to the caller. The flag is set first, so an exit reported from
// here on is ignored.
void PlatformExecutor::disposeWorker(Worker& worker) {
  if (worker.disposed) return;
  worker.disposed = true;
  if (worker.current) {
    Job job = std::move(*worker.current);
    worker.current.reset();
    complete(job, nullptr);
  }
  worker.port->dispose();
}

void PlatformExecutor::dispose() {
  if (disposed_) return;
  // Set first, so that a waiter resumed by the flush() below gets nullptr at once from a new
  // prepare().
  disposed_ = true;
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& job : pending) complete(job, nullptr);
  if (fallbackJob_) {
    complete(*fallbackJob_, nullptr);
    fallbackJob_.reset();
  }
  for (auto& worker : live_) disposeWorker(*worker);
  for (auto& worker : starting_) disposeWorker(*worker);
  live_.clear();
  starting_.clear();
  workers_ = 0;
  flush();
}

void PlatformExecutor::complete(Job& job, PreparedTilePtr tile) {
  completions_.emplace_back(job.promise, std::move(tile));
}

void PlatformExecutor::flush() {
  // Waiters resume synchronously and may call back into the executor (or
  // end it): the list is taken first, and the state is settled by now.
  while (!completions_.empty()) {
    // A waiter may queue further completions, which the loop picks up in its next round.
    auto batch = std::move(completions_);
    completions_.clear();
    for (auto& [promise, tile] : batch) promise.setValue(std::move(tile));
  }
}

void PlatformExecutor::runFallback() {
  // Keeps a single chain of steps: a second one, begun by another prepare(), would overwrite
  // fallbackJob_ and lose its job.
  if (draining_) return;
  draining_ = true;
  fallbackStep();
}

void PlatformExecutor::fallbackStep() {
  if (disposed_) {
    draining_ = false;
    return;
  }
  auto job = takeNext();
  if (!job) {
    draining_ = false;
    return;
  }
  fallbackJob_ = std::move(job);
  // One turn of the event loop before every tile, so frames go on.
  QTimer::singleShot(0, context_.get(), [this] {
    // dispose() may have completed the job between the two turns.
    if (!fallbackJob_) return;
    Job job = std::move(*fallbackJob_);
    fallbackJob_.reset();
    PreparedTilePtr tile;
    if (!job.token->isCancelled() && !disposed_) {
      ++jobsRun_;
      try {
        tile = prepareTileSync(*job.input);
      } catch (...) {
        tile = nullptr;
      }
    }
    complete(job, std::move(tile));
    // Lines up the next job before flush() resumes the waiters, so they meet a settled state.
    fallbackStep();
    flush();
  });
}

}  // namespace tilevane
