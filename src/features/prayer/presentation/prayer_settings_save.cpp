#include "features/prayer/presentation/prayer_settings_save.h"

#include <QString>

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"

namespace orvanta {
namespace {

QCoro::Task<void> guarded(QCoro::Task<void> save, state::AliveToken alive, std::function<void()> onFailure) {
  bool failed = false;
  try {
    co_await std::move(save);
  } catch (const std::exception& e) {
    AppDiagnostics::failure(QStringLiteral("prayer.settings_save_failed"), e);
    failed = true;
  }
  if (failed && alive && onFailure) onFailure();
}

}  // namespace

void runPrayerSettingsSave(QCoro::Task<void> save, state::AliveToken alive, std::function<void()> onFailure) {
  runDetached(guarded(std::move(save), std::move(alive), std::move(onFailure)));
}

}  // namespace orvanta
