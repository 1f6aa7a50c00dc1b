/*
 * Serves the occasions feed from local sources and renews it from the backend. refresh() first
 * awaits warmCache(), which fills memory_ through load(), and then uses the etag found there for a
 * conditional request. Changes to the stored snapshot go through cache_.update(), whose callback
 * sees the current snapshot and picks the one to keep, so a newer one is not overwritten blindly.
 * Feeds handed out come from toFeed(), which remembers the last snapshot it converted.
 */
#include "features/occasions/data/occasion_repository.h"

#include <QLoggingCategory>
#include <nlohmann/json.hpp>

#include "core/net/http_client.h"
#include "core/storage/key_value_store.h"
#include "features/occasions/data/feed_json.h"

namespace orvanta {

namespace {

Q_LOGGING_CATEGORY(lcOccasions, "orvanta.occasions")

using Json = nlohmann::ordered_json;

// Two older layouts: a meta text with one key per item, or a whole feed under one key with its
// etag beside it. readOldCache() reads them and deleteOldKeys() removes them.
constexpr const char* kOldMetaKey = "occasions.meta.v1";
constexpr const char* kOldFeedKey = "occasions.feed.v1";
constexpr const char* kOldEtagKey = "occasions.etag.v1";
constexpr std::string_view kOldRecordPrefix = "occasions.record.v1.";

}  // namespace

// Members are initialised in the order the class declares them, so store_ must be declared before
// cache_, and bundled_ before bundledFile_; the parameters themselves are already moved from.
OccasionRepository::OccasionRepository(std::shared_ptr<KeyValueStore> store, std::shared_ptr<net::HttpClient> client,
                                       net::BackendAddress backend, std::shared_ptr<Clock> clock,
                                       BundledOccasions bundled)
    : store_(std::move(store)),
      client_(std::move(client)),
      backend_(std::move(backend)),
      clock_(std::move(clock)),
      bundled_(std::move(bundled)),
      cache_(store_),
      bundledFile_(bundled_.file()) {}

QCoro::Task<OccasionFeedRef> OccasionRepository::warmCache() {
  if (!loaded_) load();
  co_return loadCached();
}

void OccasionRepository::load() {
  try {
    memory_ = cache_.readNow();
    if (!memory_) {
      if (auto delivered = deliveredSnapshot()) {
        // The callback looks again at what is stored: a snapshot written since readNow() wins over
        // the delivered one.
        memory_ = cache_.update([&](const OccasionSnapshotRef& current) { return current ? current : delivered; });
      }
    }
    if (auto old = readOldCache()) {
      if (!memory_) {
        memory_ = cache_.update([&](const OccasionSnapshotRef& current) { return current ? current : old; });
      }
      if (memory_) deleteOldKeys();
    }
    // Also set when no source had anything. memory_ is then null, and loadCached() goes through
    // the sources itself on each call.
    loaded_ = true;
  } catch (const std::exception& e) {
    // Quietly: the next warmCache tries again.
    qCDebug(lcOccasions).noquote() << "occasions.load_failed:" << e.what();
  }
}

void OccasionRepository::deleteOldKeys() {
  for (const auto& key : store_->keys()) {
    if (key == kOldMetaKey || key == kOldFeedKey || key == kOldEtagKey || std::string_view(key).starts_with(kOldRecordPrefix)) {
      (void)store_->remove(key);
    }
  }
}

// The meta key decides the layout: once it holds a text, the single feed key is not consulted,
// even if that meta is unreadable. Any exception gives nothing.
OccasionSnapshotRef OccasionRepository::readOldCache() const {
  try {
    if (const auto metaText = store_->getString(kOldMetaKey)) {
      auto meta = feed_json::parse(*metaText);
      if (!meta || !meta->is_object()) return nullptr;
      // refresh() sends If-None-Match only when the snapshot has an etag. Items may be skipped
      // below, and with the etag kept a 304 would confirm that incomplete set.
      meta->erase("etag");
      // The epoch, so that the next refresh fetches unconditionally.
      (*meta)["fetchedAt"] = feed_json::formatInstant(Instant{});
      Json records = Json::object();
      for (const auto& key : store_->keys()) {
        if (!std::string_view(key).starts_with(kOldRecordPrefix)) continue;
        const auto text = store_->getString(key);
        if (!text) continue;
        auto item = feed_json::parse(*text);
        // A text that is not JSON discards the whole old cache, while JSON that tryFromJson()
        // turns down with an empty result costs only that item. The key "occasions.record.v1.42"
        // becomes the record "42".
        if (!item) return nullptr;
        if (!item->is_object() || !Occasion::tryFromJson(*item)) continue;
        records[key.substr(kOldRecordPrefix.size())] = feed_json::canonical(*item);
      }
      return std::make_shared<const OccasionCacheSnapshot>(std::move(*meta), std::move(records));
    }
    if (const auto feedText = store_->getString(kOldFeedKey)) {
      auto stored = feed_json::parse(*feedText);
      if (!stored || !stored->is_object()) return nullptr;
      Instant fetchedAt{};
      const auto at = stored->find("fetchedAt");
      if (at != stored->end() && at->is_string()) {
        fetchedAt = feed_json::parseInstant(at->get_ref<const std::string&>()).value_or(Instant{});
      }
      const auto feed = stored->find("feed");
      if (feed == stored->end()) return nullptr;
      return OccasionCacheSnapshot::fromFeed(*feed, fetchedAt, store_->getString(kOldEtagKey));
    }
  } catch (const std::exception&) {
  }
  return nullptr;
}

OccasionSnapshotRef OccasionRepository::deliveredSnapshot() {
  if (deliveredRead_) return delivered_;
  // Set before the work starts, so a missing or invalid file is remembered too and not read again
  // by this repository.
  deliveredRead_ = true;
  try {
    const auto file = bundledFile_ ? bundledFile_ : bundled_.file();
    if (!file) return nullptr;
    const auto document = BundledOccasions::read(*file);
    if (!document) return nullptr;
    Instant generatedAt{};
    const auto at = document->find("generatedAtUtc");
    if (at != document->end()) {
      if (!at->is_string()) return nullptr;
      generatedAt = feed_json::parseInstant(at->get_ref<const std::string&>()).value_or(Instant{});
    }
    // The document's own generation time stands in as the fetch time, or the epoch if it is absent
    // or unparsable. No etag is passed, so a refresh from this snapshot is unconditional.
    delivered_ = OccasionCacheSnapshot::fromFeed(*document, generatedAt);
  } catch (const std::exception& e) {
    qCWarning(lcOccasions).noquote() << "occasions.bundled_invalid:" << e.what();
    delivered_ = nullptr;
  }
  return delivered_;
}

OccasionFeedRef OccasionRepository::toFeed(const OccasionSnapshotRef& snapshot) {
  if (!snapshot) return nullptr;
  // Compares pointers, not contents: the same snapshot object gives back the same feed object
  // without decoding.
  if (snapshot == feedSource_) return feed_;
  auto feed = std::make_shared<OccasionFeed>(OccasionFeed::fromJson(snapshot->feedJson(), snapshot->fetchedAt()));
  // The same items keep the same occasion objects, so screens holding them
  // see no change when only the fetch time moved.
  if (feed_ && feedSource_ && feedSource_->records() == snapshot->records()) feed->occasions = feed_->occasions;
  // feedSource_ and feed_ must change together and only here: the comparison above needs the
  // previous pair, and an exception while decoding leaves that pair intact.
  feedSource_ = snapshot;
  feed_ = std::move(feed);
  ++feedBuilds_;
  return feed_;
}

// Works before load() has run, as OccasionsController::build() needs, and neither fills memory_
// nor stores anything. The first source that yields a snapshot is final: if it cannot be decoded,
// the result is null and later sources are not tried.
OccasionFeedRef OccasionRepository::loadCached() {
  try {
    if (memory_) return toFeed(memory_);
    if (auto stored = cache_.readNow()) return toFeed(stored);
    if (auto old = readOldCache()) return toFeed(old);
    return toFeed(deliveredSnapshot());
  } catch (const std::exception&) {
    return nullptr;
  }
}

QCoro::Task<OccasionRefreshOutcome> OccasionRepository::refresh() {
  const OccasionFeedRef cached = co_await warmCache();
  // Without a backend, only an empty cache counts as a failure.
  if (!backend_.isConfigured()) {
    // No backend in this build: nothing to ask, nothing failed.
    co_return cached ? OccasionRefreshOutcome{OccasionRefreshResult::notModified, cached} : failed(cached);
  }
  try {
    const Instant requestedAt = clock_->now();
    const std::optional<std::string> etag = memory_ ? memory_->etag() : std::nullopt;
    auto request = net::HttpRequest::get(backend_.url(QString::fromLatin1(kFeedPath)))
                       .withHeader("accept", "application/json")
                       .withDeadline(kRequestDeadline)
                       .withMaxBodyBytes(kMaxFeedBytes);
    if (etag) request = request.withIfNoneMatch(QByteArray::fromStdString(*etag));
    // The local reference keeps the client alive while this coroutine is suspended in send().
    const auto client = client_;
    const net::HttpResponse response = co_await client->send(std::move(request));
    const Instant receivedAt = clock_->now();

    // A 304 means something only if an etag was sent and a feed is at hand; otherwise it falls
    // through to the status check and fails.
    if (response.status == 304 && cached && etag) {
      auto result = cache_.update([&](const OccasionSnapshotRef& current) -> OccasionSnapshotRef {
        if (!current) return nullptr;
        // The stored snapshot may have changed during the request, so its time moves only if it
        // still has the etag that was confirmed, and only forwards: after the clock was set back,
        // the later time stays.
        if (current->etag() == etag && current->fetchedAt() < receivedAt) return current->validatedAt(receivedAt);
        return current;
      });
      if (result) memory_ = result;
      const auto feed = toFeed(result);
      co_return OccasionRefreshOutcome{OccasionRefreshResult::notModified, feed ? feed : cached};
    }
    if (response.status != 200) co_return failed(cached);

    const auto body = feed_json::parse(
        std::string_view(response.body.constData(), static_cast<std::size_t>(response.body.size())));
    if (!body || !body->is_object()) co_return failed(cached);
    std::optional<std::string> responseEtag;
    if (const auto header = response.etag()) responseEtag = header->toStdString();
    const auto fresh = OccasionCacheSnapshot::fromFeed(*body, receivedAt, responseEtag, requestedAt);
    if (!fresh) co_return failed(cached);
    const auto result = cache_.update([&](const OccasionSnapshotRef& current) {
      const auto storedRequest = current ? current->requestedAt() : std::nullopt;
      // The stored snapshot wins only if its request started later and its revision is not lower.
      // With ours sent at 10:00:00 as revision 7, one requested at 10:00:05 stays as revision 7
      // but is replaced as revision 6. One without a request time, such as the delivered file, is
      // replaced.
      if (storedRequest && *storedRequest > requestedAt && current->revision() >= fresh->revision()) return current;
      return fresh;
    });
    memory_ = result;
    // Compared by pointer, so "updated" is reported only when update() hands back the fresh
    // snapshot itself.
    co_return OccasionRefreshOutcome{
        result == fresh ? OccasionRefreshResult::updated : OccasionRefreshResult::notModified, toFeed(result)};
  } catch (const std::exception& e) {
    // Network trouble is the usual case offline: shown as the status only.
    qCDebug(lcOccasions).noquote() << "occasions.refresh_failed:" << e.what();
    co_return failed(cached);
  }
}

}  // namespace orvanta
