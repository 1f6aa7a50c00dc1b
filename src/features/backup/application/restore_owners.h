#pragma once

// What a restore asks of the rest of the application once the store holds
// the file's values: the owners of the restored keys read them again, then
// the plans that depend on them are made afresh.
//
//   RestoreOwners::invalidate(scope);
//   co_await RestoreOwners::refresh(scope);   // never throws

#include <QCoroTask>

#include "core/state/provider_container.h"

namespace orvanta::RestoreOwners {

// Invalidates, in this order: the settings, the current place, the recent
// places, the prayer settings, the reminders, the followed occasions, the
// persistent notification (with the home widgets that follow it), the adhan
// catalogue and the work-shift rota.
void invalidate(state::ProviderContainer& scope);

// Waits, one after the other, for the weather, the reminder planning and the
// prayer planning to refresh. Each runs whatever the ones before it did: a
// failure is reported as "backup.refresh_failed" (with the owner's name) and
// the next refresh still runs.
QCoro::Task<void> refresh(state::ProviderContainer& scope);

}  // namespace orvanta::RestoreOwners
