/*
 * Runs the inbox and contact repositories against a local HTTP server, with a temporary store and
 * secrets kept in memory. A test sets the server's answers by path or by function, awaits a
 * repository call while the Qt event loop runs, and then compares the result, the recorded
 * requests and what was stored. The HTTP client's time-outs run on virtual time, so tests of them
 * need no real waiting. Both repositories use the same device id and installation token, which is
 * why the contact tests build on the inbox fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTemporaryDir>

#include "core/net/http_client_provider.h"
#include "core/qt_app.h"
#include "core/time/virtual_time.h"
#include "features/contact/data/contact_repository.h"
#include "features/inbox/data/inbox_repository.h"
#include "support/event_loop.h"
#include "support/http/local_http_server.h"

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the task on the event loop until it has a value, and gives none if the wait ends first. The
// lambda and the running task are named locals because the coroutine reaches its captures through
// the lambda object, so both must last until the wait is over. When a virtual time is given,
// runDue() is called on each pass of the wait.
template <class T>
std::optional<T> await(QCoro::Task<T> task, VirtualTime* time = nullptr) {
  std::optional<T> result;
  auto run = [&]() -> QCoro::Task<void> { result = co_await std::move(task); };
  auto running = run();
  testing::processEventsUntil([&] {
    if (time) time->runDue();
    return result.has_value();
  });
  return result;
}

// For tasks without a value a flag marks the end, and a wait that runs out is reported as a failed
// expectation.
void awaitVoid(QCoro::Task<void> task) {
  bool done = false;
  auto run = [&]() -> QCoro::Task<void> {
    co_await std::move(task);
    done = true;
  };
  auto running = run();
  EXPECT_TRUE(testing::processEventsUntil([&] { return done; }));
}

// Builds a raw HTTP answer. Each line in extra must end with its own CRLF, since the blank line
// that closes the headers follows directly.
QByteArray reply(int status, const QByteArray& body = {}, const QByteArray& extra = {}) {
  return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

const InboxInstant kNow{std::chrono::seconds(1'800'000'000)};  // 2027-01-15

// Stands still, so expiry is judged against kNow however far the client's virtual time is
// advanced.
class FixedClock final : public Clock {
 public:
  Instant now() const override { return kNow; }
};

// A repository over a temporary store, memory secrets and a local server
// whose answers the test sets per path.
class InboxRepositoryTest : public ::testing::Test {
 protected:
  // First: the network manager and the server need the application object.
  QCoreApplication& app = testing::qtApp();
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
  }
  // Makes a new repository on each call, over the store and secrets the fixture holds at that
  // moment. A test that replaces the secrets has to do so before calling this.
  std::shared_ptr<InboxRepository> repository() {
    return std::make_shared<InboxRepository>(
        store, secrets, client,
        net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(server.port())),
        []() -> QCoro::Task<AppVersion> { co_return AppVersion{93, QStringLiteral("1.4.0")}; },
        std::make_shared<FixedClock>());
  }
  // Compares the path exactly as it was received, with percent escapes still in place.
  std::vector<testing::HttpRequest> requestsTo(const QByteArray& path) const {
    std::vector<testing::HttpRequest> found;
    for (const auto& r : requests) {
      if (r.path == path) found.push_back(r);
    }
    return found;
  }
  // The values are given by position: 7 and 22 are the first and last clock hour, as the presence
  // body below shows.
  InboxPresence presence() const { return {{"fajr", "maghrib"}, "Tehran", 7, "hourly", 22, "fa"}; }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  // Moves the client's time-outs only; the repository gets the FixedClock.
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
  std::shared_ptr<net::HttpClient> client = net::makeQtHttpClient(time);
  // Keyed by path. A path without an entry is answered with 404, and an empty answer means that
  // the server does not reply.
  std::map<QByteArray, QByteArray> answers;
  // When set, answers every request instead of the table.
  std::function<QByteArray(const testing::HttpRequest&)> respond;
  std::vector<testing::HttpRequest> requests;
  // Each request is recorded before it is answered, so it counts even when no reply follows. The
  // server is declared last and so destroyed first, while the members its handler uses still
  // exist.
  testing::LocalHttpServer server{[this](const testing::HttpRequest& request) {
    requests.push_back(request);
    if (respond) return respond(request);
    const auto found = answers.find(request.path);
    return found == answers.end() ? reply(404) : found->second;
  }};
};

TEST_F(InboxRepositoryTest, PresenceIsReportedByteForByteWithTheBearerToken) {
  answers["/api/v2/devices/presence"] =
      reply(200, R"([{"id":"n1","kind":"survey","title":"T","questions":[{"id":"q","kind":"single","options":["a",2]}]},)"
                 R"({"id":"old","expiresUtc":"2020-01-01T00:00:00Z"},{"id":"n2","expiresUtc":"not a date"},7])");
  auto repo = repository();
  const auto notices = await(repo->sync(presence()));
  ASSERT_TRUE(notices);
  // Two of the four elements remain: the one from 2020 has expired and 7 is not an object. "not a
  // date" does not count as an expiry.
  ASSERT_EQ(notices->size(), 2u);
  EXPECT_EQ((*notices)[0].questions[0].options, (std::vector<std::string>{"a", "2"}));
  EXPECT_TRUE((*notices)[0].isSurvey());

  const std::string id = *store->getString("device.id");
  // An I- and 24 hex digits name the device; the token is 64 lower-case hex digits.
  EXPECT_THAT(id, ::testing::MatchesRegex("I-[0-9a-f]{24}"));
  const std::string token = *secrets->read("device.installationToken");
  EXPECT_THAT(token, ::testing::MatchesRegex("[0-9a-f]{64}"));
  const auto sent = requestsTo("/api/v2/devices/presence");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // Compared as text, so the order of the members and the empty ones count too.
  EXPECT_EQ(sent[0].body.toStdString(),
            R"({"deviceId":")" + id + R"(","platform":"windows","manufacturer":"","model":"","marketName":"",)"
            R"("osVersion":"","appVersion":"1.4.0+93","language":"fa","city":"Tehran",)"
            R"("adhanTimes":["fajr","maghrib"],"clockMode":"hourly","clockFromHour":7,"clockToHour":22})");
  EXPECT_EQ(sent[0].header("authorization").toStdString(), "Bearer " + token);
  EXPECT_EQ(sent[0].header("content-type"), "application/json");
  EXPECT_EQ(sent[0].header("accept"), "application/json");
  // The answer is cached as received; the token is not in the store.
  EXPECT_THAT(*store->getString("inbox.protected.cache"), HasSubstr("\"n1\""));
  EXPECT_FALSE(store->containsKey("device.installationToken"));
  EXPECT_EQ(repo->cached().size(), 2u);
}

TEST_F(InboxRepositoryTest, FailuresFallBackToTheCache) {
  auto repo = repository();
  answers["/api/v2/devices/presence"] = reply(200, R"([{"id":"a"}])");
  // Fills the cache with one good answer, so each failure below has something to fall back to.
  ASSERT_EQ(await(repo->sync(presence()))->size(), 1u);
  struct Case {
    const char* name;
    QByteArray answer;
  };
  // In the text that is not UTF-8, C3 announces a second byte that 28 cannot be. The 500 carries a
  // valid empty list on purpose: reading the body without looking at the status would wipe the
  // cache.
  const std::vector<Case> cases = {
      {"object", reply(200, "{}")},
      {"wrong member type", reply(200, R"([{"id":5}])")},
      {"not utf-8", reply(200, "[{\"id\":\"\xC3\x28\"}]")},
      {"server error", reply(500, "[]")},
      // A redirect is never followed with the token.
      {"redirect", reply(302, {}, "Location: /api/v2/devices/elsewhere\r\n")},
  };
  for (const auto& c : cases) {
    answers["/api/v2/devices/presence"] = c.answer;
    const auto notices = await(repo->sync(presence()));
    ASSERT_TRUE(notices) << c.name;
    ASSERT_EQ(notices->size(), 1u) << c.name;
    EXPECT_EQ((*notices)[0].id, "a") << c.name;
  }
  EXPECT_TRUE(requestsTo("/api/v2/devices/elsewhere").empty());
  // An empty list is a list: stored and given.
  answers["/api/v2/devices/presence"] = reply(200, "[]");
  EXPECT_TRUE(await(repo->sync(presence()))->empty());
  EXPECT_EQ(store->getString("inbox.protected.cache"), "[]");
}

TEST_F(InboxRepositoryTest, APresenceThatTimesOutGivesTheCache) {
  answers["/api/v2/devices/presence"] = QByteArray();  // never answers
  // Set before the repository is made, so the fallback has a list that did not come from the
  // server.
  ASSERT_TRUE(store->setString("inbox.protected.cache", R"([{"id":"c"}])"));
  auto repo = repository();
  std::optional<std::vector<InboxNotice>> result;
  auto run = [&]() -> QCoro::Task<void> { result = co_await repo->sync(presence()); };
  auto running = run();
  // Virtual time moves only once the request has reached the server, so that the time-out applies
  // to a request under way.
  ASSERT_TRUE(testing::processEventsUntil([&] { return !requests.empty(); }));
  time->advance(std::chrono::seconds(14));
  // Runs the event loop for a short while with a condition that cannot hold, to give an early
  // result the chance to appear. At 14 s there must be none; at 14 + 2 = 16 s the time-out has
  // passed.
  testing::processEventsUntil([] { return false; }, 30);
  EXPECT_FALSE(result);
  time->advance(std::chrono::seconds(2));
  ASSERT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
  ASSERT_EQ(result->size(), 1u);
  EXPECT_EQ((*result)[0].id, "c");
}

TEST_F(InboxRepositoryTest, TokensAreCreatedTakenOverOrReplaced) {
  const std::string legacy(64, 'a');
  struct Case {
    const char* name;
    std::optional<std::string> secret;
    std::optional<std::string> plain;
    std::optional<std::string> expected;  // none: a new token
  };
  // A token is valid with exactly 64 lower-case hex digits. One in the secret store wins over one
  // in the plain store, and an invalid one is replaced.
  const std::vector<Case> cases = {
      {"none", std::nullopt, std::nullopt, std::nullopt},
      {"kept", std::string(64, 'b'), std::nullopt, std::string(64, 'b')},
      {"taken over", std::nullopt, legacy, legacy},
      {"secret wins", std::string(64, 'c'), legacy, std::string(64, 'c')},
      {"63 digits", std::string(63, 'b'), std::nullopt, std::nullopt},
      {"upper case", std::string(64, 'B'), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case starts with empty secrets and no plain token, so nothing carries over from the
    // case before.
    secrets = std::make_shared<MemorySecretStore>();
    if (c.secret) ASSERT_TRUE(secrets->write("device.installationToken", *c.secret));
    (void)store->remove("device.installationToken");
    if (c.plain) ASSERT_TRUE(store->setString("device.installationToken", *c.plain));
    auto repo = repository();
    // The authorization header is the last in the list. Asking twice shows that a new token is
    // kept and not made afresh for each call.
    const auto first = repo->authenticatedHeaders().back().value.toStdString();
    const auto second = repo->authenticatedHeaders().back().value.toStdString();
    EXPECT_EQ(first, second) << c.name;
    const std::string token = first.substr(std::string("Bearer ").size());
    EXPECT_THAT(token, ::testing::MatchesRegex("[0-9a-f]{64}")) << c.name;
    if (c.expected) {
      EXPECT_EQ(token, *c.expected) << c.name;
    }
    if (!c.expected && c.secret) {
      EXPECT_NE(token, *c.secret) << c.name;
    }
    EXPECT_EQ(secrets->read("device.installationToken"), token) << c.name;
    // Taking a token over moves it: once it is in the secrets, the plain copy must be gone.
    if (c.plain && !c.secret) {
      EXPECT_FALSE(store->containsKey("device.installationToken")) << c.name;
    }
  }
}

TEST_F(InboxRepositoryTest, ATokenThatCannotBeKeptFailsTheCallsWithoutSendingThem) {
  // With no way to keep a token, the server would see a new one at each start, so calls must stop
  // before sending.
  secrets->setFailWritesForTesting(true);
  auto repo = repository();
  EXPECT_THROW(repo->authenticatedHeaders(), InstallationTokenError);
  answers["/api/v2/devices/presence"] = reply(200, "[]");
  // The cache is empty and the scripted answer is an empty list too, so this result alone proves
  // little; the check that no request arrived settles it.
  EXPECT_TRUE(await(repo->sync(presence()))->empty());
  EXPECT_EQ(await(repo->submit("n", {})), false);
  EXPECT_TRUE(requests.empty());
}

TEST_F(InboxRepositoryTest, SeenMarksAreKeptLocallyAndReported) {
  std::vector<std::string> seen;
  // Exactly 100 marks, the most that are kept, so one more has to push out the oldest, s0.
  for (int i = 0; i < 100; ++i) seen.push_back("s" + std::to_string(i));
  ASSERT_TRUE(store->setStringList("inbox.protected.localSeen", seen));
  answers["/api/v2/devices/notices/n%2F1/seen"] = reply(204);
  answers["/api/v2/devices/notices/s5/seen"] = reply(204);
  auto repo = repository();
  // The slash in the id has to go out as %2F, or it would split the path into one more segment.
  awaitVoid(repo->markSeen("n/1"));
  const auto stored = *store->getStringList("inbox.protected.localSeen");
  EXPECT_EQ(stored.size(), 100u);
  EXPECT_EQ(stored.front(), "s1");
  EXPECT_EQ(stored.back(), "n/1");
  const auto reports = requestsTo("/api/v2/devices/notices/n%2F1/seen");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].body.toStdString(), R"({"deviceId":")" + *store->getString("device.id") + "\"}");

  // The server still thinks s5 unseen: it is marked seen here and told again.
  answers["/api/v2/devices/presence"] = reply(200, R"([{"id":"s5","seen":false},{"id":"x"}])");
  const auto notices = await(repo->sync(presence()));
  ASSERT_EQ(notices->size(), 2u);
  EXPECT_TRUE((*notices)[0].seen);
  EXPECT_FALSE((*notices)[1].seen);
  // sync() does not wait for this repeated report, so the test runs the loop until it arrives. s5
  // is still among the 100 marks, as only s0 was dropped.
  EXPECT_TRUE(testing::processEventsUntil([&] { return requestsTo("/api/v2/devices/notices/s5/seen").size() == 1; }));
}

TEST_F(InboxRepositoryTest, AnswersCountOnlyWithNoContent) {
  auto repo = repository();
  // Of the three statuses only 204 means that the answers were taken; 200 counts as a refusal.
  for (const auto& [status, accepted] : std::vector<std::pair<int, bool>>{{204, true}, {200, false}, {400, false}}) {
    answers["/api/v2/devices/notices/n1/answers"] = reply(status);
    EXPECT_EQ(await(repo->submit("n1", {{"q1", "yes"}, {"q2", "ب"}})), accepted) << status;
  }
  EXPECT_EQ(requestsTo("/api/v2/devices/notices/n1/answers").back().body.toStdString(),
            R"({"deviceId":")" + *store->getString("device.id") + R"(","answers":{"q1":"yes","q2":"ب"}})");
  answers["/api/v2/devices/notices/n2/answers"] = reply(204);
  EXPECT_EQ(await(repo->submit("n2", {})), true);
  EXPECT_THAT(requestsTo("/api/v2/devices/notices/n2/answers").back().body.toStdString(), HasSubstr(R"("answers":{})"));
}

TEST_F(InboxRepositoryTest, NoTokenReachesTheLog) {
  QStringList logged;
  // A message handler is a plain function pointer, so the lambda cannot capture the list and
  // reaches it through a static pointer.
  static QStringList* sink = nullptr;
  sink = &logged;
  const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    sink->append(message);
  });
  answers["/api/v2/devices/presence"] = reply(500);
  // Both calls fail, the presence with 500 and the submit with 404 for want of an entry, so the
  // failure paths are the ones whose log lines are looked at.
  auto repo = repository();
  await(repo->sync(presence()));
  await(repo->submit("n", {}));
  // The earlier handler is put back before the checks, so their own output does not end up in the
  // list.
  qInstallMessageHandler(previous);
  const QString token = QString::fromStdString(*secrets->read("device.installationToken"));
  for (const auto& line : logged) EXPECT_FALSE(line.contains(token)) << line.toStdString();
}

// Contact messages: the repository shares the inbox's identity and token.
class ContactRepositoryTest : public InboxRepositoryTest {
 protected:
  // Sends with fresh repositories over the same store and secrets, so the device id stays the same
  // between sends. The callback counts how often the contact repository asks for a sync.
  ContactResult send(const std::string& mobile) {
    auto inbox = repository();
    ContactRepository contact(client, inbox, [this]() -> QCoro::Task<void> {
      ++syncs;
      co_return;
    });
    return *await(contact.send("Hello", mobile, "Subject"), time.get());
  }
  int syncs = 0;
};

TEST_F(ContactRepositoryTest, StatusesMapToResultsAndAConflictSyncsOnce) {
  struct Case {
    std::vector<int> statuses;
    ContactResult result;
    int syncs;
  };
  // A 409 leads to one sync and one more try. For {409, 409} the second 409 is final: the result
  // is failed, with one sync and two requests.
  const std::vector<Case> cases = {
      {{204}, ContactResult::sent, 0},     {{400}, ContactResult::invalid, 0}, {{429}, ContactResult::busy, 0},
      {{500}, ContactResult::failed, 0},   {{409, 204}, ContactResult::sent, 1},
      {{409, 409}, ContactResult::failed, 1},
  };
  for (const auto& c : cases) {
    syncs = 0;
    requests.clear();
    std::size_t next = 0;
    respond = [&](const testing::HttpRequest&) {
      // Further requests repeat the last status instead of reading past the end of the list, so a
      // try too many shows up in the request count below.
      return reply(c.statuses[std::min(next++, c.statuses.size() - 1)]);
    };
    EXPECT_EQ(send(""), c.result);
    EXPECT_EQ(syncs, c.syncs);
    ASSERT_EQ(requests.size(), c.statuses.size());
    EXPECT_EQ(requests[0].path, "/api/v2/devices/contact");
    // An empty mobile number is left out of the body altogether.
    EXPECT_EQ(requests[0].body.toStdString(),
              R"({"subject":"Subject","body":"Hello","deviceId":")" + *store->getString("device.id") + "\"}");
    // The second try must carry the same body as the first.
    EXPECT_EQ(requests.back().body, requests.front().body);
  }
  requests.clear();
  // The loop's handler refers to variables of a finished pass, so it has to be replaced before the
  // next send.
  respond = [](const testing::HttpRequest&) { return reply(204); };
  EXPECT_EQ(send("+989123456789"), ContactResult::sent);
  EXPECT_THAT(requests[0].body.toStdString(), HasSubstr(R"("body":"Hello","mobile":"+989123456789","deviceId")"));
}

TEST_F(ContactRepositoryTest, ASendThatTimesOutFails) {
  respond = [](const testing::HttpRequest&) { return QByteArray(); };  // never answers
  auto inbox = repository();
  ContactRepository contact(client, inbox, []() -> QCoro::Task<void> { co_return; });
  std::optional<ContactResult> result;
  auto run = [&]() -> QCoro::Task<void> { result = co_await contact.send("Hello", "", "Subject"); };
  auto running = run();
  ASSERT_TRUE(testing::processEventsUntil([&] { return !requests.empty(); }));
  time->advance(std::chrono::seconds(24));
  // Same pattern as for the presence, with a longer limit: nothing at 24 s, a failure by 26 s.
  // There is no cache to fall back to, so the time-out itself is the result.
  testing::processEventsUntil([] { return false; }, 30);
  EXPECT_FALSE(result);
  time->advance(std::chrono::seconds(2));
  ASSERT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, ContactResult::failed);
}

}  // namespace
}  // namespace orvanta
