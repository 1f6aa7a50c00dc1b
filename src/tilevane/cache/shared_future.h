#pragma once
// A result that several waiters share: one producer sets a value or an error
// once, every waiter (callbacks and coroutines) receives it. Single-threaded:
// waiters are resumed synchronously on the thread that sets the result.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tilevane {

template <typename T>
class SharedFuture;

namespace shared_future_detail {
template <typename T>
struct State {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
  std::vector<std::function<void()>> continuations;

  void finish() {
    done = true;
    auto pending = std::move(continuations);
    continuations.clear();
    for (auto& c : pending) c();
  }
};
}  // namespace shared_future_detail

template <typename T>
class SharedPromise {
 public:
  SharedPromise() : state_(std::make_shared<shared_future_detail::State<T>>()) {}

  SharedFuture<T> future() const { return SharedFuture<T>(state_); }

  // Only the first result counts.
  void setValue(T value) {
    if (state_->done) return;
    state_->value.emplace(std::move(value));
    state_->finish();
  }
  void setError(std::exception_ptr error) {
    if (state_->done) return;
    state_->error = std::move(error);
    state_->finish();
  }

 private:
  std::shared_ptr<shared_future_detail::State<T>> state_;
};

template <typename T>
class SharedFuture {
 public:
  SharedFuture() = default;
  explicit SharedFuture(std::shared_ptr<shared_future_detail::State<T>> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  bool isReady() const { return state_ && state_->done; }

  // The value (a copy), or the stored error rethrown. Only when ready.
  T get() const {
    if (!isReady()) throw std::logic_error("shared future is not ready");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }

  // Runs `callback` once the result is set (at once when it already is).
  void onReady(std::function<void()> callback) const {
    if (state_->done) {
      callback();
    } else {
      state_->continuations.push_back(std::move(callback));
    }
  }

  class Awaiter {
   public:
    explicit Awaiter(const SharedFuture& future) : future_(future) {}
    bool await_ready() const { return future_.isReady(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
      future_.onReady([waiter] { waiter.resume(); });
    }
    T await_resume() const { return future_.get(); }

   private:
    SharedFuture future_;
  };

  Awaiter operator co_await() const { return Awaiter(*this); }

 private:
  std::shared_ptr<shared_future_detail::State<T>> state_;
};

// Completes `promise` with the task's result. The task runs on its own; the
// waiting coroutine frees itself when it ends. `keepAlive` is held until then
// (for instance the callable whose coroutine the task is: a coroutine lambda's
// captures live in the lambda object, not in the coroutine).
template <typename T>
void completeFrom(QCoro::Task<T> task, SharedPromise<T> promise, std::shared_ptr<const void> keepAlive = nullptr) {
  [](QCoro::Task<T> t, SharedPromise<T> p, std::shared_ptr<const void>) -> QCoro::Task<void> {
    try {
      p.setValue(co_await std::move(t));
    } catch (...) {
      p.setError(std::current_exception());
    }
  }(std::move(task), std::move(promise), std::move(keepAlive));
}

}  // namespace tilevane
