#pragma once

#include <memory>

#include "core/state/not_implemented_error.h"
#include "core/state/providers.h"
#include "core/storage/key_value_store.h"

namespace orvanta {

// The key-value store, opened before the UI starts and given to the scope as
// an override; without one, reading it fails loudly.
inline const state::Provider<std::shared_ptr<KeyValueStore>> sharedPreferencesProvider{
    "sharedPreferencesProvider", [](state::Ref) -> std::shared_ptr<KeyValueStore> {
      throw state::NotImplementedError("sharedPreferencesProvider must be overridden in main().");
    }};

}  // namespace orvanta
