/*
 * Holds the list of reciters as state: build gives the cached list at once and schedules one
 * refresh, which swaps in the fetched list or keeps the old one and marks the failure. All three
 * failure paths end in the same state and differ only in what is logged or reported. The work
 * resumes after an await, so each path tests the alive token before it touches the controller.
 */
#include "features/prayer/application/adhan_catalog_controller.h"

#include <QDebug>

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/net/http_client_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"

namespace orvanta {

const state::Provider<std::shared_ptr<AdhanCatalogRepository>> adhanCatalogRepositoryProvider{
    "adhanCatalogRepositoryProvider", [](state::Ref ref) {
      return std::make_shared<AdhanCatalogRepository>(
          ref.watch(sharedPreferencesProvider), ref.watch(net::httpClientProvider),
          ref.watch(net::backendAddressProvider), ref.watch(clockProvider), ref.watch(timerServiceProvider));
    }};

const state::NotifierProvider<AdhanCatalogController> adhanCatalogProvider{"adhanCatalogProvider"};

AdhanCatalogState AdhanCatalogController::build(state::Ref ref) {
  ref.onDispose([this] { firstRefresh_.cancel(); });
  const auto alive = aliveToken();
  // A zero delay puts the refresh after build has returned, since refresh reads state() in its
  // first line and there is none before that.
  firstRefresh_ = ref.read(timerServiceProvider)->singleShot(TimerService::Duration::zero(), [this, alive] {
    if (alive) runDetached(refresh());
  });
  return AdhanCatalogState{ref.read(adhanCatalogRepositoryProvider)->cached(), false, false};
}

QCoro::Task<void> AdhanCatalogController::refresh() {
  if (state().loading) co_return;
  const auto alive = aliveToken();
  const auto repository = ref().read(adhanCatalogRepositoryProvider);
  // Set before the first co_await, so a second call made while this one is suspended meets the
  // loading test above and returns.
  setState(state().withLoading(true));
  std::vector<Muezzin> fresh;
  try {
    auto refreshing = repository->refresh();
    fresh = co_await std::move(refreshing);
  } catch (const net::HttpError& e) {
    if (!alive) co_return;
    qDebug().noquote().nospace() << "adhan.catalog_unreachable: the list of reciters could not be fetched ("
                                 << e.what() << "); the reciters already known stay.";
    // The list is read from the state after the wait; the two flags are loading (now off) and
    // failed (now on).
    setState(AdhanCatalogState{state().muezzins, false, true});
    co_return;
  } catch (const AdhanCatalogUnavailable&) {
    if (!alive) co_return;
    qDebug().noquote() << "adhan.catalog_unreachable: no backend address is set, so the list of reciters is not"
                          " fetched; the reciters already known stay.";
    setState(AdhanCatalogState{state().muezzins, false, true});
    co_return;
  } catch (const std::exception& e) {
    if (!alive) co_return;
    AppDiagnostics::failure(QStringLiteral("adhan.catalog_failed"), e);
    setState(AdhanCatalogState{state().muezzins, false, true});
    co_return;
  }
  if (!alive) co_return;
  setState(AdhanCatalogState{std::move(fresh), false, false});
}

}  // namespace orvanta
