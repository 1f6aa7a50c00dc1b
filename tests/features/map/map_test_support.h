#pragma once
// Shared by the map tests: one application object and a way to run a task to
// its end on the event loop.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <qcoro/qcorotask.h>

namespace orvanta::map_testing {

inline QCoreApplication& app() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "map_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// The GUI application object of the tests that draw tiles or build models.
inline QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "map_gui_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication instance(argc, argv);
  return instance;
}

// Runs the event loop until the task ends; `tick` runs on every turn (tests
// move virtual time there).
template <typename T, typename Tick>
T await(QCoro::Task<T> task, Tick tick, int limitMs = 20000) {
  struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
  };
  auto outcome = std::make_shared<Outcome>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(t);
        o->value.emplace(true);
      } else {
        o->value.emplace(co_await std::move(t));
      }
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  QDeadlineTimer deadline(limitMs);
  while (!outcome->done && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!outcome->done) tick();
  }
  if (!outcome->done) throw std::runtime_error("task did not finish in time");
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

template <typename T>
T await(QCoro::Task<T> task) {
  return await(std::move(task), [] {});
}

}  // namespace orvanta::map_testing
