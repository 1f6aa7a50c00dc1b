#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvanta {

namespace detail {
// One armed timer as its service sees it.
class TimerSlot {
 public:
  virtual ~TimerSlot() = default;
  virtual void cancel() = 0;
  virtual bool isActive() const = 0;
};
}  // namespace detail

// Owns one timer: cancelling it, or destroying the handle, stops the timer,
// so a callback can never outlive the object that keeps its handle. A single
// shot is inactive once it has fired.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<detail::TimerSlot> slot) : slot_(std::move(slot)) {}
  ~TimerHandle() { cancel(); }
  TimerHandle(TimerHandle&&) noexcept = default;
  TimerHandle& operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
      cancel();
      slot_ = std::move(other.slot_);
    }
    return *this;
  }
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

  void cancel() {
    if (slot_) slot_->cancel();
    slot_.reset();
  }
  bool isActive() const { return slot_ && slot_->isActive(); }

 private:
  std::shared_ptr<detail::TimerSlot> slot_;
};

// Single-shot and periodic timers on the UI thread's event loop. Delays are
// never shortened: a negative delay means "as soon as possible", and a
// sub-millisecond remainder waits for the next millisecond.
class TimerService {
 public:
  using Duration = std::chrono::microseconds;
  virtual ~TimerService() = default;

  [[nodiscard]] virtual TimerHandle singleShot(Duration delay, std::function<void()> callback) = 0;
  // Fires every `interval` (at least 1 ms) until cancelled.
  [[nodiscard]] virtual TimerHandle periodic(Duration interval, std::function<void()> callback) = 0;
};

}  // namespace orvanta
