#pragma once
// The repository of the occasions feed, over the key-value store, the shared
// HTTP client and the backend address. Tests override
// bundledOccasionsProvider to point at a fixture folder.
#include <memory>

#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/state/providers.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/occasions/data/occasion_repository.h"

namespace orvanta {

inline const state::Provider<BundledOccasions> bundledOccasionsProvider{
    "bundledOccasionsProvider", [](state::Ref) { return BundledOccasions(); }};

inline const state::Provider<std::shared_ptr<OccasionRepository>> occasionRepositoryProvider{
    "occasionRepositoryProvider", [](state::Ref ref) {
      return std::make_shared<OccasionRepository>(
          ref.watch(sharedPreferencesProvider), ref.watch(net::httpClientProvider),
          ref.watch(net::backendAddressProvider), ref.watch(clockProvider), ref.watch(bundledOccasionsProvider));
    }};

}  // namespace orvanta
