#pragma once
// Internal: a coroutine pause on the timer service, so that tests drive it
// with virtual time.

#include <coroutine>
#include <memory>

#include "core/time/timer_service.h"

namespace orvanta::detail {

class TimerPause {
 public:
  TimerPause(std::shared_ptr<TimerService> timers, TimerService::Duration delay)
      : timers_(std::move(timers)), delay_(delay) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    handle_ = timers_->singleShot(delay_, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<TimerService> timers_;
  TimerService::Duration delay_;
  TimerHandle handle_;
};

}  // namespace orvanta::detail
