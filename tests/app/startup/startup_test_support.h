#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

namespace orvanta::testing {

// A GUI application object (offscreen under ctest), made once per process.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "startup-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
}

template <typename Predicate>
bool processEventsUntil(Predicate done, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace orvanta::testing
