#include "features/home_widgets/application/persistent_notification_controller.h"

#include <nlohmann/json.hpp>

#include "core/storage/shared_preferences_provider.h"

namespace orvanta {

PersistentNotificationSettings PersistentNotificationController::build(state::Ref ref) {
  try {
    const auto store = ref.read(sharedPreferencesProvider);
    return PersistentNotificationSettings::fromStoredText(store->getString(kPersistentNotificationKey));
  } catch (const state::NotImplementedError&) {
    throw;
  } catch (const std::exception&) {
    return {};
  }
}

bool PersistentNotificationController::set(const std::string& key, bool value) {
  return change(key, nlohmann::ordered_json(value));
}

bool PersistentNotificationController::setNumber(const std::string& key, double value) {
  // A non-finite size reads as the default; a non-finite colour is refused.
  return change(key, nlohmann::ordered_json(value));
}

bool PersistentNotificationController::change(const std::string& key, const nlohmann::ordered_json& value) {
  const auto next = [&]() -> std::optional<PersistentNotificationSettings> {
    try {
      return state().withValue(key, value);
    } catch (const PersistentNotificationColorError&) {
      return std::nullopt;
    }
  }();
  if (!next) return false;
  setState(*next);
  // The store writes synchronously, so writes keep the order of the changes
  // and the last change's text is the one stored last.
  return ref().read(sharedPreferencesProvider)->setString(kPersistentNotificationKey, next->toJsonText());
}

}  // namespace orvanta
