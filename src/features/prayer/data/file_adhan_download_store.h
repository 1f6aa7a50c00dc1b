#pragma once

#include <chrono>
#include <memory>

#include <QString>

#include "core/net/http_client.h"
#include "core/time/timer_service.h"
#include "features/prayer/data/adhan_download_store.h"

namespace orvanta {

// Which addresses a download may use: https only, unless a test admits plain
// http to the loopback address 127.0.0.1.
struct AdhanDownloadPolicy {
  bool allowLoopbackHttp = false;
};

// Downloads go through "<id>.mp3.part" and an atomic rename that replaces
// the old file; a failure leaves no ".part" and the old file untouched.
// Each attempt: GET with "Accept-Encoding: identity", 15 s for the head,
// 30 s at most between chunks, the body capped at 32 MiB; a lost connection,
// a time-out or a short body is retried once after 400 ms. The ".part" file
// is flushed and closed with its errors checked, then read back from disk:
// what lies there must match the catalogue's SHA-256 (which is required)
// before it is renamed into place.
class FileAdhanDownloadStore final : public AdhanDownloadStore {
 public:
  static constexpr std::int64_t kMaxBytes = std::int64_t{32} << 20;
  static constexpr std::chrono::milliseconds kHeadTimeout{15000};
  static constexpr std::chrono::milliseconds kIdleTimeout{30000};
  static constexpr std::chrono::milliseconds kRetryPause{400};

  using Policy = AdhanDownloadPolicy;

  FileAdhanDownloadStore(std::shared_ptr<net::HttpClient> client, QString supportDir,
                         std::shared_ptr<TimerService> timers, Policy policy = {});

  QCoro::Task<std::set<std::string>> downloaded() override;
  QCoro::Task<std::optional<std::string>> pathOf(std::string id) override;
  QCoro::Task<void> download(Muezzin muezzin, Progress progress) override;
  QCoro::Task<void> remove(std::string id) override;
  bool accepts(const Muezzin& muezzin) const override { return !refusal(muezzin, policy_); }

  // Why a download of this entry is refused before any network access: not a
  // plain id, no address, an address that is not https (or the loopback the
  // policy admits), or no valid SHA-256. Nothing when it may be tried.
  static std::optional<AdhanDownloadError> refusal(const Muezzin& muezzin, Policy policy);

  QString folder() const;

 private:
  QCoro::Task<void> downloadOnce(const Muezzin& muezzin, QUrl url, QString partPath, Progress progress);
  QString ensureFolder() const;

  std::shared_ptr<net::HttpClient> client_;
  QString supportDir_;
  std::shared_ptr<TimerService> timers_;
  Policy policy_;
};

}  // namespace orvanta
