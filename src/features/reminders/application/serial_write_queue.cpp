/*
 * The first caller runs its own job and then drains those queued meanwhile, while their callers
 * wait on a completion.
 */
#include "features/reminders/application/serial_write_queue.h"

namespace orvanta {

QCoro::Task<void> SerialWriteQueue::run(std::shared_ptr<SerialWriteQueue> queue, std::function<void()> job) {
  if (queue->running_) {
    auto done = std::make_shared<Completion<bool>>();
    queue->pending_.push_back({std::move(job), done});
    co_await *done;
    co_return;
  }
  queue->running_ = true;
  std::exception_ptr failure;
  try {
    job();
  } catch (...) {
    // Held until the queue is drained; rethrowing now would leave running_ set and the waiting
    // callers stuck.
    failure = std::current_exception();
  }
  while (!queue->pending_.empty()) {
    Pending next = std::move(queue->pending_.front());
    queue->pending_.pop_front();
    try {
      next.job();
      next.done->complete(true);
    } catch (...) {
      next.done->fail(std::current_exception());
    }
  }
  queue->running_ = false;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orvanta
