/*
 * Drives the occasion repository through a real HTTP client against a local server, with a store
 * in a temporary folder and a virtual clock. A test sets respond_, awaits refresh() through
 * wait(), and then compares three things: the outcome, the requests the server saw and the
 * snapshot text in the store. The cases follow a feed from the delivered file or an old store
 * layout, through accepted and confirmed fetches, to the failures that must leave the stored
 * snapshot as it was. The last tests check feed parsing and canonical JSON without a repository.
 */
#include "features/occasions/data/occasion_repository.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/net/qt_http_client.h"
#include "core/qt_app.h"
#include "core/storage/key_value_store.h"
#include "core/time/virtual_time.h"
#include "features/occasions/data/feed_json.h"
#include "support/event_loop.h"
#include "support/http/local_http_server.h"

namespace orvanta {
namespace {

using Json = nlohmann::ordered_json;
using testing::HttpRequest;
using testing::LocalHttpServer;

const char* kFeedOne = R"({"revision": 4, "hijriDayOffset": 1, "note": "kept", "occasions": [
  {"id": 7, "calendar": "persian", "month": 1, "day": 1, "title": {"fa": "نوروز", "en": "Nowruz"}, "holidayDays": 4},
  {"id": 8, "calendar": "hijri", "month": 9, "day": 21, "title": {"fa": "شهادت"}, "category": "religious"}]})";

// The text must be one that parseInstant accepts, since its result is dereferenced directly.
Instant at(const char* text) { return *feed_json::parseInstant(text); }

// Runs a task to its end from plain test code by turning the event loop until the coroutine has
// stored its result. The network replies arrive through that same loop, so blocking here instead
// would never finish.
template <class T>
T wait(QCoro::Task<T> task) {
  std::optional<T> result;
  // The task and the target are parameters, not captures: the coroutine frame keeps its
  // parameters, while the captures of this temporary lambda would be gone once the statement ends.
  [](QCoro::Task<T> t, std::optional<T>& out) -> QCoro::Task<void> { out = co_await std::move(t); }(std::move(task),
                                                                                                     result);
  EXPECT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }, 10000));
  return std::move(*result);
}

class OccasionRepositoryTest : public ::testing::Test {
 protected:
  OccasionRepositoryTest() {
    testing::qtApp();
    // A fixed start time lets the tests compare stored times as exact texts.
    time_->setNow(at("2025-06-01T10:00:00Z"));
  }

  // Replaces the delivered file. The repository looks for it in the bundle folder, so a test that
  // never calls this runs without one.
  void writeBundle(const QByteArray& bytes) {
    QDir().mkpath(dir_.filePath("bundle"));
    QFile file(dir_.filePath("bundle/occasions.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // Makes a new repository over the same store, clock, client and server. A second call therefore
  // acts like a restart of the application with the stored data in place. Without a backend the
  // address stays default-constructed and no request goes out.
  std::unique_ptr<OccasionRepository> repository(bool withBackend = true) {
    net::BackendAddress backend;
    if (withBackend) backend = net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    return std::make_unique<OccasionRepository>(store_, client_, backend, time_,
                                                BundledOccasions(dir_.filePath("bundle")));
  }

  // The server answers with what the test put here.
  QByteArray answer(int status, const QByteArray& body, const QByteArray& headers = {}) {
    // The headers argument must end each of its lines with \r\n, because the blank line that
    // closes the header block is added straight after it.
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n" + headers + "\r\n" + body;
  }

  // Reads the snapshot from the store itself and not through a repository, so it shows what was
  // really written. It is empty when the key was never set.
  std::optional<Json> stored() const {
    const auto text = store_->getString(PreferenceOccasionCache::kKey);
    return text ? std::optional<Json>(Json::parse(*text)) : std::nullopt;
  }

  // The application exists before the server below starts listening.
  bool app_ = (testing::qtApp(), true);
  // The order of these members matters: the store's path comes from dir_, and the client takes
  // time_.
  QTemporaryDir dir_;
  std::shared_ptr<KeyValueStore> store_ = KeyValueStore::load(dir_.filePath("store.json"));
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  std::shared_ptr<net::HttpClient> client_ = std::make_shared<net::QtHttpClient>(time_);
  std::vector<HttpRequest> requests_;
  // The handler below looks this up at each request, so a test can change the answer between two
  // refreshes. Until a test sets it, the server answers 500.
  std::function<QByteArray(const HttpRequest&)> respond_ = [this](const HttpRequest&) { return answer(500, "down"); };
  // Declared last so that it is destroyed first, while the list and the function its handler uses
  // still exist.
  LocalHttpServer server_{[this](const HttpRequest& r) {
    requests_.push_back(r);
    return respond_(r);
  }};
};

TEST_F(OccasionRepositoryTest, AFirstStartOfflineShowsTheDeliveredFileAndStoresIt) {
  writeBundle(R"({"generatedAtUtc": "2025-05-01T00:00:00Z", "occasions": [
      {"id": 1, "calendar": "gregorian", "month": 1, "day": 1, "title": {"fa": "سال نو"}}]})");
  auto repo = repository(false);
  // Nothing is stored yet, so this feed comes from the delivered file, and its fetch time is the
  // file's generatedAtUtc, not the current time.
  const auto before = repo->loadCached();
  ASSERT_TRUE(before);
  EXPECT_EQ(before->fetchedAt, at("2025-05-01T00:00:00Z"));
  ASSERT_EQ(before->occasions.size(), 1u);

  // Without a backend a refresh that has a feed to show reports notModified, and it also writes
  // the delivered feed into the store.
  const auto outcome = wait(repo->refresh());
  EXPECT_EQ(outcome.result, OccasionRefreshResult::notModified);
  ASSERT_TRUE(outcome.feed);
  EXPECT_EQ(outcome.feed->occasions.size(), 1u);
  const auto snapshot = stored();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ((*snapshot)["meta"]["fetchedAt"], "2025-05-01T00:00:00.000Z");
  // No server took part, so the snapshot has neither a tag nor a request time. A tag here would
  // make the next request conditional on a document the server never sent.
  EXPECT_FALSE((*snapshot)["meta"].contains("etag"));
  EXPECT_FALSE((*snapshot)["meta"].contains("requestedAt"));
  EXPECT_TRUE(requests_.empty());

  // With a backend, the first request carries no entity tag.
  respond_ = [this](const HttpRequest&) { return answer(503, "busy"); };
  // This repository starts from the snapshot stored above. The 503 makes the refresh fail, but the
  // request is still recorded and can be inspected.
  const auto online = wait(repository()->refresh());
  EXPECT_EQ(online.result, OccasionRefreshResult::failed);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_FALSE(requests_[0].hasHeader("if-none-match"));
  EXPECT_EQ(requests_[0].path, "/api/v1/calendar/occasions");
  EXPECT_EQ(requests_[0].header("accept"), "application/json");
}

TEST_F(OccasionRepositoryTest, NoBackendAndNothingCachedIsAFailure) {
  const auto outcome = wait(repository(false)->refresh());
  EXPECT_EQ(outcome.result, OccasionRefreshResult::failed);
  EXPECT_FALSE(outcome.feed);
}

TEST_F(OccasionRepositoryTest, ADeliveredFileWithoutOccasionsOrNotUtf8GivesNothing) {
  // In turn: an empty list, a byte that cannot occur in UTF-8, text that is not JSON, and a
  // generatedAtUtc that is a number. The last one has a good occasion, so the wrong type of the
  // time alone is enough to refuse the file.
  for (const QByteArray& bytes : {QByteArray(R"({"occasions": []})"),
                                  QByteArray("{\"occasions\": [{\"title\": {\"fa\": \"\xff\"}}]}"),
                                  QByteArray("not json"), QByteArray(R"({"generatedAtUtc": 5, "occasions": [
      {"id": 1, "calendar": "gregorian", "month": 1, "day": 1, "title": {"fa": "x"}}]})")}) {
    writeBundle(bytes);
    EXPECT_FALSE(repository(false)->loadCached()) << bytes.constData();
  }
}

TEST_F(OccasionRepositoryTest, TheVersionOneLayoutIsMigratedOnce) {
  // The old layout kept the meta, each record and the tag under separate keys. Record 6 has month
  // 13 and is expected to be dropped without costing record 5 its place.
  ASSERT_TRUE(store_->setString("occasions.meta.v1", R"({"revision": 2, "etag": "\"old\"", "fetchedAt": "2024-01-01T00:00:00Z"})"));
  ASSERT_TRUE(store_->setString("occasions.record.v1.5",
                                R"({"title": {"fa": "الف"}, "id": 5, "calendar": "persian", "month": 2, "day": 3})"));
  ASSERT_TRUE(store_->setString("occasions.record.v1.6",
                                R"({"id": 6, "calendar": "persian", "month": 13, "day": 3, "title": {"fa": "ب"}})"));
  ASSERT_TRUE(store_->setString("occasions.etag.v1", "x"));
  auto repo = repository(false);
  const auto feed = wait(repo->warmCache());
  ASSERT_TRUE(feed);
  ASSERT_EQ(feed->occasions.size(), 1u);
  EXPECT_EQ(feed->occasions[0]->id, 5);
  const auto snapshot = stored();
  ASSERT_TRUE(snapshot);
  // The old fetch time and tag are deliberately not carried over: the time becomes the epoch and
  // the tag is left out, so the migrated data counts as very old and cannot be confirmed by a 304.
  EXPECT_EQ((*snapshot)["meta"]["fetchedAt"], "1970-01-01T00:00:00.000Z");
  EXPECT_FALSE((*snapshot)["meta"].contains("etag"));
  EXPECT_EQ((*snapshot)["records"].size(), 1u);
  // A record is stored as a text with its members sorted, so id, which came after title in the old
  // record, now stands between day and month.
  EXPECT_EQ((*snapshot)["records"]["5"],
            R"({"calendar":"persian","day":3,"id":5,"month":2,"title":{"fa":"الف"}})");
  // The old keys must all be gone, including the separate tag, or the migration would find them
  // again at the next start.
  for (const auto& key : store_->keys()) EXPECT_EQ(key.find(".v1"), std::string::npos) << key;
}

TEST_F(OccasionRepositoryTest, AnAcceptedFetchIsStoredCanonicallyWithItsTagAndTimes) {
  respond_ = [this](const HttpRequest&) { return answer(200, kFeedOne, "ETag: \"a1\"\r\n"); };
  auto repo = repository();
  const auto outcome = wait(repo->refresh());
  ASSERT_EQ(outcome.result, OccasionRefreshResult::updated);
  ASSERT_TRUE(outcome.feed);
  EXPECT_EQ(outcome.feed->hijriDayOffset, 1);
  EXPECT_EQ(outcome.feed->occasions.size(), 2u);
  EXPECT_EQ(outcome.feed->fetchedAt, time_->now());
  const Json snapshot = *stored();
  // The feed's own top-level members come first in their order, unknown ones such as note
  // included, and the three members about the fetch follow. The tag keeps its quotes, which is why
  // they appear escaped.
  EXPECT_EQ(snapshot["meta"].dump(),
            R"({"revision":4,"hijriDayOffset":1,"note":"kept","fetchedAt":"2025-06-01T10:00:00.000Z","requestedAt":"2025-06-01T10:00:00.000Z","etag":"\"a1\""})");
  EXPECT_EQ(snapshot["records"]["8"],
            R"({"calendar":"hijri","category":"religious","day":21,"id":8,"month":9,"title":{"fa":"شهادت"}})");

  // The next refresh asks conditionally; a 304 moves the fetch time only.
  time_->advance(std::chrono::minutes(5));
  respond_ = [this](const HttpRequest&) { return answer(304, {}, "ETag: \"a1\"\r\n"); };
  const auto confirmed = wait(repo->refresh());
  // The tag goes back exactly as it was received, quotes included.
  EXPECT_EQ(requests_.back().header("if-none-match"), "\"a1\"");
  EXPECT_EQ(confirmed.result, OccasionRefreshResult::notModified);
  EXPECT_EQ(confirmed.feed->fetchedAt, time_->now());
  EXPECT_EQ((*stored())["meta"]["fetchedAt"], "2025-06-01T10:05:00.000Z");
  // Same items, same occasion objects.
  EXPECT_EQ(confirmed.feed->occasions, outcome.feed->occasions);
}

TEST_F(OccasionRepositoryTest, ABadDocumentIsRejectedWholeAndTheStoredSnapshotStays) {
  respond_ = [this](const HttpRequest&) { return answer(200, kFeedOne, "ETag: \"a1\"\r\n"); };
  auto repo = repository();
  const auto good = wait(repo->refresh());
  // The raw text is kept so that the loop can show the snapshot was not rewritten at all, not even
  // with equal content.
  const auto before = store_->getString(PreferenceOccasionCache::kKey);
  // In turn: a missing title, one id used twice, a revision given as text, an id given as text, a
  // root that is not an object, and a byte that is not UTF-8. One bad item refuses the whole
  // document; the good item beside it is not taken.
  const char* bad[] = {
      R"({"occasions": [{"id": 1, "calendar": "persian", "month": 1, "day": 1}]})",
      R"({"occasions": [{"id": 7, "calendar": "persian", "month": 1, "day": 1, "title": {"fa": "a"}},
                        {"id": 7, "calendar": "persian", "month": 1, "day": 2, "title": {"fa": "b"}}]})",
      R"({"revision": "3", "occasions": []})",
      R"({"occasions": [{"id": "7", "calendar": "persian", "month": 1, "day": 1, "title": {"fa": "a"}}]})",
      R"([1, 2])",
      "{\"occasions\": [\xff]}",
  };
  for (const char* body : bad) {
    respond_ = [this, body](const HttpRequest&) { return answer(200, body); };
    const auto outcome = wait(repo->refresh());
    EXPECT_EQ(outcome.result, OccasionRefreshResult::failed) << body;
    // A failed refresh still hands back the last good feed, so a caller has something to show.
    EXPECT_EQ(outcome.feed, good.feed) << body;
    EXPECT_EQ(store_->getString(PreferenceOccasionCache::kKey), before) << body;
  }
  // A server error and a 304 to a request without a tag fail too.
  respond_ = [this](const HttpRequest&) { return answer(500, "oops"); };
  EXPECT_EQ(wait(repo->refresh()).result, OccasionRefreshResult::failed);
  EXPECT_EQ(store_->getString(PreferenceOccasionCache::kKey), before);
}

TEST_F(OccasionRepositoryTest, NotModifiedWithoutASentTagFails) {
  respond_ = [this](const HttpRequest&) { return answer(304, {}); };
  // The delivered file gives the repository a feed but no tag. The request is thus unconditional,
  // and a 304 to it confirms nothing, so the refresh fails while the feed is still returned.
  writeBundle(R"({"occasions": [{"id": 1, "calendar": "gregorian", "month": 1, "day": 1, "title": {"fa": "x"}}]})");
  const auto outcome = wait(repository()->refresh());
  EXPECT_FALSE(requests_.back().hasHeader("if-none-match"));
  EXPECT_EQ(outcome.result, OccasionRefreshResult::failed);
  ASSERT_TRUE(outcome.feed);
}

TEST_F(OccasionRepositoryTest, ItemsWithoutIdsAreKeyedByPosition) {
  respond_ = [this](const HttpRequest&) {
    return answer(200, R"({"occasions": [{"calendar": "persian", "month": 1, "day": 1, "title": {"fa": "a"}},
                                         {"calendar": "persian", "month": 1, "day": 2, "title": {"fa": "b"}}]})");
  };
  const auto outcome = wait(repository()->refresh());
  ASSERT_EQ(outcome.result, OccasionRefreshResult::updated);
  // Both occasions read as id 0, so a key made from the id would let the second overwrite the
  // first. The position in the list, x0 and x1, keeps them apart.
  const Json records = (*stored())["records"];
  EXPECT_TRUE(records.contains("x0"));
  EXPECT_TRUE(records.contains("x1"));
  EXPECT_EQ(outcome.feed->occasions.at(0)->id, 0);
  EXPECT_EQ(outcome.feed->occasions.at(1)->id, 0);
}

TEST_F(OccasionRepositoryTest, ASnapshotFromALaterRequestWinsUnlessTheFetchedRevisionIsHigher) {
  // Puts a snapshot of revision 12 in the store whose request time is one minute ahead of the
  // clock, as if another refresh had started later and finished first.
  auto storeLaterSnapshot = [this] {
    const auto later = OccasionCacheSnapshot::fromFeed(
        Json::parse(R"({"revision": 12, "occasions": []})"), time_->now(), std::nullopt,
        time_->now() + std::chrono::minutes(1));
    ASSERT_TRUE(store_->setString(PreferenceOccasionCache::kKey, later->toStoredText()));
  };
  // Against the stored 12, a fetched 11 or 12 loses to the later request, and 13 wins although its
  // request is older. An equal revision is not enough.
  for (const auto& [revision, expected] : std::vector<std::pair<int, OccasionRefreshResult>>{
           {11, OccasionRefreshResult::notModified}, {12, OccasionRefreshResult::notModified},
           {13, OccasionRefreshResult::updated}}) {
    // Stored again in each round, before the repository is made, so that each revision meets the
    // same snapshot.
    storeLaterSnapshot();
    const QByteArray body = R"({"revision": )" + QByteArray::number(revision) + R"(, "occasions": []})";
    respond_ = [this, body](const HttpRequest&) { return answer(200, body); };
    const auto outcome = wait(repository()->refresh());
    EXPECT_EQ(outcome.result, expected) << revision;
    EXPECT_EQ((*stored())["meta"]["revision"], expected == OccasionRefreshResult::updated ? revision : 12);
  }
}

TEST_F(OccasionRepositoryTest, AFailedWriteFailsTheRefreshAndKeepsTheSnapshot) {
  respond_ = [this](const HttpRequest&) { return answer(200, kFeedOne, "ETag: \"a1\"\r\n"); };
  auto repo = repository();
  const auto good = wait(repo->refresh());
  const auto before = store_->getString(PreferenceOccasionCache::kKey);
  // The hook stops the store just before it replaces its contents, so the fetch itself succeeds
  // and only the write fails.
  store_->setBeforeReplaceHookForTesting([] { return false; });
  respond_ = [this](const HttpRequest&) { return answer(200, R"({"revision": 9, "occasions": []})"); };
  const auto outcome = wait(repo->refresh());
  EXPECT_EQ(outcome.result, OccasionRefreshResult::failed);
  EXPECT_EQ(outcome.feed, good.feed);
  EXPECT_EQ(store_->getString(PreferenceOccasionCache::kKey), before);
  store_->setBeforeReplaceHookForTesting({});
  // Two occasions, not the empty list of revision 9: the refused feed must not linger in the
  // repository either.
  EXPECT_EQ(repo->loadCached()->occasions.size(), 2u);
}

TEST_F(OccasionRepositoryTest, ABodyStalledPastTheDeadlineFails) {
  bool asked = false;
  respond_ = [&](const HttpRequest&) {
    asked = true;
    // The header promises 1000 bytes and 15 arrive, so the client has a status of 200 but never a
    // whole body.
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{\"occasions\": [");
  };
  std::optional<OccasionRefreshOutcome> outcome;
  auto repo = repository();
  // Started without wait(), because the test has to move the virtual clock while the refresh is
  // still pending.
  [](OccasionRepository& r, std::optional<OccasionRefreshOutcome>& out) -> QCoro::Task<void> {
    out = co_await r.refresh();
  }(*repo, outcome);
  // The clock may move only after the request has reached the server; otherwise the test would not
  // be about a stalled body.
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked; }));
  time_->advance(std::chrono::seconds(14));
  // The condition is never true, so this just gives the event loop time in which a too early
  // failure would show up.
  testing::processEventsUntil([] { return false; }, 50);
  EXPECT_FALSE(outcome);
  // This makes 15 seconds in all, the point at which the refresh must give up.
  time_->advance(std::chrono::seconds(1));
  ASSERT_TRUE(testing::processEventsUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->result, OccasionRefreshResult::failed);
}

TEST(OccasionFeedJson, CorrectionsAreClampedAndTextRevisionsRejected) {
  // None of these documents has an occasions member, and fromJson accepts that.
  auto feed = [](const char* json) { return OccasionFeed::fromJson(Json::parse(json), Instant{}); };
  EXPECT_EQ(feed(R"({"hijriDayOffset": 5})").hijriDayOffset, 3);
  EXPECT_EQ(feed(R"({"hijriDayOffset": -9})").hijriDayOffset, -3);
  // A correction of the wrong type falls back to 0, whereas a revision of the wrong type throws,
  // as checked below.
  EXPECT_EQ(feed(R"({"hijriDayOffset": "1"})").hijriDayOffset, 0);
  EXPECT_EQ(feed(R"({"clockShiftHours": -2})").clockShiftHours, -1);
  EXPECT_THROW(feed(R"({"revision": "3"})"), OccasionTypeError);
  EXPECT_EQ(feed(R"({"hijriMonthOffsets": [{"year": 1446, "month": 9, "offset": 1}]})").hijriMonthOffsets.size(), 1u);
}

TEST(OccasionFeedJson, CanonicalTextsIgnoreMemberOrderAndNestingIsCapped) {
  // Members are sorted at every level and an escaped character equals the plain one, but the array
  // keeps its order.
  EXPECT_EQ(feed_json::canonical(Json::parse(R"({"b": [1, {"y": 2, "x": 1.5}], "a": "\u00e9"})")),
            feed_json::canonical(Json::parse(R"({"a": "é", "b": [1, {"x": 1.5, "y": 2}]})")));
  EXPECT_EQ(feed_json::canonical(Json::parse(R"({"b": 1, "a": {"d": null, "c": true}})")),
            R"({"a":{"c":true,"d":null},"b":1})");
  // Brackets nested five levels past the cap give an empty result instead of an exception. Ten
  // levels are still accepted.
  std::string deep(feed_json::kMaxDepth + 5, '[');
  deep += std::string(feed_json::kMaxDepth + 5, ']');
  EXPECT_FALSE(feed_json::parse(deep));
  std::string shallow(10, '[');
  shallow += std::string(10, ']');
  EXPECT_TRUE(feed_json::parse(shallow));
}

}  // namespace
}  // namespace orvanta
