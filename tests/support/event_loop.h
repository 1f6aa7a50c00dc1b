#pragma once
// Runs the event loop until a condition holds, with a deadline that only
// guards against a hang.
#include <QCoreApplication>
#include <QDeadlineTimer>

namespace orvanta::testing {

// Generous: a loaded machine runs a local request or a timer many times
// slower than a quiet one, and the deadline only ends a hung test.
template <typename Predicate>
bool processEventsUntil(Predicate done, int milliseconds = 30000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

}  // namespace orvanta::testing
