#pragma once
// Internal: runs one prayer settings operation for a screen. The controller
// shows the new value at once; when its save fails the failure is reported
// ("prayer.settings_save_failed") and, while the screen's model still
// exists, `onFailure` runs (the screen shows its snack bar).
#include <functional>

#include <QCoroTask>

#include "core/state/alive_token.h"

namespace orvanta {

void runPrayerSettingsSave(QCoro::Task<void> save, state::AliveToken alive, std::function<void()> onFailure);

}  // namespace orvanta
