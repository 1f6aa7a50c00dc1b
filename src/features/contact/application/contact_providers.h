#pragma once

#include <memory>

#include "core/state/providers.h"
#include "features/contact/data/contact_repository.h"

namespace orvanta {

// Sends over the shared client with the inbox's identity; a 409 runs the
// inbox controller's sync.
extern const state::Provider<std::shared_ptr<ContactRepository>> contactRepositoryProvider;

}  // namespace orvanta
