#include "features/reminders/platform/device_time_zone.h"

#include <memory>

#include <QCoroFuture>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentRun>

#include "core/diagnostics/detached_task.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "features/reminders/platform/completion.h"

namespace orvanta {

namespace {

// Runs the lookup to its end and hands the outcome to `outcome`, which may
// already have given up on it. Parameters are taken by value: they must
// outlive the first suspension.
QCoro::Task<void> runLookup(DeviceZoneLookup lookup, std::shared_ptr<Completion<std::string>> outcome) {
  try {
    auto pending = lookup();
    std::string id = co_await std::move(pending);
    outcome->complete(std::move(id));
  } catch (...) {
    outcome->fail(std::current_exception());
  }
}

}  // namespace

QCoro::Task<std::string> systemZoneLookup() {
  QFuture<QByteArray> reading = QtConcurrent::run([] { return QTimeZone::systemTimeZoneId(); });
  const QByteArray id = co_await reading;
  co_return id.toStdString();
}

std::string DeviceTimeZone::build(state::Ref) { return kInitial; }

QCoro::Task<void> DeviceTimeZone::refresh() {
  auto alive = aliveToken();
  const auto lookup = ref().read(deviceZoneLookupProvider);
  const auto timers = ref().read(timerServiceProvider);
  const auto report = ref().read(reminderFailureReporterProvider);
  auto reading = read(lookup, *timers, report);
  const std::string zone = co_await std::move(reading);
  if (!alive) co_return;
  if (zone != state()) setState(zone);
}

QCoro::Task<std::string> DeviceTimeZone::read(DeviceZoneLookup lookup, TimerService& timers,
                                              ReminderFailureReporter report) {
  auto outcome = std::make_shared<Completion<std::string>>();
  TimerHandle deadline = timers.singleShot(kLookupDeadline, [outcome] {
    outcome->fail(std::make_exception_ptr(DeviceZoneTimeout()));
  });
  // Detached: a lookup that never answers is left behind, not awaited.
  runDetached(runLookup(std::move(lookup), outcome));
  std::string id;
  try {
    id = co_await *outcome;
  } catch (...) {
    if (report) report(kFailedEvent, std::current_exception());
    co_return kInitial;
  }
  deadline.cancel();
  const auto known = ZonedTimes::knownId(std::string_view(id));
  co_return known.value_or(kInitial);
}

}  // namespace orvanta
