/*
 * Tracks which reciters' recordings are stored, which are downloading and how the last attempt
 * failed, over a store chosen by what the platform can play. build returns an empty state and a
 * zero-delay timer then loads the listing; download and remove change the state as their work
 * ends. Each change copies the current state, alters its own entries and sets the copy, so
 * downloads of different reciters can run side by side. After an await the alive token is tested
 * before the state is used.
 */
#include "features/prayer/application/adhan_downloads_controller.h"

#include <QDebug>
#include <QStandardPaths>

#include "core/diagnostics/app_diagnostics.h"
#include "core/diagnostics/detached_task.h"
#include "core/net/http_client_provider.h"
#include "core/time/time_providers.h"
#include "features/prayer/data/file_adhan_download_store.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta {
namespace {

// Unreachable servers, broken connections and time-outs.
bool isConnectionFailure(const std::exception_ptr& error) {
  // Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be null,
  // so this is called only once a failure has been caught.
  try {
    std::rethrow_exception(error);
  } catch (const net::HttpError& e) {
    return e.kind() == net::HttpErrorKind::connection || e.kind() == net::HttpErrorKind::timedOut ||
           e.kind() == net::HttpErrorKind::tls;
  } catch (...) {
    return false;
  }
}

}  // namespace

const state::Provider<QString> applicationSupportDirProvider{
    "applicationSupportDirProvider",
    [](state::Ref) { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }};

const state::Provider<std::shared_ptr<AdhanDownloadStore>> adhanDownloadStoreProvider{
    "adhanDownloadStoreProvider", [](state::Ref ref) -> std::shared_ptr<AdhanDownloadStore> {
      // The lambda spells out its return type because the two branches create different store
      // classes, from which no common type could be deduced.
      if (!ref.watch(adhanPlatformProvider)->supportsNativePlayback()) return std::make_shared<NoAdhanDownloadStore>();
      return std::make_shared<FileAdhanDownloadStore>(ref.watch(net::httpClientProvider),
                                                      ref.watch(applicationSupportDirProvider),
                                                      ref.watch(timerServiceProvider));
    }};

const state::NotifierProvider<AdhanDownloadsController> adhanDownloadsProvider{"adhanDownloadsProvider"};

AdhanDownloadsState AdhanDownloadsController::build(state::Ref ref) {
  ref.onDispose([this] { firstLoad_.cancel(); });
  // After the build: the listing may answer at once, and the state exists
  // only once build has returned.
  const auto alive = aliveToken();
  auto store = ref.read(adhanDownloadStoreProvider);
  firstLoad_ = ref.read(timerServiceProvider)->singleShot(TimerService::Duration::zero(), [this, alive, store] {
    if (alive) runDetached(load(store));
  });
  return {};
}

QCoro::Task<void> AdhanDownloadsController::load(std::shared_ptr<AdhanDownloadStore> store) {
  const auto alive = aliveToken();
  std::set<std::string> ids;
  try {
    auto listing = store->downloaded();
    ids = co_await std::move(listing);
  } catch (const std::exception& e) {
    // A failed listing is only reported; the state stays as it was.
    AppDiagnostics::failure(QStringLiteral("adhan.downloads_list_failed"), e);
    co_return;
  }
  if (!alive) co_return;
  AdhanDownloadsState next = state();
  next.downloaded = std::move(ids);
  setState(std::move(next));
}

// The reciter is taken by value because a coroutine outlives the call: a reference could dangle
// after the first suspension.
QCoro::Task<bool> AdhanDownloadsController::download(Muezzin muezzin) {
  const std::string id = muezzin.id;
  if (state().progress.contains(id)) co_return false;
  const auto alive = aliveToken();
  const auto store = ref().read(adhanDownloadStoreProvider);
  {
    AdhanDownloadsState next = state();
    // The entry marks the download as running from before the first await, which is what turns
    // away a second call for the same id. An earlier failure is cleared along with it.
    next.progress[id] = 0.0;
    next.failed.erase(id);
    setState(std::move(next));
  }
  std::exception_ptr failure;
  try {
    auto downloading = store->download(muezzin, [this, alive, id](double fraction) {
      if (!alive) return;
      AdhanDownloadsState next = state();
      next.progress[id] = fraction;
      setState(std::move(next));
    });
    co_await std::move(downloading);
  } catch (...) {
    // Keeping the exception lets success and failure share the clean-up below.
    failure = std::current_exception();
  }
  // With the controller gone there is no state to update, but the caller still learns whether the
  // store finished.
  if (!alive) co_return !failure;
  AdhanDownloadsState next = state();
  // Erased on both outcomes; an entry left behind would make each later download of this reciter
  // return false at once.
  next.progress.erase(id);
  if (!failure) {
    next.downloaded.insert(id);
    setState(std::move(next));
    co_return true;
  }
  const bool connection = isConnectionFailure(failure);
  if (connection) {
    qDebug().noquote() << "adhan.download_unreachable";
  } else {
    AppDiagnostics::failure(QStringLiteral("adhan.download_failed"), ReportedError::from(failure), {},
                            ReportData{{"muezzin", id}});
  }
  next.failed[id] = connection ? AdhanDownloadFailure::connection : AdhanDownloadFailure::other;
  setState(std::move(next));
  co_return false;
}

QCoro::Task<void> AdhanDownloadsController::remove(std::string id) {
  const auto alive = aliveToken();
  const auto store = ref().read(adhanDownloadStoreProvider);
  auto removing = store->remove(id);
  // An exception from the store leaves here, before the state changes, so the recording stays
  // listed as downloaded.
  co_await std::move(removing);
  if (!alive) co_return;
  AdhanDownloadsState next = state();
  next.downloaded.erase(id);
  setState(std::move(next));
}

}  // namespace orvanta
