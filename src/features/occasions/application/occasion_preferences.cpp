/*
 * Keeps the followed occasions and their reminders as state backed by a stored string list.
 * follow() and remind() each change one half of a preference and pass the result to update(),
 * which publishes the new map and then writes it out.
 */
#include "features/occasions/application/occasion_preferences.h"

#include "core/diagnostics/app_diagnostics.h"
#include "core/storage/shared_preferences_provider.h"

namespace orvanta {

const state::Provider<OccasionFailureReporter> occasionFailureReporterProvider{
    "occasionFailureReporterProvider", [](state::Ref) -> OccasionFailureReporter {
      return [](const std::string& event, const std::string& detail) {
        AppDiagnostics::failure(QString::fromStdString(event),
                                ReportedError{QStringLiteral("OccasionStoreWriteError"), QString::fromStdString(detail)});
      };
    }};

OccasionPreferenceMap OccasionPreferences::build(state::Ref ref) {
  const auto store = ref.watch(sharedPreferencesProvider);
  // A key that was never written reads as an empty list.
  return OccasionPreferenceMap::fromStoredList(store->getStringList(kKey).value_or(std::vector<std::string>{}));
}

bool OccasionPreferences::follow(long long id, bool followed) {
  const auto* current = state().find(id);
  // An id without an entry starts from the default preference. The value is copied, so the stored
  // entry stays untouched until update() replaces the state.
  OccasionPreference next = current ? *current : OccasionPreference{};
  next.followed = followed;
  return update(id, next);
}

bool OccasionPreferences::remind(long long id, std::optional<OccasionAlert> alert) {
  const auto* current = state().find(id);
  OccasionPreference next = current ? *current : OccasionPreference{};
  next.alert = alert;
  return update(id, next);
}

bool OccasionPreferences::update(long long id, const OccasionPreference& value) {
  const OccasionPreferenceMap next = state().with(id, value);
  setState(next);
  const auto store = ref().read(sharedPreferencesProvider);
  // Each change rewrites the whole list, not just the changed id.
  if (store->setStringList(kKey, next.toStoredList())) return true;
  ref().read(occasionFailureReporterProvider)(kSaveFailedEvent, std::string("could not write ") + kKey);
  return false;
}

}  // namespace orvanta
