/*
 * Implements the download store without storage: lookups find nothing, removal succeeds and
 * downloading fails as unsupported.
 */
#include "features/prayer/data/adhan_download_store.h"

namespace orvanta {

QCoro::Task<std::set<std::string>> NoAdhanDownloadStore::downloaded() { co_return {}; }

QCoro::Task<std::optional<std::string>> NoAdhanDownloadStore::pathOf(std::string) { co_return std::nullopt; }

QCoro::Task<void> NoAdhanDownloadStore::download(Muezzin, Progress) {
  // The co_return below makes this a coroutine, so the error surfaces when the task is awaited.
  throw AdhanDownloadError(AdhanDownloadError::Kind::unsupported, "adhan download");
  co_return;
}

QCoro::Task<void> NoAdhanDownloadStore::remove(std::string) { co_return; }

}  // namespace orvanta
