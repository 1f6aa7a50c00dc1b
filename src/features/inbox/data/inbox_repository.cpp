/*
 * Exchanges notices with the backend and keeps the device's side of that exchange: its id, its
 * installation token, the last good response and the ids seen locally. A sync builds a presence
 * report from the device profile, posts it, and stores the response text once it has parsed; the
 * failures it handles fall back to the cached list. Local seen marks are laid over both cached and
 * fresh lists, and those the server lacks are reported again. The profile and the seen ids are
 * held in memory after their first use.
 */
#include "features/inbox/data/inbox_repository.h"

#include <algorithm>
#include <regex>

#include <QRandomGenerator>
#include <QStringDecoder>
#include <nlohmann/json.hpp>

#include "core/diagnostics/detached_task.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

// Two digits per byte, high half first: 175 gives 175 >> 4 = 10 and 175 & 15 = 15, so "af". The
// result is twice as long as the byte count.
std::string randomHex(int bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(std::size_t(bytes) * 2);
  for (int i = 0; i < bytes; ++i) {
    const auto byte = static_cast<unsigned>(QRandomGenerator::system()->bounded(256));
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

// Exactly 64 lower-case hexadecimal digits.
bool validToken(const std::optional<std::string>& token) {
  return token && token->size() == 64 &&
         std::all_of(token->begin(), token->end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Compact output. Invalid UTF-8 in a value is replaced rather than making the dump throw.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

net::HttpRequest post(QUrl url, const std::string& body, const std::vector<net::HttpHeader>& headers,
                      std::chrono::milliseconds timeout) {
  auto request = net::HttpRequest::post(std::move(url), QByteArray::fromStdString(body), "application/json")
                     .withDeadline(timeout);
  for (const auto& header : headers) request = request.withHeader(header.name, header.value);
  // The token never follows a redirect, wherever it points.
  request.followRedirects = false;
  return request;
}

}  // namespace

std::string presenceBody(const DeviceProfile& profile, const InboxPresence& presence) {
  Json body = Json::object();
  body["deviceId"] = profile.id;
  body["platform"] = profile.platform;
  body["manufacturer"] = profile.manufacturer;
  body["model"] = profile.model;
  body["marketName"] = profile.market;
  body["osVersion"] = profile.os;
  body["appVersion"] = profile.version;
  body["language"] = presence.language;
  body["city"] = presence.city;
  body["adhanTimes"] = presence.adhanTimes;
  body["clockMode"] = presence.clockMode;
  body["clockFromHour"] = presence.clockFromHour;
  body["clockToHour"] = presence.clockToHour;
  return dump(body);
}

InboxRepository::InboxRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<SecretStore> secrets,
                                 std::shared_ptr<net::HttpClient> client, net::BackendAddress backend,
                                 VersionSource version, std::shared_ptr<Clock> clock)
    : store_(std::move(store)),
      secrets_(std::move(secrets)),
      client_(std::move(client)),
      backend_(std::move(backend)),
      version_(std::move(version)),
      clock_(std::move(clock)) {}

std::string InboxRepository::ensureDeviceId() {
  if (auto id = store_->getString(kDeviceIdKey)) return *id;
  // Twelve bytes become 24 digits, so an id has 26 characters with its prefix.
  const std::string id = "I-" + randomHex(12);
  // A failed write is reported by the store; the id still serves this run.
  (void)store_->setString(kDeviceIdKey, id);
  return id;
}

QCoro::Task<DeviceProfile> InboxRepository::profile() {
  // Copies: QCoro moves from an lvalue named in co_return.
  if (profile_) {
    DeviceProfile cached = *profile_;
    co_return cached;
  }
  DeviceProfile profile;
  // Taken before the first wait, so concurrent callers share one identity.
  profile.id = ensureDeviceId();
  profile.manufacturer = store_->getString("device.brand").value_or("");
  profile.model = store_->getString("device.model").value_or("");
  profile.market = store_->getString("device.market").value_or("");
  profile.os = store_->getString("device.os").value_or("");
  auto alive = alive_;
  AppVersion version;
  try {
    auto reading = version_();
    version = co_await std::move(reading);
  } catch (const std::exception&) {
    // An unreadable version does not stop the report; code 0 makes the line below send the bare
    // name.
    version = AppVersion{0, QStringLiteral("1.0.0")};
  }
  // Name "1.4.0" with code 12 gives "1.4.0+12"; a code below 1 gives just "1.4.0".
  profile.version = version.code < 1 ? version.name.toStdString()
                                     : version.name.toStdString() + "+" + std::to_string(version.code);
  if (alive.use_count() > 1 && !profile_) profile_ = profile;
  co_return profile;
}

QCoro::Task<std::string> InboxRepository::deviceId() {
  if (profile_) {
    std::string id = profile_->id;
    co_return id;
  }
  // The id is all a caller needs: no wait for the version.
  co_return ensureDeviceId();
}

// Looks in the secret store first, then in the older plain store, and creates a token only when
// neither holds a valid one. A malformed token counts as absent and is replaced.
QByteArray InboxRepository::installationToken() {
  // Everything here is synchronous, so concurrent callers cannot race to
  // create two tokens.
  if (auto token = secrets_->read(kTokenName); validToken(token)) return QByteArray::fromStdString(*token);
  if (auto legacy = store_->getString(kTokenName); validToken(legacy)) {
    // The backend knows the device by this token: keep it, and take it out
    // of the plain store once it is safe elsewhere.
    if (secrets_->write(kTokenName, *legacy)) (void)store_->remove(kTokenName);
    return QByteArray::fromStdString(*legacy);
  }
  // 32 bytes give exactly the 64 digits that validToken() demands on the next read.
  const std::string fresh = randomHex(32);
  // A token that was not stored must not be used: the next call would create a different one, and
  // the backend would see another installation.
  if (!secrets_->write(kTokenName, fresh)) {
    (void)secrets_->remove(kTokenName);
    throw InstallationTokenError("Could not persist the installation token");
  }
  return QByteArray::fromStdString(fresh);
}

std::vector<net::HttpHeader> InboxRepository::authenticatedHeaders() {
  return {{"Content-Type", "application/json"},
          {"Accept", "application/json"},
          {"Authorization", "Bearer " + installationToken()}};
}

void InboxRepository::loadLocalSeen() {
  // The optional separates "not loaded yet" from "loaded and empty", so the store is read once.
  if (!localSeen_) localSeen_ = store_->getStringList(kLocalSeenKey).value_or(std::vector<std::string>{});
}

std::vector<InboxNotice> InboxRepository::withLocalSeen(std::vector<InboxNotice> list) {
  loadLocalSeen();
  for (auto& notice : list) {
    if (!notice.seen && std::find(localSeen_->begin(), localSeen_->end(), notice.id) != localSeen_->end()) {
      notice.seen = true;
    }
  }
  return list;
}

// Missing or unparsable text gives an empty list. Seen marks are applied on each read, since the
// stored text is the server's answer and may lack them.
std::vector<InboxNotice> InboxRepository::cached() {
  const auto text = store_->getString(kCacheKey);
  if (!text) return {};
  auto list = InboxNotice::parseList(*text, clock_->now());
  if (!list) return {};
  return withLocalSeen(std::move(*list));
}

QUrl InboxRepository::noticeUrl(const std::string& id, const char* action) const {
  // The id is one path segment, whatever characters it holds.
  // (already encoded, so the path is set as it stands: "/" in an id stays
  // "%2F" and never becomes a path separator).
  const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(id)));
  QUrl url = backend_.url(QStringLiteral("/api/v2/devices/notices/"));
  if (url.isEmpty()) return url;
  // An id "a/b" ends up as ".../notices/a%2Fb/seen". The existing path is read fully encoded as
  // well, so both parts are joined in the same form.
  url.setPath(url.path(QUrl::FullyEncoded) + segment + QLatin1Char('/') + QLatin1String(action), QUrl::TolerantMode);
  return url;
}

// Profile, headers and request come in this order, so the device id and the token exist even when
// no backend is configured. Any status other than 200, undecodable text or an unparsable list
// yields the cached notices.
QCoro::Task<std::vector<InboxNotice>> InboxRepository::sync(InboxPresence presence) {
  auto alive = alive_;
  auto client = client_;
  std::optional<std::vector<InboxNotice>> parsed;
  std::string text;
  try {
    auto reading = profile();
    const DeviceProfile device = co_await std::move(reading);
    if (alive.use_count() == 1) co_return {};
    const std::string body = presenceBody(device, presence);
    const auto headers = authenticatedHeaders();
    if (!backend_.isConfigured()) co_return cached();
    auto sending = client->send(post(backend_.url(QStringLiteral("/api/v2/devices/presence")), body, headers,
                                     kTimeout));
    const net::HttpResponse response = co_await std::move(sending);
    if (alive.use_count() == 1) co_return {};
    if (response.status != 200) co_return cached();
    QStringDecoder strict(QStringDecoder::Utf8);
    // Decoding serves only as a check. The decoder works when its result is turned into a string,
    // so hasError() means something only after this line; the parser gets the original bytes.
    const QString decoded = strict.decode(response.body);
    if (strict.hasError()) co_return cached();
    text = response.body.toStdString();
    parsed = InboxNotice::parseList(text, clock_->now());
  } catch (const std::exception&) {
    if (alive.use_count() == 1) co_return {};
    co_return cached();
  }
  // The cache is written only past this point, so a bad response cannot displace the last good
  // one.
  if (!parsed) co_return cached();
  (void)store_->setString(kCacheKey, text);
  loadLocalSeen();
  const std::string id = profile_ ? profile_->id : ensureDeviceId();
  // This must run before withLocalSeen(), which sets the very flags compared here; afterwards no
  // notice would look unreported.
  for (const auto& notice : *parsed) {
    if (!notice.seen && std::find(localSeen_->begin(), localSeen_->end(), notice.id) != localSeen_->end()) {
      // The server missed an earlier report: tell it again.
      runDetached(reportSeen(id, notice.id));
    }
  }
  co_return withLocalSeen(std::move(*parsed));
}

QCoro::Task<void> InboxRepository::reportSeen(std::string deviceId, std::string noticeId) {
  auto client = client_;
  try {
    if (!backend_.isConfigured()) co_return;
    Json body = Json::object();
    body["deviceId"] = deviceId;
    auto sending = client->send(post(noticeUrl(noticeId, "seen"), dump(body), authenticatedHeaders(), kTimeout));
    co_await std::move(sending);
  } catch (const std::exception&) {
    // The local mark stays; the next presence report repeats this one.
  }
}

// The mark is stored before anything is sent, so it survives a failed report. An id already in the
// list is not added twice but is still reported again.
QCoro::Task<void> InboxRepository::markSeen(std::string id) {
  loadLocalSeen();
  if (std::find(localSeen_->begin(), localSeen_->end(), id) == localSeen_->end()) {
    localSeen_->push_back(id);
    // Ids are appended in the order they were marked, so the first one is the oldest.
    if (localSeen_->size() > kMaxLocalSeen) localSeen_->erase(localSeen_->begin());
    (void)store_->setStringList(kLocalSeenKey, *localSeen_);
  }
  auto reading = deviceId();
  const std::string device = co_await std::move(reading);
  auto reporting = reportSeen(device, id);
  co_await std::move(reporting);
}

QCoro::Task<bool> InboxRepository::submit(std::string id, std::vector<std::pair<std::string, std::string>> answers) {
  auto client = client_;
  try {
    const auto headers = authenticatedHeaders();
    auto reading = deviceId();
    const std::string device = co_await std::move(reading);
    if (!backend_.isConfigured()) co_return false;
    Json body = Json::object();
    body["deviceId"] = device;
    // The reference points into the body, whose ordered storage may move when a key is added, so
    // other keys have to be set before it. A question given twice keeps its last answer.
    Json& map = body["answers"] = Json::object();
    for (const auto& [question, answer] : answers) map[question] = answer;
    auto sending = client->send(post(noticeUrl(id, "answers"), dump(body), headers, kTimeout));
    const net::HttpResponse response = co_await std::move(sending);
    // Only 204 counts as accepted; other statuses, even 200, report failure to the caller.
    co_return response.status == 204;
  } catch (const std::exception&) {
    co_return false;
  }
}

}  // namespace orvanta
