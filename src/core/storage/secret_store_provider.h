#pragma once

#include <memory>

#include "core/state/not_implemented_error.h"
#include "core/state/providers.h"
#include "core/storage/secret_store.h"

namespace orvanta {

// The installation's named secrets, opened at start-up and given to the
// scope as an override; without one, reading it fails loudly.
inline const state::Provider<std::shared_ptr<SecretStore>> secretStoreProvider{
    "secretStoreProvider", [](state::Ref) -> std::shared_ptr<SecretStore> {
      throw state::NotImplementedError("secretStoreProvider must be overridden in main().");
    }};

}  // namespace orvanta
