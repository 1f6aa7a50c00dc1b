#pragma once
// Internal: a result that arrives once, awaited by coroutines. The first
// complete() or fail() wins; later ones are ignored. Waiting coroutines are
// resumed on the completing call's stack, in the order they started waiting,
// so no event loop is needed between the two sides.
//
//   auto done = std::make_shared<Completion<std::string>>();
//   timers.singleShot(2s, [done] { done->fail(std::make_exception_ptr(Timeout())); });
//   std::string id = co_await *done;   // rethrows the failure
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace orvanta {

template <class T>
class Completion {
 public:
  void complete(T value) {
    if (done()) return;
    value_.emplace(std::move(value));
    resumeWaiters();
  }
  void fail(std::exception_ptr error) {
    if (done()) return;
    error_ = std::move(error);
    resumeWaiters();
  }
  bool done() const { return value_.has_value() || error_ != nullptr; }

  struct Awaiter {
    Completion& completion;
    bool await_ready() const noexcept { return completion.done(); }
    void await_suspend(std::coroutine_handle<> waiter) { completion.waiters_.push_back(waiter); }
    T await_resume() {
      if (completion.error_) std::rethrow_exception(completion.error_);
      return *completion.value_;
    }
  };
  Awaiter operator co_await() { return Awaiter{*this}; }

 private:
  void resumeWaiters() {
    auto waiters = std::move(waiters_);
    waiters_.clear();
    for (auto waiter : waiters) waiter.resume();
  }

  std::optional<T> value_;
  std::exception_ptr error_;
  std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace orvanta
