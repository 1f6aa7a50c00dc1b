#pragma once

#include <memory>

#include "core/state/providers.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/settings/data/key_value_settings_store.h"
#include "features/settings/data/settings_repository.h"

namespace orvanta {

// The settings repository over the opened key-value store; kept for the
// whole run.
inline const state::Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider{
    "settingsRepositoryProvider", [](state::Ref ref) {
      auto store = std::make_shared<KeyValueSettingsStore>(ref.watch(sharedPreferencesProvider));
      return std::make_shared<SettingsRepository>(std::move(store));
    }};

}  // namespace orvanta
