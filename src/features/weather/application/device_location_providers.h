#pragma once

#include <memory>

#include "core/state/providers.h"
#include "features/weather/data/device_location_service.h"

namespace orvanta::weather {

// The device's location, over the platform's position source; tests
// override it with a service over a fake source.
extern const state::Provider<std::shared_ptr<DeviceLocationService>> deviceLocationServiceProvider;

// Whether map screens draw map tiles: always here.
inline const state::Provider<bool> mapTilesEnabledProvider{"mapTilesEnabledProvider", [](state::Ref) { return true; }};

}  // namespace orvanta::weather
