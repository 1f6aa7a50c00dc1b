#include "tilevane/core/worker_thread.h"

#include <set>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>

namespace tilevane {

namespace {

// Qt's libraries are not instrumented, so ThreadSanitizer cannot see that a
// posted event synchronises the thread that posts it with the one that
// handles it; these annotations tell it (through one address: the handler
// reads the event before it knows whose it is) and are nothing in other
// builds. The calls themselves pass through mutex_, which it sees.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
char queuedCalls;
void handOver() { __tsan_release(&queuedCalls); }
void takeOver() { __tsan_acquire(&queuedCalls); }
#else
void handOver() {}
void takeOver() {}
#endif

// Threads that were stopped and have not been deleted yet. Each is deleted on
// the owner's thread once it has finished; the ones still running when the
// application object goes away are waited for then, so no worker outlives the
// statics its handler may read.
class WorkerReaper {
 public:
  static WorkerReaper& instance() {
    static WorkerReaper reaper;
    return reaper;
  }

  void adopt(WorkerThread* thread) {
    if (!registered_ && QCoreApplication::instance()) {
      registered_ = true;
      qAddPostRoutine(&WorkerReaper::joinAll);
    }
    threads_.insert(thread);
    QObject::connect(thread, &QThread::finished, thread, [thread] { WorkerReaper::instance().release(thread); });
    if (thread->isFinished()) QTimer::singleShot(0, thread, [thread] { WorkerReaper::instance().release(thread); });
  }

  ~WorkerReaper() { joinAll(); }

 private:
  void release(WorkerThread* thread) {
    if (threads_.erase(thread) == 0) return;
    // The thread has finished or is finishing; deleting waits out only its
    // last few instructions.
    thread->deleteLater();
  }

  static void joinAll() {
    auto& threads = instance().threads_;
    auto remaining = std::move(threads);
    threads.clear();
    for (WorkerThread* thread : remaining) {
      thread->wait();
      delete thread;
    }
  }

  std::set<WorkerThread*> threads_;
  bool registered_ = false;
};

}  // namespace

static QEvent::Type deliveryEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Receives only the delivery events of its thread (whose event objects it
// may read once takeOver() has run).
class WorkerMailbox final : public QObject {
 public:
  explicit WorkerMailbox(WorkerThread* thread) : thread_(thread) {}
  bool event(QEvent* event) override {
    takeOver();
    if (event->type() != deliveryEvent()) return QObject::event(event);
    thread_->runDelivery();
    return true;
  }

 private:
  WorkerThread* thread_;
};

WorkerThread::WorkerThread(const std::string& name, HandlerFactory makeHandler, WorkerListener listener)
    : makeHandler_(std::move(makeHandler)),
      listener_(std::move(listener)),
      mailbox_(std::make_unique<WorkerMailbox>(this)) {
  setObjectName(QString::fromStdString(name));
}

WorkerThread::~WorkerThread() {
  // Only the reaper deletes a thread that ran, after it finished; a thread
  // deleted otherwise (never started) has nothing to wait for.
  if (isRunning()) {
    kill();
    wait();
  }
}

void WorkerThread::post(WorkerMessage message) {
  {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    queue_.push_back(std::move(message));
  }
  wake_.notify_one();
}

void WorkerThread::stop() {
  stopped_ = true;
  listener_ = {};
  stop_.flag_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    queue_.clear();
  }
  wake_.notify_one();
}

void WorkerThread::kill() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    killed_ = true;
    queue_.clear();
  }
  wake_.notify_one();
}

void WorkerThread::deliver(std::function<void()> call) {
  // The mailbox lives on the owner's thread, so the call runs there; a call
  // that arrives after stop() finds stopped_ set and does nothing.
  {
    std::lock_guard lock(mutex_);
    deliveries_.push_back(std::move(call));
  }
  auto* event = new QEvent(deliveryEvent());
  handOver();
  QCoreApplication::postEvent(mailbox_.get(), event);
}

void WorkerThread::runDelivery() {
  std::function<void()> call;
  {
    std::lock_guard lock(mutex_);
    if (deliveries_.empty()) return;
    call = std::move(deliveries_.front());
    deliveries_.pop_front();
  }
  if (!stopped_) call();
}

void WorkerThread::notify(const std::function<void()>& event) {
  // A copy: the listener may stop this worker, which clears listener_.
  if (auto call = event) call();
}

void WorkerThread::run() {
  Handler handler;
  try {
    handler = makeHandler_();
  } catch (...) {
    handler = nullptr;
  }
  if (!handler) {
    deliver([this] { notify(listener_.exited); });
    return;
  }
  deliver([this] { notify(listener_.ready); });
  for (;;) {
    WorkerMessage message;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      if (ending_) break;
      message = std::move(queue_.front());
      queue_.pop_front();
    }
    WorkerMessage answer;
    try {
      answer = handler(message, stop_);
    } catch (...) {
      answer = nullptr;
    }
    {
      std::lock_guard lock(mutex_);
      if (ending_) break;
    }
    deliver([this, answer = std::move(answer)] {
      // A copy: the listener may stop this worker, which clears listener_.
      if (auto answerTo = listener_.answer) answerTo(answer);
    });
  }
  bool killed;
  {
    std::lock_guard lock(mutex_);
    killed = killed_;
  }
  // Handler state (compiled filters and the like) is the thread's own memory:
  // it goes with the thread.
  handler = nullptr;
  if (killed) deliver([this] { notify(listener_.exited); });
}

bool WorkerThreadStarter::start(WorkerThread& thread) {
  thread.start();
  return thread.isRunning() || thread.isFinished();
}

WorkerThreadStarter& WorkerThreadStarter::standard() {
  static WorkerThreadStarter starter;
  return starter;
}

WorkerCore::WorkerCore(const std::string& name, WorkerThread::HandlerFactory makeHandler, WorkerListener listener,
                       WorkerThreadStarter& starter) {
  auto thread = std::make_unique<WorkerThread>(name, makeHandler, listener);
  if (starter.start(*thread)) {
    thread_ = thread.release();
    threaded_ = true;
    return;
  }
  // No thread: the same handler on this thread, one message per turn.
  makeHandler_ = std::move(makeHandler);
  listener_ = std::move(listener);
  context_ = std::make_unique<QObject>();
  QTimer::singleShot(0, context_.get(), [this] {
    if (auto ready = listener_.ready; !disposed_ && ready) ready();
  });
}

WorkerCore::~WorkerCore() { dispose(); }

void WorkerCore::post(WorkerMessage message) {
  if (disposed_) return;
  if (thread_) {
    thread_->post(std::move(message));
    return;
  }
  inlineQueue_.push_back(std::move(message));
  scheduleInline();
}

void WorkerCore::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (thread_) {
    thread_->stop();
    WorkerReaper::instance().adopt(std::exchange(thread_, nullptr));
    return;
  }
  inlineStop_.flag_.store(true, std::memory_order_relaxed);
  inlineQueue_.clear();
  listener_ = {};
  handler_ = nullptr;
  // Pending turns belong to the context and go with it.
  context_.reset();
}

void WorkerCore::scheduleInline() {
  if (inlineScheduled_ || !context_) return;
  inlineScheduled_ = true;
  QTimer::singleShot(0, context_.get(), [this] { runInline(); });
}

void WorkerCore::runInline() {
  inlineScheduled_ = false;
  if (disposed_ || inlineQueue_.empty()) return;
  WorkerMessage message = std::move(inlineQueue_.front());
  inlineQueue_.pop_front();
  WorkerMessage answer;
  try {
    if (!handler_) handler_ = makeHandler_();
    answer = handler_ ? handler_(message, inlineStop_) : nullptr;
  } catch (...) {
    answer = nullptr;
  }
  // The listener may dispose this worker.
  if (!inlineQueue_.empty()) scheduleInline();
  if (listener_.answer) {
    auto answerTo = listener_.answer;
    answerTo(std::move(answer));
  }
}

}  // namespace tilevane
