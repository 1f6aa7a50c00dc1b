/*
 * Turns changes of many inputs into single delayed planning runs. Listeners set up in build
 * restart a timer; when it fires, refresh gathers event and occasion requests, orders, cuts and
 * numbers them, hands them to the service and stores the capabilities read back. A call that
 * arrives during a run leaves only a flag, which the end of the run turns into a new schedule.
 * Both coroutines take an alive token before they suspend and check it afterwards, since the
 * controller may be disposed while they wait.
 */
#include "features/reminders/application/reminder_scheduling_controller.h"

#include <algorithm>

#include <QString>

#include "core/diagnostics/detached_task.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/reminders/application/occasion_alerts.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/reminders/platform/failure_reporter.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {

ReminderSchedulingState ReminderSchedulingController::build(state::Ref ref) {
  // Takes whatever values a listener passes and ignores them, because refresh reads its inputs
  // anew.
  const auto replan = [this](const auto&...) { schedule(); };
  ref.listen(remindersControllerProvider, replan);
  ref.listen(calendarConverterProvider, replan);
  // Narrowed to the language, so other settings do not cause a new plan.
  ref.listen(state::select(settingsControllerProvider, [](const AppSettings& s) { return s.language(); }), replan);
  ref.listen(deviceTimeZoneProvider, replan);
  ref.listen(occasionAlertRequestsProvider, replan);
  // Both timer callbacks capture this and must not fire after disposal.
  ref.onDispose([this] {
    debounce_.cancel();
    capabilitiesSoon_.cancel();
  });
  schedule();
  // Right after the build, so that the state exists before it is replaced.
  capabilitiesSoon_ = ref.read(timerServiceProvider)->singleShot(std::chrono::microseconds::zero(), [this] {
    runDetached(refreshCapabilities());
  });
  return {};
}

void ReminderSchedulingController::schedule() {
  if (!aliveToken()) return;
  // Storing the new handle replaces the earlier timer: changes at 0, 100 and 300 ms lead to one
  // run at 700 ms.
  debounce_ = ref().read(timerServiceProvider)->singleShot(kDebounce, [this] { runDetached(refresh()); });
}

QCoro::Task<void> ReminderSchedulingController::refresh() {
  if (running_) {
    // However many calls arrive during a run, they collapse into one further run.
    wanted_ = true;
    co_return;
  }
  running_ = true;
  auto alive = aliveToken();
  // Fetched before the first suspension, so a failure can be reported even if the controller has
  // been disposed by then.
  const ReminderFailureReporter report = ref().read(reminderFailureReporterProvider);
  // Starts from the known value, so a failed run does not erase it.
  std::optional<NotificationCapabilities> capabilities = state().capabilities;
  try {
    const state::Ref scope = ref();
    const auto service = scope.read(notificationServiceProvider);
    const AppLanguage language = scope.read(settingsControllerProvider).language();
    const AppLocalizations texts(language);
    const CalendarDateFormatter formatter(texts);

    const ReminderList events = scope.read(remindersControllerProvider);
    const CalendarConverter converter = scope.read(calendarConverterProvider);
    const Instant now = scope.read(clockProvider)->now();
    const std::string zone = scope.read(deviceTimeZoneProvider);

    std::vector<ReminderNotificationRequest> requests;
    for (const PlannedNotification& alert : ReminderPlanner::plan(converter, zone, now, events.items())) {
      requests.push_back({alert.id, alert.reminder.title, notificationBody(alert, formatter, texts), alert.at,
                          alert.zoneId, alert.reminder.id});
    }

    const auto occasionAlerts = scope.read(occasionAlertRequestsProvider);
    const auto title = [language](const std::string& persian, const std::optional<std::string>& arabic,
                                  const std::optional<std::string>& english) {
      return occasionTitle(language, persian, arabic, english);
    };
    for (auto& request : occasionAlerts(scope.read(calendarConverterProvider),
                                        scope.read(deviceTimeZoneProvider), texts, scope.read(clockProvider)->now(),
                                        title)) {
      requests.push_back(std::move(request));
    }

    // Stable, so at equal times the user's own events, pushed first, stay ahead of occasions.
    std::stable_sort(requests.begin(), requests.end(),
                     [](const ReminderNotificationRequest& a, const ReminderNotificationRequest& b) { return a.at < b.at; });
    // Cutting after the sort drops the latest requests: of 60, the last 12 go.
    if (requests.size() > static_cast<std::size_t>(kMaxRequests)) requests.resize(kMaxRequests);
    // Overwrites the ids set earlier. Numbering after the cut keeps them inside the fixed range,
    // the first being 100000.
    for (std::size_t i = 0; i < requests.size(); ++i) requests[i].id = kFirstId + static_cast<int>(i);

    auto replacing = service->replaceReminders(std::move(requests), channelText(texts));
    co_await std::move(replacing);
    auto reading = service->capabilities();
    capabilities = co_await std::move(reading);
  } catch (...) {
    // The exception stops here, so the code below can still clear running_ and later runs are not
    // blocked.
    if (report) report(kFailedEvent, std::current_exception());
  }
  // After disposal no member may be touched, not even running_.
  if (!alive) co_return;
  // Set while running_ is still true, so a refresh started by a state listener only marks wanted_.
  setState({capabilities});
  running_ = false;
  if (wanted_) {
    wanted_ = false;
    schedule();
  }
}

QCoro::Task<void> ReminderSchedulingController::refreshCapabilities() {
  auto alive = aliveToken();
  const auto service = ref().read(notificationServiceProvider);
  auto reading = service->capabilities();
  // A failure is not caught here; it goes to whoever runs the task.
  const NotificationCapabilities capabilities = co_await std::move(reading);
  if (alive) setState({capabilities});
}

NotificationChannelText ReminderSchedulingController::channelText(const AppLocalizations& texts) {
  return {std::string(texts.text("reminderChannelName"))};
}

std::string ReminderSchedulingController::notificationBody(const PlannedNotification& alert,
                                                           const CalendarDateFormatter& formatter,
                                                           const AppLocalizations& texts) {
  const QString notes = QString::fromStdString(alert.reminder.notes).trimmed();
  // Notes made of white space alone are empty after trimming and fall through to the date.
  if (!notes.isEmpty()) return notes.toStdString();
  const std::string date = formatter.dayMonthYear(alert.occurrence.date);
  if (!alert.reminder.time) return date;
  // The translated text holds the placeholders, so each language can put date and time in its own
  // order.
  return QString::fromUtf8(texts.text("reminderBodyDateAtTime").data(),
                           qsizetype(texts.text("reminderBodyDateAtTime").size()))
      .replace(QStringLiteral("{date}"), QString::fromStdString(date))
      .replace(QStringLiteral("{time}"), QString::fromStdString(formatter.time(alert.reminder.time->hour(),
                                                                                 alert.reminder.time->minute())))
      .toStdString();
}

std::string ReminderSchedulingController::occasionTitle(AppLanguage language, const std::string& persian,
                                                        const std::optional<std::string>& arabic,
                                                        const std::optional<std::string>& english) {
  switch (language) {
    case AppLanguage::persian: return persian;
    // Only an absent title falls back; one that is present but empty is returned as it is.
    case AppLanguage::arabic: return arabic.value_or(persian);
    case AppLanguage::english: return english.value_or(persian);
  }
  return persian;
}

}  // namespace orvanta
