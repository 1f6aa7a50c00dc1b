#pragma once
// Internal: the prayer settings of a request, given as the "prayer." keys of
// the key-value store and read as the app reads them.
#include "features/prayer/domain/prayer_settings.h"
#include "probe_registry.h"

namespace orvanta::probe {

// Throws ProbeError for a value that is not an object of "prayer." keys.
PrayerSettings prayerSettingsFromKeys(const Json& keys);

}  // namespace orvanta::probe
