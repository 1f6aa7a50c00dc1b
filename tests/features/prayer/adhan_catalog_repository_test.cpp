// The catalogue's fetch budget, cache and controller, with a scripted HTTP
// client on virtual time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>

#include "adhan_fakes.h"
#include "core/net/http_client_provider.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/prayer/application/adhan_catalog_controller.h"
#include "features/prayer/data/timer_pause.h"
#include "qt_app.h"
#include "support/console_lines.h"

namespace orvanta {
namespace {

using namespace std::chrono;

// Each request takes the next step: after `after` of virtual time it answers
// or fails.
class ScriptedClient : public net::HttpClient {
 public:
  // The defaults describe a plain success, so `{.body = x}` answers 200 at once. Without a gate in
  // `hold` the step doesn't wait for the test.
  struct Step {
    milliseconds after{0};
    int status = 200;
    QByteArray body{};
    bool reset = false;  // a connection error instead of an answer
    std::shared_ptr<testing::Gate> hold{};
  };
  explicit ScriptedClient(std::shared_ptr<VirtualTime> time) : time_(std::move(time)) {}

  // The request is recorded before anything can fail, so `requests` also counts tries that end in
  // an error. A request beyond the script fails as a lost connection instead of hanging.
  QCoro::Task<net::HttpResponse> send(net::HttpRequest request) override {
    requests.push_back(request);
    if (steps.empty()) throw net::HttpError(net::HttpErrorKind::connection, "no more steps", request.url);
    // The step is copied and removed before the first suspension. A second request that comes
    // while this one waits takes the next step, and no reference into the deque lives across a
    // `co_await`.
    Step step = steps.front();
    steps.pop_front();
    // The gate comes before the delay, so a step with both starts counting `after` at the release.
    if (step.hold) co_await step.hold->wait();
    // With no delay the timer is skipped, and the answer comes without the test moving the clock.
    if (step.after > milliseconds::zero()) {
      detail::TimerPause taking(time_, step.after);
      co_await std::move(taking);
    }
    // A reset is thrown only after the wait, so a failed try uses up virtual time. The retry test
    // depends on this to spend part of the budget.
    if (step.reset) throw net::HttpError(net::HttpErrorKind::connection, "reset", request.url);
    net::HttpResponse response;
    response.status = step.status;
    response.body = step.body;
    co_return response;
  }
  void close() override {}

  std::deque<Step> steps;
  std::vector<net::HttpRequest> requests;

 private:
  std::shared_ptr<VirtualTime> time_;
};

// The id differs from the three built-in ones, so a merged list that holds it has 3 + 1 = 4
// reciters.
const QByteArray kServerList = R"([{"id": "zed", "name": "Zed", "audioUrl": "https://h/z.mp3"}])";


class AdhanCatalogFetch : public ::testing::Test {
 protected:
  AdhanCatalogFetch() { testing::qtApp(); }

  // Acts as a start of the app: a new container replaces the earlier one, while the store, the
  // clock and the client carry over. A test can therefore call it again to see what the stored
  // list gives.
  void startScope(net::BackendAddress backend = net::BackendAddress::parse("https://backend.test")) {
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(std::shared_ptr<net::HttpClient>(client)),
        net::backendAddressProvider.overrideWithValue(backend),
    });
    (void)state();  // a screen opens: the controller builds and asks for its first refresh
  }
  AdhanCatalogController& controller() { return scope->read(adhanCatalogProvider.notifier()); }
  AdhanCatalogState state() { return scope->read(adhanCatalogProvider); }
  // Runs the first refresh (started right after the build) to its end.
  void settle() {
    // 200 steps of 100 ms make 20 s, more than the 15 s budget, so a first try, the pause and a
    // retry all come to their end.
    for (int i = 0; i < 200; ++i) time->advance(100ms);
  }

  // The order of these members matters: the store needs the folder's path and the client needs the
  // clock. The container is last, so it is destroyed before the objects it was given.
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(sys_days{2025y / 3 / 10});
  std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>(time);
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(AdhanCatalogFetch, AGoodAnswerIsStoredAndMergedBehindTheBuiltInReciters) {
  client->steps = {{.body = kServerList}};
  startScope();
  const auto first = state();  // before the first refresh
  EXPECT_EQ(first.muezzins.size(), 3u);
  EXPECT_FALSE(first.loading);
  EXPECT_FALSE(first.failed);
  settle();
  ASSERT_EQ(client->requests.size(), 1u);
  EXPECT_EQ(client->requests[0].url.toString(), "https://backend.test/api/v1/adhan-audios");
  EXPECT_EQ(client->requests[0].header("accept"), "application/json");
  EXPECT_EQ(state().muezzins.size(), 4u);
  EXPECT_FALSE(state().failed);
  // The text is compared as received, so a list written out again with other spacing would fail
  // here.
  EXPECT_EQ(store->getString(AdhanCatalogRepository::kStoreKey), kServerList.toStdString());

  // The next start shows the stored list at once.
  startScope();
  // The script is used up and no time has passed, so the fourth reciter comes from the store and
  // not from a request.
  EXPECT_EQ(state().muezzins.size(), 4u);
}

TEST_F(AdhanCatalogFetch, ABadAnswerKeepsTheListAndTheCache) {
  ASSERT_TRUE(store->setString(AdhanCatalogRepository::kStoreKey, kServerList.toStdString()));
  // In turn: an id that is a number, an id with a backslash, an object where a list belongs, and
  // bytes that are not UTF-8. The stored list supplies the fourth reciter throughout.
  const char* bad[] = {R"([{"id": 5}])", R"([{"id": "..\\x"}])", R"({"not": "a list"})", "\xff\xfe"};
  for (const char* body : bad) {
    client->steps = {{.body = QByteArray(body)}};
    startScope();
    settle();
    EXPECT_TRUE(state().failed) << body;
    EXPECT_EQ(state().muezzins.size(), 4u) << body;
    EXPECT_EQ(store->getString(AdhanCatalogRepository::kStoreKey), kServerList.toStdString()) << body;
  }
  client->steps = {{.status = 500}};
  startScope();
  settle();
  EXPECT_TRUE(state().failed);

  ASSERT_TRUE(store->setString(AdhanCatalogRepository::kStoreKey, "not json"));
  client->steps = {};
  startScope();
  // Read before any time passes, so this shows what the build made of the stored text and not the
  // result of a refresh.
  EXPECT_EQ(state().muezzins.size(), 3u) << "an unreadable cache gives the built-in reciters";
}

TEST_F(AdhanCatalogFetch, OneRetryOfALostConnectionWithinTheBudget) {
  client->steps = {{.after = 2000ms, .reset = true}, {.body = kServerList}};
  startScope();
  settle();
  ASSERT_EQ(client->requests.size(), 2u);
  EXPECT_EQ(client->requests[0].deadline, 15000ms);
  // 15000 ms less the 2000 ms of the first try leaves 13000 ms; the expected 12600 ms puts the
  // pause at 400 ms.
  EXPECT_EQ(client->requests[1].deadline, 12600ms) << "the budget less the first try and the pause";
  EXPECT_FALSE(state().failed);

  client->requests.clear();
  // After 14700 ms only 300 ms of the budget remain, less than the 400 ms pause, so the good
  // second step is never asked for.
  client->steps = {{.after = 14700ms, .reset = true}, {.body = kServerList}};
  startScope();
  settle();
  EXPECT_EQ(client->requests.size(), 1u) << "no time left for a retry";
  EXPECT_TRUE(state().failed);
}

TEST_F(AdhanCatalogFetch, NoBackendAddressNoRequest) {
  // The console is captured before the container starts, so that no line of the first refresh is
  // missed.
  testing::ConsoleLines console;
  startScope(net::BackendAddress());
  settle();
  EXPECT_TRUE(client->requests.empty());
  EXPECT_TRUE(state().failed);
  EXPECT_EQ(state().muezzins.size(), 3u);
  // The console says what happened in a sentence after the event's name.
  const QStringList lines = console.startingWith(QStringLiteral("adhan.catalog_unreachable"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("adhan.catalog_unreachable: no backend address")))
      << lines[0].toStdString();
}

TEST_F(AdhanCatalogFetch, AnUnreachableServerIsLoggedAsASentence) {
  testing::ConsoleLines console;
  // Two resets, because the first one is retried. The single expected line shows that the refresh
  // is logged once and not each try.
  client->steps = {{.reset = true}, {.reset = true}};
  startScope();
  settle();
  EXPECT_TRUE(state().failed);
  const QStringList lines = console.startingWith(QStringLiteral("adhan.catalog_unreachable"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(
      QStringLiteral("adhan.catalog_unreachable: the list of reciters could not be fetched (")))
      << lines[0].toStdString();
}

TEST_F(AdhanCatalogFetch, ARefreshAskedForWhileOneRunsChangesNothing) {
  auto hold = std::make_shared<testing::Gate>();
  client->steps = {{.body = kServerList, .hold = hold}};
  startScope();
  // Starts the queued refresh without moving the clock; its request then stops at the gate, which
  // keeps `loading` true.
  time->runDue();
  ASSERT_TRUE(state().loading);
  auto again = testing::start(controller().refresh());
  // The second call ends at once instead of joining the running one, whose request is still held.
  EXPECT_TRUE(again->done);
  EXPECT_EQ(client->requests.size(), 1u);
  // The clock is not moved after the release, so the held answer must pass through to the state
  // without a timer.
  hold->release();
  EXPECT_FALSE(state().loading);
  EXPECT_EQ(state().muezzins.size(), 4u);
}

}  // namespace
}  // namespace orvanta
