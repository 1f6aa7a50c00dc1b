#pragma once
// Runs the event loop until a condition holds, with a deadline that only
// guards against a hang.
#include <QCoreApplication>
#include <QDeadlineTimer>

namespace orvanta::testing {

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
