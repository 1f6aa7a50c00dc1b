#pragma once
// The user's choice of system calendars (stored under
// "calendar.deviceSources") and the events of a day or a range from them.
// This build reads no system calendar: the event families complete with no
// events, but they watch the selection, so a new selection re-runs them.
//
//   const auto ids = ref.watch(deviceCalendarSelectionProvider);
//   (void)scope.read(deviceCalendarSelectionProvider.notifier()).save({"a", "b"});
//   const AsyncValue<DeviceEvents> day = ref.watch(deviceCalendarEventsProvider(today));
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar/iso_dates.h"
#include "core/state/notifier.h"
#include "core/state/providers.h"
#include "features/calendar/data/device_calendar_platform.h"

namespace orvanta {

inline constexpr std::string_view kDeviceSourcesKey = "calendar.deviceSources";

using DeviceEvents = std::vector<DeviceEvent>;
using DeviceEventsByDay = std::map<IsoDay, DeviceEvents>;

class DeviceCalendarSelection : public state::Notifier<std::vector<std::string>> {
 public:
  std::vector<std::string> build(state::Ref ref) override;
  // The ids without repeats, in their first order; false when the store
  // could not write them (the state has changed all the same).
  [[nodiscard]] bool save(const std::vector<std::string>& ids);
};

extern const state::NotifierProvider<DeviceCalendarSelection> deviceCalendarSelectionProvider;
extern const state::FutureProviderFamily<DeviceEvents, IsoDay> deviceCalendarEventsProvider;
extern const state::FutureProviderFamily<DeviceEventsByDay, std::pair<IsoDay, IsoDay>> deviceCalendarRangeEventsProvider;

}  // namespace orvanta
