#pragma once

// Keeps the prayer notifications and the native adhan schedule in step with
// everything they depend on: the effective prayer settings, the place, the
// language, the downloaded reciters, the calendar converter and today. Each
// change restarts a 400 ms wait; then one run plans the notification
// requests (at most 16) and, when the platform plays natively, resolves the
// reciters' sounds and pushes the 15-day schedule and the speaking clock.
// A download folder that cannot be used gives the built-in reciter for the
// prayers that chose a downloaded one; it is reported once until a lookup
// works again.
// It is the only writer of the native schedule. A newer run supersedes an
// older one at its next await: the older one then writes nothing.

#include <chrono>
#include <vector>

#include <QCoroTask>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/reminders/platform/notification_service.h"
#include "features/prayer/domain/adhan_planner.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

class PrayerNotificationController : public state::Notifier<int> {
 public:
  static constexpr std::chrono::milliseconds kDebounce{400};
  static constexpr int kMaxRequests = 16;
  static constexpr int kFirstRequestId = 200000;
  // A downloaded reciter's file could not be looked up; the built-in reciter
  // sounds instead.
  static constexpr const char* kSoundUnavailableEvent = "prayer.adhan_sound_unavailable";

  // Listens to its inputs and plans for the first time 400 ms later.
  int build(state::Ref ref) override;

  // Restarts the 400 ms wait.
  void schedule();
  // One planning run; true when it completed, false when a newer run began
  // meanwhile or it failed ("prayer.schedule_failed").
  QCoro::Task<bool> refresh();

  // The notification requests of the next days: for each enabled time still
  // ahead, unless the native host announces it on that weekday; at most 16.
  static std::vector<ReminderNotificationRequest> plan(const CalendarConverter& converter,
                                                                const std::vector<PrayerTime>& nativeTimes,
                                                                const CalendarDateFormatter& formatter,
                                                                const AdhanPlace& place, double latitude,
                                                                double longitude, Instant now,
                                                                const PrayerSettings& settings);
  static NotificationChannelText channelText(AppLanguage language);

 private:
  TimerHandle debounce_;
  int generation_ = 0;
  // The store failed in the last completed lookup and that was reported.
  bool soundFailureReported_ = false;
};

extern const state::NotifierProvider<PrayerNotificationController> prayerNotificationProvider;

}  // namespace orvanta
