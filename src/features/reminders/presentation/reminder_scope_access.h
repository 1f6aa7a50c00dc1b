#pragma once
// Internal: the provider scope that the reminder view-models read, the one
// the engine's settings are attached to.
#include <QObject>

#include "core/state/provider_container.h"

namespace orvanta {

// Null (with a warning naming `what`) when the engine has no attached scope.
state::ProviderContainer* reminderScopeOf(QObject* item, const char* what);

}  // namespace orvanta
