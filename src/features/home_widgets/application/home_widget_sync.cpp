/*
 * Turns changes in the data that widgets would show into debounced sync jobs. Each listened
 * provider calls the same schedule step, which restarts one shared timer; when it fires, a
 * detached job counts itself in the record that the provider returns. The timer and the record are
 * held by shared pointers because the callbacks outlive the provider's build function.
 */
#include "features/home_widgets/application/home_widget_sync.h"

#include <QCoroTask>

#include "core/diagnostics/detached_task.h"
#include "core/state/state.h"
#include "core/time/time_providers.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "features/occasions/application/occasions_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/device_time_zone.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

namespace {

// The pending timer of one build; the schedule step and the disposal hook
// share it.
struct SyncTimer {
  TimerHandle pending;
};

QCoro::Task<void> syncJob(state::AliveToken alive, std::shared_ptr<HomeWidgetSyncRecord> record) {
  // The provider may have been disposed between scheduling and running; such a job is not counted.
  if (!alive) co_return;
  // Nothing to send: no widget can be placed on this platform.
  ++record->jobsRun;
  co_return;
}

}  // namespace

const state::Provider<std::shared_ptr<HomeWidgetSyncRecord>> homeWidgetSyncProvider{
    "homeWidgetSyncProvider", [](state::Ref ref) {
      auto record = std::make_shared<HomeWidgetSyncRecord>();
      auto timer = std::make_shared<SyncTimer>();
      const auto timers = ref.read(timerServiceProvider);
      const state::AliveToken alive = ref.aliveToken();
      const auto schedule = [timer, timers, alive, record] {
        // Restarting the timer merges a burst: five changes, each within the debounce time of the
        // one before, run one job after the last.
        timer->pending.cancel();
        // The callback captures the token and the record but not the timer holder, which would
        // otherwise own itself through its pending handle.
        timer->pending = timers->singleShot(kHomeWidgetSyncDebounce, [alive, record] {
          runDetached(syncJob(alive, record));
        });
      };
      const auto changed = [schedule](const auto*, const auto&) { schedule(); };
      ref.listen(settingsControllerProvider, changed);
      ref.listen(effectivePrayerSettingsProvider, changed);
      ref.listen(weather::weatherProvider, changed);
      ref.listen(weather::weatherLocationProvider, changed);
      ref.listen(occasionsProvider, changed);
      ref.listen(remindersControllerProvider, changed);
      ref.listen(todayProvider, changed);
      ref.listen(deviceTimeZoneProvider, changed);
      ref.listen(persistentNotificationProvider, changed);
      ref.onDispose([timer] { timer->pending.cancel(); });
      // The first job is scheduled without waiting for a change, after the listeners are in place.
      schedule();
      return record;
    }};

}  // namespace orvanta
