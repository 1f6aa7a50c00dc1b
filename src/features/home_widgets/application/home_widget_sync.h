#pragma once
// Keeps home widgets' data current while the application runs: any change of
// the settings, prayer settings, weather, place, occasions, personal events,
// today, the device zone or the persistent-notification settings schedules
// one job 200 ms after the last change of a burst. With no widgets placed on
// this platform the job only checks that the trigger still lives.
//
// The shell reads the provider once after the first frame; it then lives for
// the whole run. Its value counts the jobs that ran (for tests and
// diagnostics).
#include <chrono>
#include <memory>

#include "core/state/providers.h"

namespace orvanta {

struct HomeWidgetSyncRecord {
  int jobsRun = 0;
};

inline constexpr std::chrono::milliseconds kHomeWidgetSyncDebounce{200};

extern const state::Provider<std::shared_ptr<HomeWidgetSyncRecord>> homeWidgetSyncProvider;

}  // namespace orvanta
