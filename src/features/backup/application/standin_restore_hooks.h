#pragma once
// STAND-INS until their owners exist: each names what a restore must make
// re-read the store or plan again, and does nothing yet. Replace each body
// with the invalidation or refresh of the real provider when it lands.

#include <QCoroTask>

#include "core/state/provider_container.h"

namespace orvanta::standin {

// occasionPreferencesProvider (followed occasions).
inline void invalidateOccasionPreferences(state::ProviderContainer&) {}

}  // namespace orvanta::standin
