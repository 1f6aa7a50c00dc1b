#pragma once
// Shared set-up of the diagnostics tests: an application object, a way to run
// a task to its end, and capture of the console lines.
#include <exception>
#include <optional>

#include <QCoreApplication>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include "local_receiver.h"

namespace orvanta::testing {

inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "diagnostics-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Declared first in a fixture so that the application object exists before
// any Qt member is built.
struct ApplicationGuard {
  ApplicationGuard() { ensureApplication(); }
};

// Runs the task on the event loop until it ends; returns its failure, if any.
inline std::exception_ptr runToEnd(QCoro::Task<void> task) {
  bool done = false;
  std::exception_ptr failure;
  auto wrapper = [&]() -> QCoro::Task<void> {
    try {
      co_await std::move(task);
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
  };
  auto running = wrapper();
  if (!processEventsUntil([&] { return done; })) throw std::runtime_error("task did not end");
  return failure;
}

// Collects the debug lines written while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    lines() = {};
    previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
      lines().append(message);
    });
  }
  ~ConsoleCapture() { qInstallMessageHandler(previous_); }
  const QStringList& captured() const { return lines(); }

 private:
  static QStringList& lines() {
    static QStringList list;
    return list;
  }
  QtMessageHandler previous_;
};

}  // namespace orvanta::testing
