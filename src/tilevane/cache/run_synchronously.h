#pragma once
// Runs a task whose every wait completes at once (local files, test doubles)
// and returns its value or rethrows its error. Throws std::logic_error when
// the task would have to wait for an event loop.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include <qcoro/qcorotask.h>

namespace tilevane {

template <typename T>
T runSynchronously(QCoro::Task<T> task) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
  };
  auto outcome = std::make_shared<Outcome>();
  auto waiter = [](QCoro::Task<T> t, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
    try {
      o->value.emplace(co_await std::move(t));
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  if (!outcome->done) throw std::logic_error("task did not complete without an event loop");
  if (outcome->error) std::rethrow_exception(outcome->error);
  return std::move(*outcome->value);
}

inline void runSynchronously(QCoro::Task<void> task) {
  runSynchronously([](QCoro::Task<void> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  }(std::move(task)));
}

}  // namespace tilevane
