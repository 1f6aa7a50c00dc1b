/*
 * Starts a settings save, awaits it detached from the caller, and turns an exception from either
 * step into a diagnostics entry and an optional callback.
 */
#include "features/prayer/presentation/prayer_settings_save.h"

#include <QString>

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/state/provider_container.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// Everything is taken by value: the coroutine outlives the call that started it, and references
// could dangle after the first suspension.
QCoro::Task<void> guarded(QCoro::Task<void> save, state::AliveToken alive, std::function<void()> onFailure) {
  bool failed = false;
  try {
    co_await std::move(save);
  } catch (const std::exception& e) {
    AppDiagnostics::failure(QStringLiteral("prayer.settings_save_failed"), e);
    failed = true;
  }
  // Checked after the await, since the model may have been destroyed while the save ran.
  if (failed && alive && onFailure) onFailure();
}

}  // namespace

void runPrayerSettingsSave(const std::function<QCoro::Task<void>()>& start, state::AliveToken alive,
                           std::function<void()> onFailure) {
  std::optional<QCoro::Task<void>> save;
  try {
    save.emplace(start());
  } catch (const std::exception& e) {
    AppDiagnostics::failure(QStringLiteral("prayer.settings_save_failed"), e);
    // Still inside the caller's own call, so the alive token isn't consulted.
    if (onFailure) onFailure();
    return;
  }
  runDetached(guarded(std::move(*save), std::move(alive), std::move(onFailure)));
}

AppLanguage screenLanguage(state::ProviderContainer* scope) noexcept {
  if (!scope) return kDefaultAppLanguage;
  try {
    return scope->read(settingsControllerProvider).language();
  } catch (const std::exception&) {
    return kDefaultAppLanguage;
  }
}

}  // namespace orvanta
