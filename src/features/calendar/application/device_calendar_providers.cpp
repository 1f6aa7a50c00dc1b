/*
 * Keeps the chosen calendar ids in the preferences and ties the event families to them. Saving
 * sets the state first, which reruns the families watching it, and then writes the store.
 */
#include "features/calendar/application/device_calendar_providers.h"

#include <algorithm>

#include "core/storage/shared_preferences_provider.h"

namespace orvanta {

// Nothing stored gives an empty selection.
std::vector<std::string> DeviceCalendarSelection::build(state::Ref ref) {
  return ref.read(sharedPreferencesProvider)->getStringList(kDeviceSourcesKey).value_or(std::vector<std::string>{});
}

bool DeviceCalendarSelection::save(const std::vector<std::string>& ids) {
  std::vector<std::string> unique;
  for (const std::string& id : ids) {
    // A linear search keeps the first occurrence in place: {b, a, b} becomes {b, a}.
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  }
  setState(unique);
  // The result reports the write alone; the state set above is not rolled back on failure.
  return ref().read(sharedPreferencesProvider)->setStringList(kDeviceSourcesKey, unique);
}

const state::NotifierProvider<DeviceCalendarSelection> deviceCalendarSelectionProvider{
    "deviceCalendarSelectionProvider"};

const state::FutureProviderFamily<DeviceEvents, IsoDay> deviceCalendarEventsProvider{
    "deviceCalendarEventsProvider",
    [](state::Ref ref, IsoDay) -> QCoro::Task<DeviceEvents> {
      (void)ref.watch(deviceCalendarSelectionProvider);
      // The watched value is discarded above; the watch itself creates the dependency.
      co_return DeviceEvents{};
    },
    state::Lifetime::autoDispose};

const state::FutureProviderFamily<DeviceEventsByDay, std::pair<IsoDay, IsoDay>> deviceCalendarRangeEventsProvider{
    "deviceCalendarRangeEventsProvider",
    [](state::Ref ref, std::pair<IsoDay, IsoDay>) -> QCoro::Task<DeviceEventsByDay> {
      (void)ref.watch(deviceCalendarSelectionProvider);
      co_return DeviceEventsByDay{};
    },
    state::Lifetime::autoDispose};

}  // namespace orvanta
