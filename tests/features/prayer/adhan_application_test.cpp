// The prayer notification controller and the audio modes, on virtual time
// with a fake platform, store and notification service.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "adhan_fakes.h"
#include "core/prayer/zoned_times.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/prayer/application/adhan_downloads_controller.h"
#include "features/prayer/application/audio_mode_controller.h"
#include "features/prayer/application/prayer_notification_controller.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/adhan_catalog.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "qt_app.h"

namespace orvanta {
namespace {

using namespace std::chrono;
using PT = PrayerTime;
using testing::FakeAdhanPlatform;
using testing::FakeDownloadStore;
using testing::Gate;
using testing::RecordingNotificationService;

constexpr const char* kZone = "Asia/Tehran";
// The weekday matters: the tests below count which of the planned days are Mondays.
const IsoDay kMonday = IsoDates::of(2025, 3, 10);

// The fakes and the store belong to the fixture, not to the container, so they outlive a second
// startScope() and keep what they recorded. The container is declared last and is therefore
// destroyed first.
class AdhanApplication : public ::testing::Test {
 protected:
  AdhanApplication() { testing::qtApp(); }

  // Called by the test once the store and the fakes are prepared. The accessors below read through
  // the container, so they need this call first.
  void startScope() {
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        adhanPlatformProvider.overrideWithValue(std::shared_ptr<AdhanPlatform>(platform)),
        adhanDownloadStoreProvider.overrideWithValue(std::shared_ptr<AdhanDownloadStore>(downloads)),
        notificationServiceProvider.overrideWithValue(
            std::shared_ptr<NotificationService>(service)),
    });
  }

  PrayerNotificationController& notifications() { return scope->read(prayerNotificationProvider.notifier()); }
  AudioModeController& audio() { return scope->read(audioModeProvider.notifier()); }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  // 15:30 in Tehran: today's fajr and dhuhr are past, maghrib is ahead.
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(sys_days{kMonday} + 12h);
  std::shared_ptr<FakeAdhanPlatform> platform = std::make_shared<FakeAdhanPlatform>();
  std::shared_ptr<FakeDownloadStore> downloads = std::make_shared<FakeDownloadStore>();
  std::shared_ptr<RecordingNotificationService> service = std::make_shared<RecordingNotificationService>();
  std::unique_ptr<state::ProviderContainer> scope;
};

// Calls the planning function directly, without a container or timers, so a result depends on the
// arguments alone. The native list names the times the host announces itself. The place is renamed
// so that the text of a request can be compared.
std::vector<ReminderNotificationRequest> planWith(const PrayerSettings& settings,
                                                           const std::vector<PT>& native, Instant now) {
  const CalendarConverter converter(HijriMonthTable::iranOfficial());
  const auto tehran = weather::WeatherLocation::defaultPlace().withName("Tehran");
  return PrayerNotificationController::plan(converter, native, CalendarDateFormatter(AppLanguage::english),
                                            {tehran.name, tehran.timeZone}, tehran.latitude, tehran.longitude, now,
                                            settings);
}

TEST(PrayerNotificationPlan, AtMostSixteenRequestsOverTheDaysTheTimesAllow) {
  const Instant now = sys_days{kMonday} + 12h;
  PrayerSettings settings;  // fajr, dhuhr and maghrib: 16 / 3 = 5 days after today
  // At 15:30 only maghrib is left of today, and 5 more days with 3 times each make 15, together
  // 16. The ids run on without a gap, and the last request is the maghrib of the fifth day, 15
  // March.
  const auto three = planWith(settings, {}, now);
  ASSERT_EQ(three.size(), 16u);
  EXPECT_EQ(three.front().id, 200000);
  EXPECT_EQ(three.back().id, 200015);
  EXPECT_EQ(three.front().payload, "prayer:maghrib:2025-03-10");
  EXPECT_EQ(three.front().zoneId, kZone);
  EXPECT_TRUE(three.front().body.starts_with("Tehran · 18:")) << three.front().body;
  EXPECT_EQ(three.back().payload, "prayer:maghrib:2025-03-15");

  settings.enabledTimes = {PT::fajr};  // 16 days clamped to 7: today (past) and 7 more
  // Today's fajr is past, so the 7 requests are those of 11 to 17 March.
  const auto one = planWith(settings, {}, now);
  ASSERT_EQ(one.size(), 7u);
  EXPECT_EQ(one.back().payload, "prayer:fajr:2025-03-17");

  // Eight times allow 16 / 8 = 2 days after today, which already gives 16 requests. Today's
  // maghrib alone would make 17, so here the limit itself has to cut the list.
  settings.enabledTimes = {PT::fajr, PT::sunrise, PT::dhuhr, PT::asr, PT::sunset, PT::maghrib, PT::isha, PT::midnight};
  EXPECT_EQ(planWith(settings, {}, now).size(), 16u);

  settings.notifications = false;
  EXPECT_TRUE(planWith(settings, {}, now).empty());
}

TEST(PrayerNotificationPlan, TimesTheHostAnnouncesGetNoRequestOnTheirWeekdays) {
  const Instant now = sys_days{kMonday} + 12h;
  PrayerSettings settings;
  settings.enabledTimes = {PT::maghrib};
  // No request is expected, and the loop names the payload of each one that appears.
  for (const auto& r : planWith(settings, {PT::maghrib}, now)) ADD_FAILURE() << r.payload;
  // Not on Mondays: the host stays silent then, so a notification stands in.
  settings = settings.withAlert(PT::maghrib, PrayerAlert{}.withWeekdays({2, 3, 4, 5, 6, 7}));
  // The host covers weekdays 2 to 7, which leaves Monday. One time a day reaches 7 days ahead,
  // from 10 to 17 March, and both ends are Mondays; today's maghrib is still to come.
  const auto requests = planWith(settings, {PT::maghrib}, now);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].payload, "prayer:maghrib:2025-03-10");
  EXPECT_EQ(requests[1].payload, "prayer:maghrib:2025-03-17");
}

TEST_F(AdhanApplication, ABurstOfChangesPlansOnce400MillisecondsAfterTheLast) {
  // The alert names a downloaded reciter, so the file must be known to the fake store before the
  // plan is made.
  downloads->files["nur-x"] = "/data/adhan/nur-x.mp3";
  ASSERT_TRUE(store->setString("prayer.alerts", R"({"maghrib": {"adhan": true, "muezzin": "nur-x"}})"));
  startScope();
  // Listening creates the controller, which then has a first plan waiting. Keeping the
  // subscription holds it in use for the whole test.
  auto keep = scope->listen(prayerNotificationProvider, [](const int&) {});
  time->advance(300ms);
  auto& settings = scope->read(prayerSettingsProvider.notifier());
  // The changes fall at 300, 600 and 900 ms. Each comes less than 400 ms after the one before and
  // starts the wait again, so the plan is due at 1300 ms; the check just before it is at 1299 ms.
  testing::start(settings.setShowCard(false));
  time->advance(300ms);
  testing::start(settings.setVoiceVolume(0.5));
  time->advance(300ms);
  testing::start(settings.setShowCard(true));
  time->advance(399ms);
  EXPECT_TRUE(service->replaced.empty());
  time->advance(1ms);
  ASSERT_EQ(service->replaced.size(), 1u);
  ASSERT_EQ(platform->schedules.size(), 1u);
  EXPECT_EQ(scope->read(prayerNotificationProvider), 0) << "the host announces every enabled time itself";
  const auto& events = platform->schedules[0].events;
  ASSERT_FALSE(events.empty());
  // Maghrib is the next enabled time after 15:30, so the first event is the one with the alert
  // stored above.
  EXPECT_EQ(events.front().kind, "adhan");
  EXPECT_EQ(events.front().sounds.back(), "file:/data/adhan/nur-x.mp3");
  EXPECT_EQ(platform->schedules[0].clock, std::nullopt);
}

// A download folder that cannot be made (permissions, a file in its way)
// must not silence the prayers: the built-in reciter sounds instead, and the
// failure is told once while it lasts.
TEST_F(AdhanApplication, AnUnusableDownloadFolderGivesTheBuiltInReciterAndIsToldOnce) {
  // The message handler must be a plain function pointer, so its lambda cannot capture anything; a
  // static list is the way for it to reach the lines. Clearing it keeps a repeated run in the same
  // process from counting old lines.
  static QStringList lines;
  lines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { lines.append(message); });
  const auto told = [] { return lines.filter(QString::fromUtf8(PrayerNotificationController::kSoundUnavailableEvent)).size(); };
  ASSERT_TRUE(store->setString("prayer.alerts", R"({"maghrib": {"adhan": true, "muezzin": "nur-x"},)"
                                                R"( "isha": {"adhan": true, "muezzin": "nur-x"}})"));
  // The file itself is there. What fails is asking for its path, which is a different case from a
  // reciter that was not downloaded.
  downloads->files["nur-x"] = "/data/adhan/nur-x.mp3";
  downloads->failPaths = true;
  startScope();
  const std::string builtIn = "raw:" + AdhanCatalog::builtIn().front().rawResource();
  // Runs one refresh to its end and returns the last sound of each adhan event in the newest
  // schedule, without repeats. The fakes answer at once here, so no event loop is needed. The
  // checks inside are EXPECT because ASSERT cannot be used in a function that returns a value.
  const auto plan = [&] {
    auto run = testing::start(notifications().refresh());
    EXPECT_TRUE(run->done);
    EXPECT_EQ(run->value, true);
    EXPECT_FALSE(platform->schedules.empty());
    std::set<std::string> last;
    for (const auto& e : platform->schedules.back().events) {
      if (e.kind == "adhan") last.insert(e.sounds.back());
    }
    return last;
  };
  // The run still succeeds and still writes a schedule; just the sound differs. The second run
  // fails in the same way and must not add another line.
  EXPECT_EQ(plan(), std::set<std::string>{builtIn});
  EXPECT_EQ(plan(), std::set<std::string>{builtIn});
  EXPECT_EQ(told(), 1);

  downloads->failPaths = false;
  // The good run brings the file back and also ends the failure, so that the next one counts as
  // new. The built-in sound that remains belongs to times other than the two set above.
  EXPECT_EQ(plan(), (std::set<std::string>{builtIn, "file:/data/adhan/nur-x.mp3"}));
  downloads->failPaths = true;
  plan();
  // Until this call Qt's messages go into the list instead of the normal output, for later tests
  // as well, so the former handler has to be put back.
  qInstallMessageHandler(previous);
  EXPECT_EQ(told(), 2) << "a new failure after the folder worked again is told again";
}

TEST_F(AdhanApplication, ANewerRunSupersedesTheOneStillWaiting) {
  startScope();
  auto older = std::make_shared<Gate>();
  auto newer = std::make_shared<Gate>();
  // Each call to the notification service takes the next gate, so the first run waits at the older
  // one and the second at the newer one.
  service->holds = {older, newer};
  auto first = testing::start(notifications().refresh());
  auto second = testing::start(notifications().refresh());
  ASSERT_TRUE(older->waiting() && newer->waiting());
  // By now the second run has begun. When the first one continues, it finds itself replaced,
  // returns false and stops before the schedule is handed to the platform, so its outdated plan
  // cannot overwrite the newer one.
  older->release();
  ASSERT_TRUE(first->done);
  EXPECT_EQ(first->value, false);
  EXPECT_TRUE(platform->schedules.empty()) << "the older run writes nothing";
  newer->release();
  ASSERT_TRUE(second->done);
  EXPECT_EQ(second->value, true);
  EXPECT_EQ(platform->schedules.size(), 1u);
}

TEST_F(AdhanApplication, WithoutNativePlaybackOnlyNotificationsAreReplaced) {
  // Without native playback the host announces nothing, so the notifications cover the default
  // times in full, which gives the 16 requests of the plan test. The run still counts as a
  // success.
  platform->native = false;
  startScope();
  auto run = testing::start(notifications().refresh());
  ASSERT_TRUE(run->done);
  EXPECT_EQ(run->value, true);
  ASSERT_EQ(service->replaced.size(), 1u);
  EXPECT_EQ(service->replaced[0].size(), 16u);
  EXPECT_TRUE(platform->schedules.empty());

  platform->native = true;
  platform->failSchedule = true;
  // Replaces the container, so the next run starts with a new controller that reads the changed
  // platform.
  startScope();
  auto failed = testing::start(notifications().refresh());
  ASSERT_TRUE(failed->done);
  EXPECT_EQ(failed->value, false) << "a failing host ends the run";
}

TEST_F(AdhanApplication, TurningATimeOffStopsWhatSoundsForIt) {
  startScope();
  auto off = testing::start(scope->read(prayerSettingsProvider.notifier()).setTimeEnabled(PT::isha, false));
  ASSERT_TRUE(off->done);
  EXPECT_EQ(platform->stopped, std::vector<std::string>{"isha"});

  // A save that fails still stops the sound first, then fails.
  store->setBeforeReplaceHookForTesting([] { return false; });
  auto failed = testing::start(scope->read(prayerSettingsProvider.notifier()).setTimeEnabled(PT::fajr, false));
  ASSERT_TRUE(failed->done);
  EXPECT_TRUE(failed->error) << "the failed save is passed on";
  EXPECT_EQ(platform->stopped, (std::vector<std::string>{"isha", "fajr"}));
}

TEST(AudioModeState, StoredEndsDecideTheModeAfterAStart) {
  const Instant now = sys_days{kMonday};
  const std::int64_t nowMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // If both ends lie ahead, the meeting wins. An end that equals now has already passed, and 0
  // means that no end was stored.
  struct Case {
    std::int64_t meeting, night;
    AudioMode mode;
  } cases[] = {
      {nowMs + 1000, nowMs + 2000, AudioMode::meeting},
      {nowMs - 1000, nowMs + 2000, AudioMode::night},
      {0, 0, AudioMode::normal},
      {nowMs - 1, nowMs, AudioMode::normal},
  };
  for (const auto& c : cases) {
    const auto state = AudioModeState::fromStoredEnds(c.meeting, c.night, now);
    EXPECT_EQ(state.mode, c.mode) << c.meeting - nowMs << " " << c.night - nowMs;
    // An end is present exactly when a mode is active, so normal never carries a leftover time.
    EXPECT_EQ(state.until.has_value(), c.mode != AudioMode::normal);
  }
}

TEST_F(AdhanApplication, TheHostLearnsTheStoredModeRightAfterTheFirstRead) {
  const std::int64_t end = duration_cast<milliseconds>((time->now() + 1h).time_since_epoch()).count();
  store->setInt(AudioModeController::kNightUntilKey, end);
  startScope();
  EXPECT_EQ(scope->read(audioModeProvider).mode, AudioMode::night);
  // The read itself does not call the host. The message waits for a timer that is due at once,
  // which runDue() runs.
  EXPECT_TRUE(platform->modes.empty());
  time->runDue();
  ASSERT_EQ(platform->modes.size(), 1u);
  EXPECT_EQ(platform->modes[0].mode, "night");
  EXPECT_EQ(platform->modes[0].until, end);
  time->advance(1h);
  EXPECT_EQ(scope->read(audioModeProvider).mode, AudioMode::normal) << "the end passed";
  // An old end does no harm, because a time that is not ahead of now reads as normal at the next
  // start.
  EXPECT_EQ(store->getInt(AudioModeController::kNightUntilKey), end) << "the keys keep their old values";
}

TEST_F(AdhanApplication, AudioModeSetsLandInTheOrderTheyWereMadeWhateverTheAnswers) {
  startScope();
  (void)scope->read(audioModeProvider);
  // Lets the first message to the host go out, so that after the clear entries 0 and 1 are the two
  // calls made below.
  time->runDue();
  platform->modes.clear();
  platform->holdModes = true;
  const Instant nightEnd = time->now() + 2h;
  const Instant meetingEnd = time->now() + 1h;
  auto night = testing::start(audio().set(AudioMode::night, nightEnd));
  auto meeting = testing::start(audio().set(AudioMode::meeting, meetingEnd));
  ASSERT_EQ(platform->modes.size(), 2u);
  // The answers arrive in reverse: the meeting's first, then that of the older night call. The
  // later call must still decide the state and both stored keys, so the night key ends up as 0.
  platform->modes[1].gate->release();
  platform->modes[0].gate->release();
  ASSERT_TRUE(night->done && meeting->done);
  EXPECT_EQ(scope->read(audioModeProvider), (AudioModeState{AudioMode::meeting, meetingEnd}));
  EXPECT_EQ(store->getInt(AudioModeController::kMeetingUntilKey),
            duration_cast<milliseconds>(meetingEnd.time_since_epoch()).count());
  EXPECT_EQ(store->getInt(AudioModeController::kNightUntilKey), 0);

  platform->holdModes = false;
  // A mode without an end is sent to the host as 0 as well. Since a stored 0 reads as no mode,
  // such a mode is not restored by a new start.
  auto endless = testing::start(audio().set(AudioMode::night));
  ASSERT_TRUE(endless->done);
  EXPECT_EQ(platform->modes.back().until, 0);
  EXPECT_EQ(scope->read(audioModeProvider), (AudioModeState{AudioMode::night, std::nullopt}));
  EXPECT_EQ(store->getInt(AudioModeController::kNightUntilKey), 0) << "no end is stored as 0";

  platform->failMode = true;
  // The host's refusal reaches the caller as an error, and the state must still be the endless
  // night set before it.
  auto refused = testing::start(audio().set(AudioMode::meeting, meetingEnd));
  ASSERT_TRUE(refused->done);
  EXPECT_TRUE(refused->error);
  EXPECT_EQ(scope->read(audioModeProvider).mode, AudioMode::night) << "a refused mode changes nothing";
}

}  // namespace
}  // namespace orvanta
