#pragma once
// A provider scope for the reminder controllers: a key-value store in a
// temporary folder, virtual time, a device zone lookup the test controls and
// a failure reporter that records what was reported.
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoroTask>
#include <QTemporaryDir>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/platform/failure_reporter.h"
#include "features/reminders/platform/noop_notification_service.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "qt_app.h"

namespace orvanta::reminder_testing {

// Drives a task to its end on virtual time, rethrowing its failure. Tasks
// here finish without the event loop; a task still pending is a failure.
inline void finish(QCoro::Task<void> task) {
  std::exception_ptr error;
  bool done = false;
  auto wrapper = [](QCoro::Task<void> inner, std::exception_ptr& out, bool& finished) -> QCoro::Task<void> {
    try {
      co_await std::move(inner);
    } catch (...) {
      out = std::current_exception();
    }
    finished = true;
  };
  auto running = wrapper(std::move(task), error, done);
  if (!done) throw std::logic_error("the task is still pending");
  if (error) std::rethrow_exception(error);
}

class ReminderScope {
 public:
  // `notifications` replaces the recording service (`service`).
  explicit ReminderScope(std::vector<state::Override> extra = {},
                         std::shared_ptr<NotificationService> notifications = nullptr) {
    testing::qtApp();
    std::vector<state::Override> overrides = {
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        notificationServiceProvider.overrideWithValue(notifications ? notifications : service),
        reminderFailureReporterProvider.overrideWithValue([this](const std::string& event, std::exception_ptr e) {
          try {
            std::rethrow_exception(e);
          } catch (const std::exception& error) {
            reports.push_back(event + ": " + error.what());
          } catch (...) {
            reports.push_back(event);
          }
        }),
        deviceZoneLookupProvider.overrideWithValue([this]() -> QCoro::Task<std::string> {
          if (lookup) {
            auto answer = lookup();
            co_return co_await std::move(answer);
          }
          // A copy: g++ 12 moves from a member named in a lambda's co_return.
          co_return std::string(deviceZone);
        }),
    };
    for (auto& o : extra) overrides.push_back(std::move(o));
    scope = std::make_unique<state::ProviderContainer>(std::move(overrides));
  }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  // 2025-03-10 10:00 in Tehran.
  std::shared_ptr<VirtualTime> time =
      std::make_shared<VirtualTime>(Instant{std::chrono::sys_days{std::chrono::year{2025} / 3 / 10}} +
                                    std::chrono::minutes(6 * 60 + 30));
  std::shared_ptr<NoopNotificationService> service = std::make_shared<NoopNotificationService>();
  std::vector<std::string> reports;
  std::string deviceZone = "Asia/Tehran";
  // When set, answers the device zone lookup instead of deviceZone.
  std::function<QCoro::Task<std::string>()> lookup;
  std::unique_ptr<state::ProviderContainer> scope;
};

}  // namespace orvanta::reminder_testing
