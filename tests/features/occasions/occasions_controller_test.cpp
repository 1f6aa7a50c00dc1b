/*
 * Runs the occasions controller in a provider container against a local HTTP server, with virtual
 * time and a store in a temporary folder. A test may first set the server's reply or its own
 * overrides, then calls start(), then refreshes and turns the event loop until the coroutine ends.
 * The request counter shows whether a refresh really reached the server, and the provider state
 * shows what came of it. Further tests follow the feed into the calendar converter and the
 * displayed occasions, and check how followed occasions are stored.
 */
#include "features/occasions/application/occasions_controller.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <memory>
#include <vector>

#include "core/qt_app.h"
#include "core/storage/key_value_store.h"
#include "core/time/virtual_time.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/calendar/application/displayed_occasions_provider.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/settings/application/settings_controller.h"
#include "support/event_loop.h"
#include "support/http/local_http_server.h"

namespace orvanta {
namespace {

using testing::HttpRequest;
using testing::LocalHttpServer;

// Builds a raw HTTP response. Each extra header must bring its own line end, because the blank
// line that ends the headers follows directly. The content length is taken from the body, so it is
// right for an empty 304 too.
QByteArray answer(int status, const QByteArray& body, const QByteArray& headers = {}) {
  return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n" + headers + "\r\n" + body;
}

// The offset of 2 is what makes the converter change after the first fetch. Occasion 2 is a
// Scorpio entry from the server, on 24 Farvardin, which is 13 April in 2025.
const QByteArray kFeed = R"({"hijriDayOffset": 2, "occasions": [
  {"id": 1, "calendar": "gregorian", "month": 1, "day": 1, "title": {"fa": "الف", "en": "A"}},
  {"id": 2, "calendar": "persian", "month": 1, "day": 24, "title": {"fa": "ب", "en": "Moon enters Scorpio at 10:00"}}]})";

// The order of the members matters. The application is created in a member initialiser because the
// constructor body runs only after the server member already exists. The counter and the reply
// function stand before the server whose handler uses them, and the container comes last, so it is
// destroyed before the things its overrides refer to.
class OccasionsControllerTest : public ::testing::Test {
 protected:
  OccasionsControllerTest() {
    testing::qtApp();
    time_->setNow(Instant(std::chrono::sys_days(IsoDates::of(2025, 4, 1))));
  }

  // Called by each test rather than by the constructor, so that overrides can be passed in. The
  // extra ones are placed ahead of the defaults and so win over them.
  void start(std::vector<state::Override> extra = {}) {
    // The first override of a provider wins: the test's own come first.
    std::vector<state::Override> overrides = std::move(extra);
    // One virtual time serves as both clock and timer service, so advancing it moves both
    // together. The bundled feed points at a path that is not created in the temporary folder, so
    // by default there is no feed before the first fetch.
    std::vector<state::Override> defaults{
        sharedPreferencesProvider.overrideWithValue(store_),
        clockProvider.overrideWithValue(time_),
        timerServiceProvider.overrideWithValue(time_),
        net::backendAddressProvider.overrideWithValue(
            net::BackendAddress::parse(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()))),
        bundledOccasionsProvider.overrideWithValue(BundledOccasions(dir_.filePath("none"))),
        occasionFailureReporterProvider.overrideWithValue(
            [this](const std::string& event, const std::string&) { reported_.push_back(event); }),
    };
    for (auto& o : defaults) overrides.push_back(std::move(o));
    scope_ = std::make_unique<state::ProviderContainer>(std::move(overrides));
  }

  OccasionsController& controller() { return scope_->read(occasionsProvider.notifier()); }
  // Waits for one refresh by turning the event loop. A failed wait ends this helper but not the
  // test that called it.
  void refreshAndWait(bool force = false) {
    bool done = false;
    // The coroutine gets what it needs as parameters, not captures. The lambda object is gone at
    // the end of this statement, while its coroutine may still be suspended; captures would be
    // lost with it.
    [](OccasionsController& c, bool f, bool& d) -> QCoro::Task<void> {
      co_await c.refresh(f);
      d = true;
    }(controller(), force, done);
    ASSERT_TRUE(testing::processEventsUntil([&] { return done; }, 10000));
  }

  // The application exists before the server below starts listening.
  bool app_ = (testing::qtApp(), true);
  QTemporaryDir dir_;
  std::shared_ptr<KeyValueStore> store_ = KeyValueStore::load(dir_.filePath("store.json"));
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  int requests_ = 0;
  // Asked anew for each request, so a test can change the reply between two refreshes of the same
  // container.
  std::function<QByteArray()> respond_ = [] { return answer(200, kFeed, "ETag: \"e\"\r\n"); };
  LocalHttpServer server_{[this](const HttpRequest&) {
    ++requests_;
    return respond_();
  }};
  std::vector<std::string> reported_;
  std::unique_ptr<state::ProviderContainer> scope_;
};

TEST_F(OccasionsControllerTest, OverlappingRefreshesShareOneRequest) {
  start();
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::idle);
  EXPECT_FALSE(scope_->read(occasionsProvider).feed);
  int finished = 0;
  auto waitOne = [](OccasionsController& c, bool force, int& n) -> QCoro::Task<void> {
    co_await c.refresh(force);
    ++n;
  };
  // The coroutine runs at once up to its first wait, so the second call meets a refresh already
  // under way. That one is forced and still joins it instead of sending a second request.
  waitOne(controller(), false, finished);
  waitOne(controller(), true, finished);
  // Read before the event loop has turned: the loading state is set during the call itself.
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::loading);
  ASSERT_TRUE(testing::processEventsUntil([&] { return finished == 2; }));
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::updated);
  ASSERT_TRUE(scope_->read(occasionsProvider).feed);
}

// A refresh that let go of the shared flight once too often freed it while
// the run still held it; the run's last releases then wrote into whatever the
// allocator handed out next in that size (the same block, on the same
// thread). The waiters take such blocks the moment their refresh returns,
// before the run has let go, and they must read back as written.
TEST_F(OccasionsControllerTest, ARefreshLeavesNoFreedStateToTheRunThatStillHoldsIt) {
  start();
  using Block = std::array<unsigned char, 48>;  // the flight's shared state's size
  // Keeps the blocks alive to the end of the test, so their memory is not handed out again and a
  // late write into one stays visible.
  std::vector<std::unique_ptr<Block>> taken;
  int finished = 0;
  auto waitOne = [](OccasionsController& c, bool force, std::vector<std::unique_ptr<Block>>& blocks,
                    int& n) -> QCoro::Task<void> {
    co_await c.refresh(force);
    // Block{} is all zeros, so a changed byte shows up in the final comparison.
    for (int i = 0; i < 4; ++i) blocks.push_back(std::make_unique<Block>(Block{}));
    ++n;
  };
  // The test adds 3 rounds x 2 waiters x 4 blocks = 24 entries. Reserving more than that keeps the
  // vector from allocating a new buffer in the middle of the sequence being tested.
  taken.reserve(64);
  for (int round = 0; round < 3; ++round) {
    const int before = finished;
    waitOne(controller(), true, taken, finished);
    waitOne(controller(), false, taken, finished);
    ASSERT_TRUE(testing::processEventsUntil([&] { return finished == before + 2; }));
    refreshAndWait();  // a run that needs no request ends before its waiter waits
  }
  EXPECT_EQ(finished, 6);
  for (const auto& block : taken) EXPECT_EQ(*block, Block{});
}

TEST_F(OccasionsControllerTest, ARecentFetchIsNotRepeatedUnlessForcedOrFailed) {
  start();
  refreshAndWait();
  // Thirty seconds is still recent: the next refresh ends as updated with the counter unchanged.
  time_->advance(std::chrono::seconds(30));
  refreshAndWait();
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::updated);
  refreshAndWait(true);
  EXPECT_EQ(requests_, 2);

  // After a failure the next refresh asks again.
  respond_ = [] { return answer(500, "no"); };
  // This is the third request. The failure changes the status but does not discard the feed
  // fetched before.
  refreshAndWait(true);
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::failed);
  ASSERT_TRUE(scope_->read(occasionsProvider).feed);  // the feed stays
  respond_ = [] { return answer(304, {}, "ETag: \"e\"\r\n"); };
  // Not forced, and no time has passed since the last good fetch; the failure alone makes it ask.
  // The 304 has no body and still counts as an update, and it brings the counter to 4.
  refreshAndWait();
  EXPECT_EQ(requests_, 4);
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::updated);
}

TEST_F(OccasionsControllerTest, AFetchTimeInTheFutureIsStale) {
  start();
  refreshAndWait();
  // The clock was set back by an hour: the stored fetch lies ahead.
  time_->setNow(time_->now() - std::chrono::hours(1));
  // The age of the stored fetch is now minus one hour. A test for "younger than the limit" alone
  // would take that as fresh and send nothing until the clock had caught up.
  refreshAndWait();
  EXPECT_EQ(requests_, 2);
}

TEST_F(OccasionsControllerTest, AFirstStartWithoutNetworkOrBackendShowsTheDeliveredFeed) {
  // Both overrides replace a default: the delivered feed comes from the source tree, and the empty
  // address means there is no backend. The local server still listens, which is how the counter
  // can prove that nothing was sent.
  start({bundledOccasionsProvider.overrideWithValue(
             BundledOccasions(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/occasions"))),
         net::backendAddressProvider.overrideWithValue(net::BackendAddress())});
  const OccasionsState initial = scope_->read(occasionsProvider);
  EXPECT_EQ(initial.status, OccasionSyncStatus::idle);
  ASSERT_TRUE(initial.feed);
  EXPECT_GT(initial.feed->occasions.size(), 40u);
  refreshAndWait();
  EXPECT_EQ(requests_, 0);
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::updated);
  EXPECT_TRUE(store_->getString(PreferenceOccasionCache::kKey));
}

// With neither a stored nor a delivered feed there is nothing to fall back on, unlike a failure
// after a good fetch.
TEST_F(OccasionsControllerTest, AFailedFirstRefreshLeavesNoFeed) {
  respond_ = [] { return answer(500, "no"); };
  start();
  refreshAndWait();
  EXPECT_EQ(scope_->read(occasionsProvider).status, OccasionSyncStatus::failed);
  EXPECT_FALSE(scope_->read(occasionsProvider).feed);
}

TEST_F(OccasionsControllerTest, AnUnchangedRefreshRebuildsNoConverter) {
  start();
  int converters = 0;
  auto subscription = scope_->listen(calendarConverterProvider, [&](const CalendarConverter&) { ++converters; });
  // Taken after listening starts, so the counts below hold whether or not the listener is called
  // with the current value first.
  const int before = converters;
  refreshAndWait();
  // The feed brought a day offset of 2: one new converter.
  EXPECT_EQ(scope_->read(effectiveHijriDayOffsetProvider), 2);
  EXPECT_EQ(converters, before + 1);
  respond_ = [] { return answer(304, {}, "ETag: \"e\"\r\n"); };
  refreshAndWait(true);
  // A full reply with a new tag but the same content. The offset stays 2, so listeners must not
  // see another converter, even though the feed was received again.
  respond_ = [] { return answer(200, kFeed, "ETag: \"f\"\r\n"); };
  refreshAndWait(true);
  EXPECT_EQ(requests_, 3);
  EXPECT_EQ(converters, before + 1);
}

TEST_F(OccasionsControllerTest, DisplayedOccasionsReplaceTheServersScorpioCopies) {
  start();
  refreshAndWait();
  const IsoDay from = IsoDates::of(2025, 4, 1);
  const IsoDay to = IsoDates::of(2025, 4, 30);
  auto shown = scope_->read(displayedOccasionsProvider)(from, to);
  ASSERT_FALSE(shown.empty());
  // Occasion 1 falls on 1 January and is still expected for a range in April, so the feed's own
  // occasions are not filtered by day here.
  EXPECT_EQ(shown[0]->id, 1);
  for (const auto& o : shown) EXPECT_NE(o->id, 2);
  EXPECT_GT(shown.size(), 20u);  // the computed ones of 1403 and 1404
  // Turning the setting off removes the computed entries and must not bring back the server's
  // copy, which leaves occasion 1 alone.
  scope_->read(settingsControllerProvider.notifier()).setShowMoonInScorpio(false);
  shown = scope_->read(displayedOccasionsProvider)(from, to);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->id, 1);
}

TEST_F(OccasionsControllerTest, FollowedOccasionsAreStoredAndAFailedWriteIsReported) {
  start();
  auto& prefs = scope_->read(occasionPreferencesProvider.notifier());
  EXPECT_TRUE(prefs.follow(12, true));
  EXPECT_TRUE(prefs.remind(205, OccasionAlert{3, 1200}));
  // Each entry is the id, whether it is followed, and the two values of the alert, with -1 for
  // both when there is none. Occasion 205 has an alert without being followed.
  EXPECT_EQ(store_->getStringList(OccasionPreferences::kKey),
            (std::vector<std::string>{"12:1:-1:-1", "205:0:3:1200"}));
  // An occasion that is neither followed nor has an alert is dropped, so both the stored list and
  // the state end up empty.
  EXPECT_TRUE(prefs.follow(12, false));
  EXPECT_TRUE(prefs.remind(205, std::nullopt));
  EXPECT_EQ(store_->getStringList(OccasionPreferences::kKey), std::vector<std::string>{});
  EXPECT_TRUE(scope_->read(occasionPreferencesProvider).empty());

  // The hook makes the store's write fail. The call then returns false and reports one event.
  store_->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_FALSE(prefs.follow(7, true));
  EXPECT_EQ(reported_, std::vector<std::string>{"occasions.followed_save_failed"});
  // The state keeps the change.
  ASSERT_TRUE(scope_->read(occasionPreferencesProvider).find(7));
  store_->setBeforeReplaceHookForTesting({});
  // Invalidation (a restore) rebuilds from the store.
  ASSERT_TRUE(store_->setStringList(OccasionPreferences::kKey, {"9:1:-1:-1"}));
  scope_->invalidate(occasionPreferencesProvider);
  EXPECT_TRUE(scope_->read(occasionPreferencesProvider).find(9));
  EXPECT_FALSE(scope_->read(occasionPreferencesProvider).find(7));
}

}  // namespace
}  // namespace orvanta
