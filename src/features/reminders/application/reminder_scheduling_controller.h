#pragma once
// Keeps the platform's plan of reminder and occasion notifications up to
// date. Every change of the events, the converter, the language, the device
// zone or the occasions restarts a 400 ms debounce; then one planning run
// hands the 48 earliest requests (ids 100000..100047 in time order) to the
// notification service. Runs never overlap: a refresh asked for during a run
// marks one more run, which starts 400 ms after the current one ends.
//
// A failed run is reported as "reminders.schedule_failed"; the service keeps
// the plan of the last successful run.
#include <chrono>
#include <optional>
#include <string>

#include <QCoroTask>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/platform/notification_service.h"

namespace orvanta {

struct ReminderSchedulingState {
  // Absent until the service's capabilities were read for the first time.
  std::optional<NotificationCapabilities> capabilities;
  friend bool operator==(const ReminderSchedulingState&, const ReminderSchedulingState&) = default;
};

class ReminderSchedulingController : public state::Notifier<ReminderSchedulingState> {
 public:
  static constexpr std::chrono::milliseconds kDebounce{400};
  static constexpr int kMaxRequests = 48;
  static constexpr int kFirstId = 100000;
  static constexpr const char* kFailedEvent = "reminders.schedule_failed";

  ReminderSchedulingState build(state::Ref ref) override;

  // (Re)starts the 400 ms debounce that runs refresh().
  void schedule();
  // One planning run; returns at once when a run is in progress.
  QCoro::Task<void> refresh();
  QCoro::Task<void> refreshCapabilities();

  static NotificationChannelText channelText(const AppLocalizations& texts);
  // The trimmed notes; without notes the occurrence's date in its calendar,
  // and for a timed event the joiner and the time.
  static std::string notificationBody(const PlannedNotification& alert, const CalendarDateFormatter& formatter,
                                      const AppLocalizations& texts);
  // Persian: the Persian title; Arabic and English: their own, else Persian.
  static std::string occasionTitle(AppLanguage language, const std::string& persian,
                                   const std::optional<std::string>& arabic, const std::optional<std::string>& english);

 private:
  TimerHandle debounce_;
  TimerHandle capabilitiesSoon_;
  bool running_ = false;
  bool wanted_ = false;
};

inline const state::NotifierProvider<ReminderSchedulingController> reminderSchedulingProvider{
    "reminderSchedulingProvider"};

}  // namespace orvanta
