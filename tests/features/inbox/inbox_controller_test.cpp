/*
 * Drives the inbox controller, its prompt and its dialog model through a real provider container,
 * with the store, secrets, clock, timers and HTTP client replaced. Each test scripts the client's
 * answers, starts a coroutine through capture(), and then advances virtual time so that the
 * answers arrive. The state read back from inboxProvider shows what the user would see before and
 * after an answer. Calls that joined another one, and a prompt that has been closed, resume from
 * the Qt event loop, so those tests also run the pending events.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/app/version/app_version.h"
#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/qt_app.h"
#include "core/state/state.h"
#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/inbox/application/inbox_controller.h"
#include "features/inbox/presentation/inbox_list_model.h"
#include "features/inbox/presentation/inbox_prompt.h"
#include "features/inbox/presentation/notice_dialog_model.h"
#include "features/weather/application/weather_location_controller.h"
#include "features/weather/fake_http_client.h"
#include "features/weather/task_runner.h"

namespace orvanta {
namespace {

using namespace std::chrono_literals;
using weather::testing::capture;
using weather::testing::HttpStep;
using weather::testing::Outcome;

const weather::WeatherLocation kIstanbul{"Istanbul", 41.01, 28.97, "Europe/Istanbul", std::nullopt, "TR"};

// Three notices as the last presence answer left them: a survey, a message
// and one already seen.
constexpr const char* kCache =
    R"([{"id":"s","kind":"survey","title":"S","questions":[{"id":"q","kind":"text"}]},)"
    R"({"id":"m","title":"M"},{"id":"old","title":"O","seen":true}])";

// The controller over a real scope: a temporary store, memory secrets and a
// scripted client on virtual time.
class InboxControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
    // Written before anything reads inboxProvider, because the provider's first list comes from
    // this key.
    ASSERT_TRUE(store->setString("inbox.protected.cache", kCache));
    // One VirtualTime stands behind the clock, the timers and the scripted client, so a single
    // advance() moves all of them together.
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        secretStoreProvider.overrideWithValue(std::shared_ptr<SecretStore>(secrets)),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        net::httpClientProvider.overrideWithValue(client),
        net::backendAddressProvider.overrideWithValue(net::BackendAddress::parse("https://backend.example")),
        appVersionProvider.overrideWith(
            [](state::Ref) -> QCoro::Task<AppVersion> { co_return AppVersion{93, QStringLiteral("1.4.0")}; }),
    });
  }
  // The container goes first, while the store, the time and the client it was given are still held
  // by the fixture.
  void TearDown() override { scope.reset(); }

  InboxController& controller() { return scope->read(inboxProvider.notifier()); }
  // Looks the notice up in the current state and gives null for an unknown id. Use the pointer at
  // once and look it up again after a change, since the list may have been replaced.
  const InboxNotice* notice(const std::string& id) {
    for (const auto& n : scope->read(inboxProvider)) {
      if (n.id == id) return &n;
    }
    return nullptr;
  }
  // Matches the end of the path, so "/seen" counts the reports of all notices and
  // "/notices/m/seen" those of one. Each comparison adds 0 or 1.
  std::size_t requestsTo(const std::string& ending) const {
    std::size_t found = 0;
    for (const auto& r : client->requests) found += r.url.path().endsWith(QString::fromStdString(ending));
    return found;
  }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(Instant{std::chrono::seconds(1'800'000'000)});
  std::shared_ptr<weather::testing::FakeHttpClient> client = std::make_shared<weather::testing::FakeHttpClient>(time);
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(InboxControllerTest, StartsFromTheCacheAndSyncsOnceForOverlappingCallers) {
  ASSERT_EQ(scope->read(inboxProvider).size(), 3u);
  // Reading the provider gives the cached list without sending anything.
  EXPECT_TRUE(client->requests.empty());

  scope->read(weather::weatherLocationProvider.notifier()).select(kIstanbul);
  // The 2 s delay keeps the first sync under way while the second one starts; without it there
  // would be no overlap to test.
  client->script = {HttpStep::answer(200, R"([{"id":"fresh","title":"F"}])", 2s)};
  Outcome<void> first;
  Outcome<void> second;
  auto one = capture(controller().sync(), &first);
  auto two = capture(controller().sync(), &second);
  EXPECT_FALSE(first.done);
  EXPECT_FALSE(second.done);
  time->advance(3s);
  // Later callers resume from the event loop.
  testing::runPendingEvents();
  EXPECT_TRUE(first.done);
  EXPECT_TRUE(second.done);
  // Two callers, one request: the second waited for the sync already running.
  ASSERT_EQ(client->requests.size(), 1u);
  // The current place is the application's own.
  EXPECT_TRUE(client->requests[0].body.contains(R"("city":"Istanbul")")) << client->requests[0].body.toStdString();
  ASSERT_EQ(scope->read(inboxProvider).size(), 1u);
  EXPECT_EQ(scope->read(inboxProvider)[0].id, "fresh");

  // A failed report leaves the cached list (the fresh answer) as the state.
  client->script = {HttpStep::answer(500)};
  Outcome<void> third;
  auto three = capture(controller().sync(), &third);
  time->advance(1s);
  EXPECT_TRUE(third.done);
  // Two in total. Callers share a request only while it is running, so this later sync sent its
  // own.
  EXPECT_EQ(client->requests.size(), 2u);
  ASSERT_EQ(scope->read(inboxProvider).size(), 1u);
}

TEST_F(InboxControllerTest, SeenMarksShowAtOnceAndOnlyAcceptedAnswersMarkTheSurvey) {
  // A slow answer leaves time to look at the state between the call and the end of the report.
  client->script = {HttpStep::answer(204, {}, 5s)};
  Outcome<void> marking;
  auto mark = capture(controller().markSeen("m"), &marking);
  EXPECT_TRUE(notice("m")->seen);  // before the report has gone out
  EXPECT_FALSE(marking.done);
  time->advance(6s);
  EXPECT_TRUE(marking.done);
  EXPECT_EQ(requestsTo("/notices/m/seen"), 1u);

  // 200 is a success status but not the 204 that accepts answers, so the survey must stay open for
  // another try.
  client->script = {HttpStep::answer(200)};
  Outcome<bool> refused;
  auto refuse = capture(controller().submit("s", {{"q", "no"}}), &refused);
  time->advance(1s);
  ASSERT_TRUE(refused.done);
  EXPECT_EQ(refused.value, false);
  EXPECT_FALSE(notice("s")->answered);
  EXPECT_FALSE(notice("s")->seen);

  client->script = {HttpStep::answer(204)};
  Outcome<bool> accepted;
  auto accept = capture(controller().submit("s", {{"q", "yes"}}), &accepted);
  time->advance(1s);
  ASSERT_TRUE(accepted.done);
  EXPECT_EQ(accepted.value, true);
  EXPECT_TRUE(notice("s")->answered);
  // An accepted survey counts as seen too, without a separate markSeen().
  EXPECT_TRUE(notice("s")->seen);
}

TEST_F(InboxControllerTest, ThePromptShowsTheActiveUnseenNoticesAndWaitsForTheWindow) {
  // No window listens: nothing to wait for.
  Outcome<void> unseen;
  // Completes at once although two notices are unseen. Waiting here would hang the caller, as
  // nobody could close the prompt.
  auto noWindow = capture(showInboxPrompt(*scope), &unseen);
  EXPECT_TRUE(unseen.done);

  const auto prompt = scope->read(inboxPromptProvider);
  QVariantList shown;
  QObject::connect(prompt.get(), &InboxPrompt::showRequested, [&](const QVariantList& notices) { shown = notices; });
  prompt->setWindowListening(true);
  Outcome<void> showing;
  auto show = capture(showInboxPrompt(*scope), &showing);
  // The cache holds three notices, but the one already seen is left out; the other two keep their
  // order.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0].toMap().value("id"), "s");
  EXPECT_EQ(shown[1].toMap().value("id"), "m");
  EXPECT_FALSE(showing.done);
  // Closing the prompt is what ends the wait. The waiting coroutine is resumed through the event
  // loop, hence the pending events below.
  prompt->finished();
  testing::runPendingEvents();
  EXPECT_TRUE(showing.done);

  // Once every notice is seen there is nothing to prompt for.
  shown.clear();
  client->script = {HttpStep::answer(204), HttpStep::answer(204)};
  // Neither report has to finish first: the seen marks change the state at once, so the prompt
  // below already finds nothing to show.
  auto seenS = capture(controller().markSeen("s"), &unseen);
  auto seenM = capture(controller().markSeen("m"), &unseen);
  Outcome<void> quiet;
  auto none = capture(showInboxPrompt(*scope), &quiet);
  EXPECT_TRUE(quiet.done);
  EXPECT_TRUE(shown.isEmpty());
  // Lets both reports end while the outcomes they write to still exist.
  time->advance(1s);
}

TEST_F(InboxControllerTest, TheDialogMarksEachNoticeSeenAsItIsShownAndForgetsAnswersWhenPaging) {
  NoticeDialogModel dialog;
  dialog.bind(*scope);
  QVariantList notices;
  for (const auto& n : scope->read(inboxProvider)) {
    if (!n.seen) notices.append(noticeToVariant(n));
  }
  ASSERT_EQ(notices.size(), 2);
  // One answer more than the two reports expected. A wrong third report would be answered like the
  // others and then show up in the count below.
  client->script = {HttpStep::answer(204), HttpStep::answer(204), HttpStep::answer(204)};
  dialog.setNotices(notices);
  // Showing a notice is what marks it, so at this point the second one is still unseen.
  dialog.showFirst();
  EXPECT_TRUE(notice("s")->seen);
  EXPECT_FALSE(notice("m")->seen);

  dialog.setAnswer("q", "typed");
  EXPECT_EQ(dialog.answers().value("q"), "typed");
  dialog.next();
  EXPECT_EQ(dialog.index(), 1);
  EXPECT_TRUE(notice("m")->seen);
  // Answers are kept by question id alone, so one left over from the previous notice could be sent
  // with the wrong survey.
  EXPECT_TRUE(dialog.answers().isEmpty());
  dialog.next();  // already the last one
  EXPECT_EQ(dialog.index(), 1);

  dialog.setAnswer("q", "again");
  // Going back clears the answers as well, so what was typed for the survey earlier does not
  // return.
  dialog.previous();
  EXPECT_EQ(dialog.index(), 0);
  EXPECT_TRUE(dialog.answers().isEmpty());
  time->advance(1s);
  // Moving back reported nothing more.
  EXPECT_EQ(requestsTo("/seen"), 2u);

  // A survey submitted with nothing typed sends an empty answer map.
  std::optional<bool> result;
  QObject::connect(&dialog, &NoticeDialogModel::submitted, [&](bool accepted) { result = accepted; });
  client->script = {HttpStep::answer(204)};
  // The dialog is back at index 0, the survey, with its answers cleared by paging.
  dialog.submit();
  time->advance(1s);
  ASSERT_TRUE(result);
  EXPECT_TRUE(*result);
  // The empty map is still sent as an object; the member is neither left out nor null.
  EXPECT_TRUE(client->requests.back().body.contains(R"("answers":{})"));
  EXPECT_TRUE(notice("s")->answered);
}

}  // namespace
}  // namespace orvanta
