#include "core/diagnostics/detached_task.h"

#include <exception>
#include <utility>

#include "core/diagnostics/error_hooks.h"
#include "core/diagnostics/reported_error.h"

namespace orvanta {

namespace {

// The parameter lives in this coroutine's frame, so the awaited task is
// bound to a named object for as long as it runs.
QCoro::Task<void> awaitReportingFailure(QCoro::Task<void> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    ErrorHooks::reportUncaught(ReportedError::from(std::current_exception()));
  }
}

}  // namespace

void runDetached(QCoro::Task<void> task) {
  // Dropping the returned task detaches it: its frame is freed when it ends.
  (void)awaitReportingFailure(std::move(task));
}

}  // namespace orvanta
