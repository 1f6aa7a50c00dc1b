#pragma once
// Runs a QCoro task that only waits on virtual time: the task starts at
// once; the test advances the time and then reads the outcome.
#include <exception>
#include <optional>

#include <QCoroTask>

namespace orvanta::weather::testing {

namespace {

template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

template <>
struct Outcome<void> {
  std::exception_ptr error;
  bool done = false;
};

template <class T>
QCoro::Task<void> capture(QCoro::Task<T> task, Outcome<T>* out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      out->value = co_await std::move(task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

}  // namespace

}  // namespace orvanta::weather::testing
