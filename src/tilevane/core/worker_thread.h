#pragma once
// The machinery behind WorkerPort (worker_port.h), without the message types:
// one thread that takes messages from a queue in order and hands each to a
// handler made on that thread, and sends the handler's answers back to the
// thread that owns the worker (the UI thread), through its event loop.
//
// No thread is ever terminated. A worker is told to stop and ends after the
// message it is handling; its QThread is then deleted by the event loop once
// the thread has finished (and any still running when the application quits
// is waited for then), so stopping a worker never blocks the caller.
//
// When a thread cannot be started the worker runs inline: the same handler
// on the owning thread, one message per turn of its event loop.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QObject>
#include <QThread>

namespace tilevane {

// A message between a worker and its owner; immutable, so both sides may
// hold it.
using WorkerMessage = std::shared_ptr<const void>;

// Tells a handler busy with a long job that its worker is being stopped and
// nobody will read the answer. Checking it is optional.
class WorkerStop {
 public:
  bool requested() const { return flag_.load(std::memory_order_relaxed); }

 private:
  friend class WorkerThread;
  friend class WorkerCore;
  std::atomic<bool> flag_{false};
};

// What a worker tells its owner, always on the owner's thread and never after
// the owner stopped it.
struct WorkerListener {
  // The worker can take jobs (they may be sent before; they wait).
  std::function<void()> ready;
  // The answer to one message, in the order of the messages; nullptr when
  // the handler gave none or threw.
  std::function<void(WorkerMessage)> answer;
  // The thread ended without being stopped (killed, or its handler could not
  // be made); the message it was handling gets no answer.
  std::function<void()> exited;
};

class WorkerThread final : public QThread {
 public:
  using Handler = std::function<WorkerMessage(const WorkerMessage&, const WorkerStop&)>;
  using HandlerFactory = std::function<Handler()>;

  // Made on the owner's thread; `name` becomes the thread's name.
  WorkerThread(const std::string& name, HandlerFactory makeHandler, WorkerListener listener);
  ~WorkerThread() override;

  // Owner's thread only.
  void post(WorkerMessage message);
  // Owner's thread only: nothing more is delivered, queued messages are
  // dropped, and the loop ends after the message it is handling. Never waits.
  void stop();
  // Ends the loop as a thread that died would end: the message being handled
  // gets no answer and the owner hears `exited`. Any thread may call it (tests
  // use it to stand for a worker dying from outside).
  void kill();

 protected:
  void run() override;

 private:
  friend class WorkerMailbox;
  // Runs `call` on the owner's thread unless the worker was stopped by then.
  void deliver(std::function<void()> call);
  static void notify(const std::function<void()>& event);
  // On the owner's thread: the oldest delivery.
  void runDelivery();

  HandlerFactory makeHandler_;
  // Owner's thread only; cleared by stop().
  WorkerListener listener_;
  bool stopped_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WorkerMessage> queue_;  // guarded by mutex_
  // Calls for the owner's thread, one event to the mailbox each.
  std::deque<std::function<void()>> deliveries_;  // guarded by mutex_
  std::unique_ptr<QObject> mailbox_;  // lives on the owner's thread
  bool ending_ = false;              // guarded by mutex_: stop() or kill()
  bool killed_ = false;              // guarded by mutex_
  WorkerStop stop_;
};

// Starts worker threads. Tests replace it to refuse a start or to keep the
// threads they want to kill.
class WorkerThreadStarter {
 public:
  virtual ~WorkerThreadStarter() = default;
  // Starts the thread; false when it could not be started.
  virtual bool start(WorkerThread& thread);

  static WorkerThreadStarter& standard();
};

// A worker whatever it runs on: a WorkerThread, or the owner's own thread
// when none could be started. Owner's thread only.
class WorkerCore {
 public:
  WorkerCore(const std::string& name, WorkerThread::HandlerFactory makeHandler, WorkerListener listener,
             WorkerThreadStarter& starter);
  ~WorkerCore();
  WorkerCore(const WorkerCore&) = delete;
  WorkerCore& operator=(const WorkerCore&) = delete;

  // False when no thread could be started and the worker runs inline.
  bool runsOnThread() const { return threaded_; }
  bool isDisposed() const { return disposed_; }
  void post(WorkerMessage message);
  // Stops the worker without waiting for it; nothing is delivered afterwards.
  void dispose();

 private:
  void scheduleInline();
  void runInline();

  WorkerThread* thread_ = nullptr;  // handed to the reaper by dispose()
  bool threaded_ = false;
  bool disposed_ = false;

  // Inline mode.
  WorkerThread::HandlerFactory makeHandler_;
  WorkerListener listener_;
  WorkerThread::Handler handler_;
  std::deque<WorkerMessage> inlineQueue_;
  bool inlineScheduled_ = false;
  WorkerStop inlineStop_;
  std::unique_ptr<QObject> context_;  // owns the inline turns
};

}  // namespace tilevane
