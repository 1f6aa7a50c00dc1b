#pragma once
// The application's one HTTP client. It is made on first read, shares one
// connection pool between every feature, and is closed (requests under way
// fail with HttpErrorKind::closed) when the provider is disposed, at the
// latest when the provider scope ends.
//
//   inline const state::Provider<std::shared_ptr<WeatherRepository>> weatherRepositoryProvider{
//       "weatherRepositoryProvider", [](state::Ref ref) {
//         return std::make_shared<WeatherRepository>(ref.watch(sharedPreferencesProvider),
//                                                    ref.watch(net::httpClientProvider),
//                                                    ref.watch(net::backendAddressProvider));
//       }};
//
// Tests either override it with a client of their own, or keep the real one
// (its deadlines run on timerServiceProvider, so virtual time drives them)
// and point backendAddressProvider at a LocalHttpServer.
#include <memory>

#include "core/net/http_client.h"
#include "core/state/providers.h"
#include "core/time/time_providers.h"

namespace orvanta::net {

std::shared_ptr<HttpClient> makeQtHttpClient(std::shared_ptr<TimerService> timers);

inline const state::Provider<std::shared_ptr<HttpClient>> httpClientProvider{
    "httpClientProvider", [](state::Ref ref) {
      auto client = makeQtHttpClient(ref.watch(timerServiceProvider));
      ref.onDispose([client] { client->close(); });
      return client;
    }};

}  // namespace orvanta::net
