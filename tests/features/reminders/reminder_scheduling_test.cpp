/*
 * Checks when notifications are planned and what is then handed to the service, using a clock that
 * the tests move by hand. A change starts a wait of 400 ms, and a further change starts it again;
 * when it ends, a run reads the occasion feed, merges it with the personal alerts and calls
 * replaceReminders. `feed`, `gate` and `recorded` are shared between the tests and the fakes, so
 * tests steer a run and see its result through them. The last tests cover the service that does
 * nothing and the lookup of the device's time zone.
 */
#include <gtest/gtest.h>

#include "features/reminders/application/reminder_scheduling_controller.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/application/occasion_alerts.h"
#include "features/reminders/platform/completion.h"
#include "features/settings/application/settings_controller.h"
#include "reminder_scope.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using namespace std::chrono_literals;
using F = RecurrenceFrequency;

// Occasion alerts the test sets; each read counts as one planning run.
struct OccasionFeed {
  std::vector<ReminderNotificationRequest> requests;
  // Counted before the feed throws, so failed runs are included.
  int runs = 0;
  bool fail = false;
};

// A notification service whose reminder plan waits for the test while a
// gate is set.
class GatedService final : public NotificationService {
 public:
  // Takes the gate by reference to the optional, so a test can set and clear it after the service
  // has been handed over.
  GatedService(std::optional<Completion<bool>>& gate, std::vector<ReminderNotificationRequest>& recorded)
      : gate_(gate), recorded_(recorded) {}
  QCoro::Task<void> replaceReminders(std::vector<ReminderNotificationRequest> requests,
                                     NotificationChannelText) override {
    // While a run waits here `recorded` still holds the previous list, because it is written only
    // after the gate opens.
    if (gate_) co_await *gate_;
    recorded_ = std::move(requests);
  }
  QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest>, NotificationChannelText) override {
    co_return;
  }
  QCoro::Task<NotificationCapabilities> capabilities() override {
    co_return NotificationCapabilities{NotificationPermission::unsupported};
  }
  QCoro::Task<bool> requestPermission() override { co_return false; }
  QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }

 private:
  std::optional<Completion<bool>>& gate_;
  std::vector<ReminderNotificationRequest>& recorded_;
};

class ReminderSchedulingTest : public ::testing::Test {
 protected:
  ReminderSchedulingTest()
      : s({occasionAlertRequestsProvider.overrideWith([this](state::Ref) -> OccasionAlertRequests {
          return [this](const CalendarConverter&, std::string_view, const AppLocalizations&, Instant,
                        const OccasionTitle&) {
            ++feed.runs;
            if (feed.fail) throw std::runtime_error("the feed broke");
            return feed.requests;
          };
        })},
          std::make_shared<GatedService>(gate, recorded)) {}

  // Reading the notifier also creates the controller, which sets off the first wait.
  ReminderSchedulingController& scheduling() { return s.scope->read(reminderSchedulingProvider.notifier()); }
  RemindersController& events() { return s.scope->read(remindersControllerProvider.notifier()); }
  // Creates the controller and lets the work already due finish, without moving the clock.
  void start() {
    scheduling();
    s.time->runDue();
  }

  // These three must be declared before `s`: its constructor receives references to them, and
  // being declared last it is destroyed first.
  OccasionFeed feed;
  std::optional<Completion<bool>> gate;
  std::vector<ReminderNotificationRequest> recorded;
  ReminderScope s;
};

TEST_F(ReminderSchedulingTest, FirstRunFollowsCreationAndABurstGivesOneRunAfterTheLastChange) {
  start();
  EXPECT_EQ(s.scope->read(reminderSchedulingProvider).capabilities,
            NotificationCapabilities{NotificationPermission::unsupported});
  s.time->advance(399ms);
  EXPECT_EQ(feed.runs, 0);
  s.time->advance(1ms);
  EXPECT_EQ(feed.runs, 1);

  // The changes come at 0, 300 and 600 ms. As each one restarts the wait, the run is due at 1000
  // ms; the steps below add up to 999 without a run, and one more millisecond brings it.
  finish(events().upsert(event("a", rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(9, 0))));
  s.time->advance(300ms);
  s.scope->read(settingsControllerProvider.notifier()).setLanguage(AppLanguage::english);
  s.time->advance(300ms);
  s.deviceZone = "Europe/Berlin";
  finish(s.scope->read(deviceTimeZoneProvider.notifier()).refresh());
  s.time->advance(399ms);
  EXPECT_EQ(feed.runs, 1);
  s.time->advance(1ms);
  EXPECT_EQ(feed.runs, 2);
  // 07:30 in Berlin: today's 09:00 is still ahead.
  EXPECT_EQ(recorded.size(), 31u);
  EXPECT_EQ(recorded.front().zoneId, "Europe/Berlin");

  // The same zone again changes nothing and plans nothing.
  finish(s.scope->read(deviceTimeZoneProvider.notifier()).refresh());
  s.time->advance(1s);
  EXPECT_EQ(feed.runs, 2);
}

TEST_F(ReminderSchedulingTest, ARefreshDuringARunReturnsAtOnceAndLeavesOneMoreRun) {
  start();
  s.time->advance(400ms);
  ASSERT_EQ(feed.runs, 1);
  // The next run stops inside the service until the test lets it go on.
  gate.emplace();
  // Invalidating the feed counts as a change, so it leads to a run after the usual wait.
  s.scope->invalidate(occasionAlertRequestsProvider);
  s.time->advance(400ms);
  ASSERT_EQ(feed.runs, 2);
  // finish needs each refresh to complete although the run is still blocked, so refresh must not
  // wait for that run. The three requests are remembered as one.
  for (int i = 0; i < 3; ++i) finish(scheduling().refresh());
  EXPECT_EQ(feed.runs, 2);
  gate->complete(true);
  // Without a gate the follow-up run passes straight through the service.
  gate.reset();
  // The remembered run gets a full wait of its own after the blocked one ends, and the 10 seconds
  // at the end show that it is the last.
  s.time->advance(399ms);
  EXPECT_EQ(feed.runs, 2);
  s.time->advance(1ms);
  EXPECT_EQ(feed.runs, 3);
  s.time->advance(10s);
  EXPECT_EQ(feed.runs, 3);
}

TEST_F(ReminderSchedulingTest, PersonalAndOccasionAlertsAreCutToTheFortyEightEarliestAndRenumbered) {
  start();
  std::vector<Reminder> list;
  for (int i = 0; i < 4; ++i) {
    // 70 personal alerts in the next days: two daily events and two of five occurrences.
    auto r = event("p" + std::to_string(i), rule(F::daily, greg(2025, 3, 11)), LocalTimeOfDay(9, 0));
    if (i >= 2) r.rule.count = 5;
    list.push_back(r);
  }
  for (const auto& r : list) finish(events().upsert(r));
  // Adds 20 to the 70 personal alerts, so 90 compete for 48 places. They carry id 0, and the ids
  // checked below must therefore be given after merging.
  for (int i = 0; i < 20; ++i) {
    feed.requests.push_back({0, "Occasion", "Occasion reminder", utc(2025, 3, 11 + i, 4, 0), "Asia/Tehran",
                             "occasion:2025-03-" + std::to_string(11 + i)});
  }
  s.time->advance(400ms);
  const auto& handed = recorded;
  ASSERT_EQ(handed.size(), 48u);
  for (std::size_t i = 0; i < handed.size(); ++i) {
    EXPECT_EQ(handed[i].id, 100000 + static_cast<int>(i));
    // Equal instants are expected, since the four personal events all alert at 09:00.
    if (i > 0) EXPECT_LE(handed[i - 1].at, handed[i].at);
  }
  EXPECT_EQ(handed[0].payload, "occasion:2025-03-11");  // 04:00 UTC is before 09:00 Tehran
  EXPECT_EQ(handed[1].payload, "p0");
  EXPECT_EQ(handed[1].title, "Event p0");
}

TEST_F(ReminderSchedulingTest, NotificationBodies) {
  const CalendarDateFormatter english{AppLocalizations(AppLanguage::english)};
  const CalendarDateFormatter farsi{AppLocalizations(AppLanguage::persian)};
  // The rule is Gregorian but the occurrence carries a Persian date, and the body shows the
  // latter. The time in the body comes from the event, 09:30, not from the alert's instant.
  PlannedNotification alert{0, event("a", rule(F::once, greg(2025, 3, 21)), LocalTimeOfDay(9, 30)),
                            Occurrence{persian(1404, 1, 1), day(2025, 3, 21), false}, utc(2025, 3, 21), "UTC"};
  // Notes replace the date line once they are trimmed; empty notes bring the date line back.
  alert.reminder.notes = "  two words \n";
  EXPECT_EQ(ReminderSchedulingController::notificationBody(alert, english, english.localizations()), "two words");
  alert.reminder.notes = "";
  EXPECT_EQ(ReminderSchedulingController::notificationBody(alert, english, english.localizations()),
            english.dayMonthYear(persian(1404, 1, 1)) + " at 09:30");
  EXPECT_EQ(ReminderSchedulingController::notificationBody(alert, farsi, farsi.localizations()),
            farsi.dayMonthYear(persian(1404, 1, 1)) + "، ساعت ۰۹:۳۰");
  alert.reminder.time.reset();
  EXPECT_EQ(ReminderSchedulingController::notificationBody(alert, english, english.localizations()),
            english.dayMonthYear(persian(1404, 1, 1)));

  EXPECT_EQ(ReminderSchedulingController::channelText(AppLocalizations(AppLanguage::arabic)).name, "التذكيرات");
  using S = ReminderSchedulingController;
  EXPECT_EQ(S::occasionTitle(AppLanguage::persian, "fa", "ar", "en"), "fa");
  // With no Arabic title, the first title given is used and not the English one.
  EXPECT_EQ(S::occasionTitle(AppLanguage::arabic, "fa", std::nullopt, "en"), "fa");
  EXPECT_EQ(S::occasionTitle(AppLanguage::english, "fa", "ar", "en"), "en");
}

TEST_F(ReminderSchedulingTest, AFailedRunIsReportedAndTheLastPlanStays) {
  start();
  finish(events().upsert(event("a", rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(9, 0))));
  s.time->advance(400ms);
  ASSERT_EQ(recorded.size(), 30u);
  feed.fail = true;
  finish(events().upsert(event("b", rule(F::daily, greg(2025, 1, 1)), LocalTimeOfDay(10, 0))));
  s.time->advance(400ms);
  // The feed throws before the service is called, so the plan handed over earlier stays in place
  // although there are now two events.
  EXPECT_EQ(recorded.size(), 30u);
  EXPECT_EQ(s.reports, std::vector<std::string>{"reminders.schedule_failed: the feed broke"});
  EXPECT_EQ(s.scope->read(reminderSchedulingProvider).capabilities,
            NotificationCapabilities{NotificationPermission::unsupported});
  // The next change tries again.
  feed.fail = false;
  finish(events().remove("b"));
  s.time->advance(400ms);
  // One good run, the failed one and this one: a failure does not stop later changes from
  // planning.
  EXPECT_EQ(feed.runs, 3);
}

TEST(ReminderNoopNotificationService, KeepsPlansAndOffersNothingElse) {
  testing::qtApp();
  NoopNotificationService service;
  int taps = 0;
  QObject::connect(&service, &NotificationService::payloadTapped, [&](const QString&) { ++taps; });
  const ReminderNotificationRequest request{100000, "t", "b", utc(2025, 1, 1), "Asia/Tehran", "x"};
  finish(service.replaceReminders({request, request}, {"Reminders"}));
  finish(service.replaceReminders({request}, {"Reminders"}));
  finish(service.replacePrayers({}, {"Prayers"}));
  // The second call replaces the two requests of the first instead of adding to them.
  EXPECT_EQ(service.reminders().size(), 1u);
  EXPECT_TRUE(service.prayers().empty());
  std::optional<NotificationCapabilities> capabilities;
  std::optional<bool> granted;
  // The outer optional tells whether the value was read at all, the inner one whether there was a
  // payload.
  std::optional<std::optional<QString>> payload;
  auto read = [&]() -> QCoro::Task<void> {
    capabilities = co_await service.capabilities();
    granted = co_await service.requestPermission();
    payload = co_await service.launchPayload();
  };
  finish(read());
  EXPECT_EQ(capabilities->permission, NotificationPermission::unsupported);
  EXPECT_FALSE(*granted);
  EXPECT_FALSE(*payload);
  EXPECT_EQ(taps, 0);
}

class ReminderDeviceZoneTest : public ::testing::Test {
 protected:
  // Runs one lookup to its end and returns the zone that the provider holds afterwards.
  std::string refreshed() {
    finish(s.scope->read(deviceTimeZoneProvider.notifier()).refresh());
    return s.scope->read(deviceTimeZoneProvider);
  }
  ReminderScope s;
};

TEST_F(ReminderDeviceZoneTest, KnownIdsAreTakenTrimmedAndOthersFallBackSilently) {
  EXPECT_EQ(s.scope->read(deviceTimeZoneProvider), "Asia/Tehran");
  s.deviceZone = "  Europe/Paris\n";
  EXPECT_EQ(refreshed(), "Europe/Paris");
  s.deviceZone = "Mars/Olympus";
  // An unknown id leads to Tehran, not back to Paris, the last zone that was known.
  EXPECT_EQ(refreshed(), "Asia/Tehran");
  EXPECT_TRUE(s.reports.empty());
}

TEST_F(ReminderDeviceZoneTest, ALookupThatDoesNotAnswerInTwoSecondsGivesTehranAndIsReported) {
  // Starts from Paris, so that the later fall back to Tehran is visible as a change.
  s.deviceZone = "Europe/Paris";
  EXPECT_EQ(refreshed(), "Europe/Paris");
  Completion<std::string> never;
  s.lookup = [&]() -> QCoro::Task<std::string> { co_return co_await never; };
  bool done = false;
  // The captures belong to this lambda object and not to the coroutine, so `body` has to stay
  // alive while the task is suspended.
  auto body = [&]() -> QCoro::Task<void> {
    co_await s.scope->read(deviceTimeZoneProvider.notifier()).refresh();
    done = true;
  };
  // A QCoro task starts running when it is created, so the lookup is already waiting when the
  // clock moves.
  auto task = body();
  s.time->advance(1999ms);
  EXPECT_FALSE(done);
  s.time->advance(1ms);
  EXPECT_TRUE(done);
  EXPECT_EQ(s.scope->read(deviceTimeZoneProvider), "Asia/Tehran");
  EXPECT_EQ(s.reports, std::vector<std::string>{"device.timezone_failed: The device time zone lookup timed out."});
  // A late answer changes nothing.
  never.complete("Europe/Oslo");
  EXPECT_EQ(s.scope->read(deviceTimeZoneProvider), "Asia/Tehran");

  s.lookup = []() -> QCoro::Task<std::string> {
    throw std::runtime_error("no zone service");
    // Not reached, but co_return makes the lambda a coroutine. The exception is therefore kept in
    // the task and thrown where it is awaited, not by the call itself.
    co_return "";
  };
  EXPECT_EQ(refreshed(), "Asia/Tehran");
  // The report of the earlier timeout is still in the list, so the newest entry is the one to
  // compare.
  EXPECT_EQ(s.reports.back(), "device.timezone_failed: no zone service");
}

}  // namespace
}  // namespace orvanta
