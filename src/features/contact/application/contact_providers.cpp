/*
 * Builds the contact repository from the shared HTTP client, the inbox repository and a callback
 * that runs the inbox sync.
 */
#include "features/contact/application/contact_providers.h"

#include "core/net/http_client_provider.h"
#include "features/inbox/application/inbox_controller.h"

namespace orvanta {

const state::Provider<std::shared_ptr<ContactRepository>> contactRepositoryProvider{
    "contactRepositoryProvider", [](state::Ref ref) {
      // The callback outlives this lambda, so it captures the container's address and looks up the
      // notifier only when called.
      state::ProviderContainer* scope = &ref.container();
      return std::make_shared<ContactRepository>(
          ref.watch(net::httpClientProvider), ref.watch(inboxRepositoryProvider),
          [scope]() -> QCoro::Task<void> {
            auto syncing = scope->read(inboxProvider.notifier()).sync();
            co_await std::move(syncing);
          });
    }};

}  // namespace orvanta
