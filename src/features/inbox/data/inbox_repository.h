#pragma once

// The device's part of the makers' backend: a stable device identity and a
// bearer installation token, the presence report that brings back the
// notices addressed to the device, a cache of the last notice list, the
// notices seen on this device, and seen reports and survey answers.
//
//   auto notices = co_await repository->sync(presence);   // never fails
//   co_await repository->markSeen(id);
//   bool accepted = co_await repository->submit(id, {{"q1", "yes"}});
//
// The token lives in the secret store, never in the key-value store, a log
// or a report: an earlier installation's token found in the key-value store
// is moved over and removed there. Every backend call carries it as a bearer
// token, so the shared client follows no redirect for them.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QCoroTask>

#include "core/app/version/app_version.h"
#include "core/net/backend_address.h"
#include "core/net/http_client.h"
#include "core/storage/key_value_store.h"
#include "core/storage/secret_store.h"
#include "core/time/clock.h"
#include "features/inbox/domain/inbox_notice.h"

namespace orvanta {

// The settings a presence report carries.
struct InboxPresence {
  std::vector<std::string> adhanTimes;
  std::string city;
  int clockFromHour = 0;
  std::string clockMode;
  int clockToHour = 0;
  std::string language;
  friend bool operator==(const InboxPresence&, const InboxPresence&) = default;
};

struct DeviceProfile {
  std::string id;
  std::string manufacturer;
  std::string market;
  std::string model;
  std::string os;
  std::string platform = "windows";
  std::string version;
};

// The token could not be kept: calls that need it fail.
class InstallationTokenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InboxRepository {
 public:
  static constexpr const char* kDeviceIdKey = "device.id";
  static constexpr const char* kTokenName = "device.installationToken";
  static constexpr const char* kCacheKey = "inbox.protected.cache";
  static constexpr const char* kLocalSeenKey = "inbox.protected.localSeen";
  static constexpr std::size_t kMaxLocalSeen = 100;
  static constexpr std::chrono::seconds kTimeout{15};

  using VersionSource = std::function<QCoro::Task<AppVersion>()>;

  InboxRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<SecretStore> secrets,
                  std::shared_ptr<net::HttpClient> client, net::BackendAddress backend, VersionSource version,
                  std::shared_ptr<Clock> clock);

  QCoro::Task<std::vector<InboxNotice>> sync(InboxPresence presence);
  // The active notices of the stored answer with the local seen marks.
  std::vector<InboxNotice> cached();
  QCoro::Task<void> markSeen(std::string id);
  // True only when the backend accepted the answers (204).
  QCoro::Task<bool> submit(std::string id, std::vector<std::pair<std::string, std::string>> answers);

  QCoro::Task<std::string> deviceId();
  // Content type and accept JSON, and the bearer token. Throws
  // InstallationTokenError when no token can be kept.
  std::vector<net::HttpHeader> authenticatedHeaders();

  const net::BackendAddress& backend() const { return backend_; }
  const std::shared_ptr<net::HttpClient>& client() const { return client_; }

 private:
  QCoro::Task<DeviceProfile> profile();
  std::string ensureDeviceId();
  QByteArray installationToken();
  std::vector<InboxNotice> withLocalSeen(std::vector<InboxNotice> list);
  void loadLocalSeen();
  QCoro::Task<void> reportSeen(std::string deviceId, std::string noticeId);
  QUrl noticeUrl(const std::string& id, const char* action) const;

  std::shared_ptr<KeyValueStore> store_;
  std::shared_ptr<SecretStore> secrets_;
  std::shared_ptr<net::HttpClient> client_;
  net::BackendAddress backend_;
  VersionSource version_;
  std::shared_ptr<Clock> clock_;
  std::optional<DeviceProfile> profile_;
  std::optional<std::vector<std::string>> localSeen_;
  // Alive as long as the repository: detached work checks it after awaits.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the presence report's JSON text, members in the backend's order.
std::string presenceBody(const DeviceProfile& profile, const InboxPresence& presence);

}  // namespace orvanta
