#pragma once

#include <QCoreApplication>

namespace orvanta::testing {

// One QCoreApplication per test program, made on first use, so that tests can
// run event-loop turns.
inline QCoreApplication& qtApp() {
  static int argc = 1;
  static char name[] = "orvanta-test";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  return *QCoreApplication::instance();
}

// Runs what was posted to the event loop (one "turn" and whatever it posts).
inline void runPendingEvents() {
  qtApp();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}

}  // namespace orvanta::testing
