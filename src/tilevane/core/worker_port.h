#pragma once
// A worker thread with typed message ports: the owner (the UI thread) sends
// jobs, the worker answers each one in order, and the answers arrive on the
// owner's thread through its event loop. Jobs and results are immutable
// values behind std::shared_ptr<const T>, so handing one over copies nothing
// and neither side can change what the other reads.
//
// The handler is made on the worker thread by the factory, once per worker:
// whatever it captures (compiled filters, caches, scratch buffers) is that
// worker's own memory and is never touched by another thread. A handler that
// throws answers nullptr.
//
// Lifecycle, all on the owner's thread:
// - construction starts the thread; `ready` follows once the handler exists.
//   Jobs sent before then wait in order.
// - When the thread cannot be started, the worker runs inline: the same
//   handler on the owner's thread, one job per event-loop turn, with the same
//   events. runsOnThread() tells which (a caller with a fall-back of its own
//   may dispose an inline port at once; it has not made its handler yet).
// - `exited`: the thread ended without being disposed (it was killed, or the
//   factory threw); the job it was handling gets no answer.
// - dispose() (also the destructor) never blocks: the worker is told to stop,
//   ends after the job it is handling and is joined by the event loop after
//   it finished. No event is delivered after dispose(); a long handler may
//   poll WorkerStop::requested() to end early.
//
//   WorkerPort<Job, Answer> port("tilevane heatmap",
//       [] { return [cache = Cache()](const Job& job, const WorkerStop&) mutable {
//              return std::make_shared<const Answer>(cache.work(job)); }; },
//       {.ready = [] {}, .result = [&](auto answer) { use(answer); }, .exited = [] {}});
//   port.send(std::make_shared<const Job>(job));
#include <memory>
#include <string>
#include <utility>

#include "tilevane/core/worker_thread.h"

namespace tilevane {

template <typename Job, typename Result>
class WorkerPort {
 public:
  using JobPtr = std::shared_ptr<const Job>;
  using ResultPtr = std::shared_ptr<const Result>;
  // Runs on the worker thread; nullptr is a valid answer.
  using Handler = std::function<ResultPtr(const Job&, const WorkerStop&)>;
  using HandlerFactory = std::function<Handler()>;

  struct Events {
    std::function<void()> ready;
    std::function<void(ResultPtr)> result;
    std::function<void()> exited;
  };

  WorkerPort(const std::string& threadName, HandlerFactory makeHandler, Events events,
             WorkerThreadStarter& starter = WorkerThreadStarter::standard())
      : core_(threadName, erase(std::move(makeHandler)), listen(std::move(events)), starter) {}

  WorkerPort(const WorkerPort&) = delete;
  WorkerPort& operator=(const WorkerPort&) = delete;

  bool runsOnThread() const { return core_.runsOnThread(); }
  bool isDisposed() const { return core_.isDisposed(); }

  // A null job is answered with nullptr.
  void send(JobPtr job) { core_.post(std::move(job)); }
  void dispose() { core_.dispose(); }

 private:
  static WorkerThread::HandlerFactory erase(HandlerFactory makeHandler) {
    return [makeHandler = std::move(makeHandler)]() -> WorkerThread::Handler {
      Handler handler = makeHandler();
      if (!handler) return nullptr;
      return [handler = std::move(handler)](const WorkerMessage& message, const WorkerStop& stop) -> WorkerMessage {
        if (!message) return nullptr;
        return handler(*std::static_pointer_cast<const Job>(message), stop);
      };
    };
  }

  static WorkerListener listen(Events events) {
    WorkerListener listener;
    listener.ready = std::move(events.ready);
    listener.exited = std::move(events.exited);
    if (events.result) {
      listener.answer = [result = std::move(events.result)](WorkerMessage answer) {
        result(std::static_pointer_cast<const Result>(std::move(answer)));
      };
    }
    return listener;
  }

  WorkerCore core_;
};

}  // namespace tilevane
