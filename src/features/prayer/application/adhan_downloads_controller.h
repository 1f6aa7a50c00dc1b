#pragma once

// The application-wide state of adhan downloads: which reciters have a
// recording on this computer, the progress of running downloads and why the
// last download of a reciter failed.
//
//   bool ok = co_await scope.read(adhanDownloadsProvider.notifier()).download(muezzin);

#include <map>
#include <memory>
#include <set>
#include <string>

#include <QCoroTask>
#include <QString>

#include "core/state/notifier.h"
#include "core/time/timer_service.h"
#include "features/prayer/data/adhan_download_store.h"
#include "features/prayer/domain/muezzin.h"

namespace orvanta {

enum class AdhanDownloadFailure { connection, other };

struct AdhanDownloadsState {
  std::set<std::string> downloaded;
  std::map<std::string, double> progress;  // one entry per running download
  std::map<std::string, AdhanDownloadFailure> failed;

  friend bool operator==(const AdhanDownloadsState&, const AdhanDownloadsState&) = default;
};

class AdhanDownloadsController : public state::Notifier<AdhanDownloadsState> {
 public:
  // Gives the empty state and lists the folder right after (not awaited).
  AdhanDownloadsState build(state::Ref ref) override;

  // False at once while the same reciter downloads; otherwise whether the
  // recording arrived.
  QCoro::Task<bool> download(Muezzin muezzin);
  // Errors of the store reach the caller.
  QCoro::Task<void> remove(std::string id);

 private:
  QCoro::Task<void> load(std::shared_ptr<AdhanDownloadStore> store);

  TimerHandle firstLoad_;
};

// The per-user application support folder.
extern const state::Provider<QString> applicationSupportDirProvider;
// The store: nothing is kept when the platform plays nothing natively.
extern const state::Provider<std::shared_ptr<AdhanDownloadStore>> adhanDownloadStoreProvider;
extern const state::NotifierProvider<AdhanDownloadsController> adhanDownloadsProvider;

}  // namespace orvanta
