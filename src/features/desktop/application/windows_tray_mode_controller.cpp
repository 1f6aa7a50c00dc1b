/*
 * Loads the tray icon's mode from the preferences, and applies and stores a new choice.
 */
#include "features/desktop/application/windows_tray_mode_controller.h"

#include <string>

#include "core/storage/shared_preferences_provider.h"

namespace orvanta {

WindowsTrayMode WindowsTrayModeController::build(state::Ref ref) {
  const auto store = ref.watch(sharedPreferencesProvider);
  std::optional<std::string> key = store->getString(kWindowsTrayModeKey);
  // Presence decides, not the value: a current key that yields no string does not bring back the
  // legacy choice.
  if (!store->containsKey(kWindowsTrayModeKey)) key = store->getString(kLegacyWindowsTrayModeKey);
  // The view points into key, which lives until the return.
  return windowsTrayModeFromKey(key ? std::optional<std::string_view>(*key) : std::nullopt);
}

QCoro::Task<void> WindowsTrayModeController::select(WindowsTrayMode mode) {
  setState(mode);
  // The store reports a failed write itself; the choice holds for this run.
  (void)ref().read(sharedPreferencesProvider)->setString(kWindowsTrayModeKey, windowsTrayModeKey(mode));
  co_return;
}

}  // namespace orvanta
