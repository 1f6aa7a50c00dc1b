/*
 * Drives the backup screen's model through saving and restoring, with a real store in a temporary
 * directory and fakes for the file dialogs and notifications. A restore runs in stages: restore()
 * picks and checks the file, confirmRequested asks the user, confirmRestore() answers, and then
 * the store is replaced and the providers that hold stored state are refreshed. The tests turn the
 * event loop between these stages and use running() to tell when an operation is over. Results are
 * read from the store, from the providers in the shared container and from the collected messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/qt_app.h"
#include "core/state/state.h"
#include "core/l10n/app_localizations.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/backup/platform/backup_files.h"
#include "features/backup/presentation/backup_screen_model.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/occasions/application/occasion_preferences.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/reminders/application/occasion_alerts.h"
#include "features/reminders/application/reminders_controller.h"
#include "features/reminders/platform/notification_service_provider.h"
#include "features/weather/application/weather_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/work_shift/application/work_shift_controller.h"
#include "probe_client.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

// Answers what the test says, after a turn of the event loop.
class FakeBackupFiles final : public BackupFiles {
 public:
  QCoro::Task<BackupSaveResult> save(std::string content, QString, QString, StoredValues) override {
    saved.push_back(std::move(content));
    // Copies: a member named in co_return may be moved from.
    BackupSaveResult result = saveResult;
    co_return result;
  }
  QCoro::Task<BackupPick> open() override {
    BackupPick copy = pick;
    co_return copy;
  }

  // Every text handed to save, oldest first, so a test can parse what would have reached the file.
  std::vector<std::string> saved;
  BackupSaveResult saveResult{QStringLiteral("/tmp/b.json"), BackupFileStatus::ok};
  BackupPick pick{BackupFileStatus::cancelled, std::nullopt};
};

// Counts the plans the reminder and prayer planning hand over.
class CountingNotifications final : public NotificationService {
 public:
  QCoro::Task<void> replaceReminders(std::vector<ReminderNotificationRequest>, NotificationChannelText) override {
    ++reminderPlans;
    co_return;
  }
  QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest>, NotificationChannelText) override {
    ++prayerPlans;
    co_return;
  }
  QCoro::Task<NotificationCapabilities> capabilities() override {
    // Notifications count as unsupported here, yet the plans are still handed over, and that is
    // all the counters need.
    co_return NotificationCapabilities{NotificationPermission::unsupported};
  }
  QCoro::Task<bool> requestPermission() override { co_return false; }
  QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }

  int reminderPlans = 0;
  int prayerPlans = 0;
};

// Builds a fresh store, container and model for each test. Derived fixtures change the providers
// through extraOverrides.
class BackupScreenModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
    // Fixes the language so that the expected messages are the English ones; it is also the one
    // preference a plain save has to write.
    ASSERT_TRUE(store->setString("settings.language", "en"));
    std::vector<state::Override> overrides{
        sharedPreferencesProvider.overrideWithValue(store),
        backupFilesProvider.overrideWithValue(std::shared_ptr<BackupFiles>(files)),
        notificationServiceProvider.overrideWithValue(std::shared_ptr<NotificationService>(notifications)),
        // The occasions delivered with the program, without any backend.
        bundledOccasionsProvider.overrideWithValue(
            BundledOccasions(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/occasions"))),
        net::backendAddressProvider.overrideWithValue(net::BackendAddress()),
        occasionFailureReporterProvider.overrideWithValue([](const std::string&, const std::string&) {}),
    };
    // SetUp runs on the complete object, so this virtual call reaches a derived fixture, which it
    // would not do from the base constructor.
    for (auto& o : extraOverrides()) overrides.push_back(std::move(o));
    scope = std::make_unique<state::ProviderContainer>(std::move(overrides));
    // The container has to exist with all its overrides before the model is bound, since the model
    // reaches the store, the files and the other providers through it.
    model.bind(*scope);
    QObject::connect(&model, &BackupScreenModel::message, [this](const QString& text) { messages << text; });
  }
  virtual std::vector<state::Override> extraOverrides() { return {}; }
  // The model names its current operation in running() and empties it at the end. The result is
  // false if that does not happen while events are processed, so callers assert it.
  bool idle() { return testing::processEventsUntil([&] { return model.running().isEmpty(); }); }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::shared_ptr<FakeBackupFiles> files = std::make_shared<FakeBackupFiles>();
  std::shared_ptr<CountingNotifications> notifications = std::make_shared<CountingNotifications>();
  std::unique_ptr<state::ProviderContainer> scope;
  // Declared after scope, so it is destroyed first, while the container it was bound to still
  // exists.
  BackupScreenModel model;
  QStringList messages;
};

TEST_F(BackupScreenModelTest, SaveTellsEachOutcome) {
  struct Case {
    BackupSaveResult result;
    QStringList messages;
  };
  // Only an ok with a path reports success. An ok without a path says nothing, just like a cancel,
  // while denied and failed each have a text of their own.
  const std::vector<Case> cases = {
      {{QStringLiteral("/tmp/b.json"), BackupFileStatus::ok}, {"Backup saved: /tmp/b.json"}},
      {{std::nullopt, BackupFileStatus::ok}, {}},
      {{std::nullopt, BackupFileStatus::cancelled}, {}},
      {{std::nullopt, BackupFileStatus::denied}, {"File access was not allowed."}},
      {{std::nullopt, BackupFileStatus::failed}, {"This could not be completed."}},
  };
  for (const auto& c : cases) {
    messages.clear();
    files->saveResult = c.result;
    // Created before save() so that it also catches the first change, which can happen before the
    // call returns.
    QSignalSpy running(&model, &BackupScreenModel::runningChanged);
    model.save();
    ASSERT_TRUE(idle());
    EXPECT_EQ(running.count(), 2);  // set, then cleared
    EXPECT_EQ(messages, c.messages);
  }
  // Each of the five rounds passed its content to the fake whatever status came back, so the last
  // entry is a complete backup text.
  ASSERT_FALSE(files->saved.empty());
  const auto file = UserBackup::tryParse(files->saved.back());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->preferences.size(), 1u);  // settings.language
}

TEST_F(BackupScreenModelTest, ARestoreAsksFirstAndReplacesTheAllowedKeys) {
  // Allowed in a backup but missing from the file below, so the restore has to remove it.
  ASSERT_TRUE(store->setString("prayer.extra", "gone after the restore"));
  // Outside the allow list, so the restore must neither remove nor change it.
  ASSERT_TRUE(store->setString("device.id", "I-1"));
  // The rota and the reminders are themselves JSON kept as string values, hence the escaped quotes
  // inside the raw strings. The file's language differs from the stored one so that the change
  // shows.
  files->pick = {BackupFileStatus::ok,
                 R"({"format":1,"app":"orvanta","preferences":{"settings.language":{"t":"string","v":"ar"},)"
                 R"("work_shift.settings.v1":{"t":"string","v":"{\"presetId\":\"d2r1\",\"startDateIso\":\"2024-01-10\"}"},)"
                 R"("reminders.v1":{"t":"string","v":"[{\"id\":\"r1\",\"title\":\"Class\",\"rule\":)"
                 R"({\"frequency\":\"once\",\"start\":{\"calendar\":\"gregorian\",\"year\":2025,)"
                 R"(\"month\":3,\"day\":3}},\"createdAt\":\"2025-01-01T00:00:00.000Z\",)"
                 R"(\"updatedAt\":\"2025-01-01T00:00:00.000Z\"}]"}}})"};
  // These reads also make both controllers load and hold the old state. Without them the first
  // read after the restore would find the new values even if nothing had been refreshed.
  ASSERT_TRUE(scope->read(remindersControllerProvider).items().empty());
  ASSERT_EQ(scope->read(workShiftControllerProvider)->presetId(), "none");
  QSignalSpy asked(&model, &BackupScreenModel::confirmRequested);

  // Cancelling the confirmation changes nothing.
  model.restore();
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked.count() == 1; }));
  // The operation stays open while the question waits for its answer.
  EXPECT_EQ(model.running(), "restore");
  model.confirmRestore(false);
  // Checked without turning the event loop: a refusal ends the operation before confirmRestore
  // returns.
  EXPECT_TRUE(model.running().isEmpty());
  EXPECT_EQ(store->getString("settings.language"), "en");
  EXPECT_TRUE(messages.isEmpty());

  model.restore();
  // The spy keeps counting across both attempts, so the second question is number two.
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked.count() == 2; }));
  model.confirmRestore(true);
  ASSERT_TRUE(idle());
  EXPECT_EQ(store->getString("settings.language"), "ar");
  EXPECT_FALSE(store->containsKey("prayer.extra"));
  EXPECT_EQ(store->getString("device.id"), "I-1");
  // The settings were read again: the message is in the restored language.
  EXPECT_EQ(scope->read(settingsControllerProvider).language(), AppLanguage::arabic);
  // So were the personal events.
  ASSERT_EQ(scope->read(remindersControllerProvider).items().size(), 1u);
  EXPECT_EQ(scope->read(remindersControllerProvider).items()[0].title, "Class");
  // And the rota.
  EXPECT_EQ(scope->read(workShiftControllerProvider)->presetId(), "d2r1");
  EXPECT_EQ(scope->read(workShiftControllerProvider)->startDateIso(), "2024-01-10");
  EXPECT_EQ(messages, QStringList{"تمت استعادة البيانات"});
}

TEST_F(BackupScreenModelTest, BadPicksAndFailedWritesChangeNothingAndFreeTheButtons) {
  struct Case {
    BackupPick pick;
    QString message;
  };
  // A missing text, an empty one and an unknown format all get the same message. The empty text is
  // what the file reader gives for a file that is too long or not valid UTF-8.
  const std::vector<Case> cases = {
      {{BackupFileStatus::cancelled, std::nullopt}, {}},
      {{BackupFileStatus::denied, std::nullopt}, "File access was not allowed."},
      {{BackupFileStatus::failed, std::nullopt}, "This could not be completed."},
      {{BackupFileStatus::ok, std::nullopt}, "This file is not a Orvanta backup."},
      {{BackupFileStatus::ok, std::string()}, "This file is not a Orvanta backup."},
      {{BackupFileStatus::ok, R"({"format":2,"app":"orvanta"})"}, "This file is not a Orvanta backup."},
  };
  QSignalSpy asked(&model, &BackupScreenModel::confirmRequested);
  for (const auto& c : cases) {
    messages.clear();
    files->pick = c.pick;
    model.restore();
    ASSERT_TRUE(idle());
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
  // None of the refused picks got as far as the question, which also means the next one is number
  // one.
  EXPECT_EQ(asked.count(), 0);

  // A valid, confirmed file whose write fails: nothing restored, no owner
  // invalidated, and the failure is told.
  messages.clear();
  // The smallest valid file. It holds no preferences, so applying it would remove the language,
  // and finding "en" afterwards shows that the removal did not happen either.
  files->pick = {BackupFileStatus::ok, R"({"format":1,"app":"orvanta"})"};
  // Makes the store's next write fail just before its file is replaced. Set only now, because the
  // setup's own write has to succeed.
  store->setBeforeReplaceHookForTesting([] { return false; });
  model.restore();
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked.count() == 1; }));
  model.confirmRestore(true);
  ASSERT_TRUE(idle());
  EXPECT_EQ(store->getString("settings.language"), "en");
  EXPECT_EQ(messages, QStringList{"This could not be completed."});
}

// The followed occasions re-read the store after a restore: a follow made
// afterwards is added to the restored ones instead of writing the list held
// before the restore back over them.
TEST_F(BackupScreenModelTest, ARestoredFollowListIsTheOneTheNextFollowAddsTo) {
  ASSERT_TRUE(store->setStringList(OccasionPreferences::kKey, {"101:1:-1:-1"}));
  // The read makes the provider hold the old list, which is the state that could wrongly be
  // written back later.
  ASSERT_TRUE(scope->read(occasionPreferencesProvider).find(101));  // held in memory
  // The file drops occasion 101 and brings 102, so a list built from the old state is easy to tell
  // from the restored one.
  files->pick = {BackupFileStatus::ok,
                 R"({"format":1,"app":"orvanta","preferences":{"calendar.followedOccasions":)"
                 R"({"t":"strings","v":["102:1:1:480"]}}})"};
  QSignalSpy asked(&model, &BackupScreenModel::confirmRequested);
  model.restore();
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked.count() == 1; }));
  model.confirmRestore(true);
  ASSERT_TRUE(idle());

  auto& preferences = scope->read(occasionPreferencesProvider.notifier());
  ASSERT_TRUE(preferences.follow(103, true));
  ASSERT_TRUE(preferences.remind(103, OccasionAlert{0, 9 * 60}));
  // An entry is the id, the follow flag and the alert's two numbers: following 103 and reminding
  // with {0, 9 * 60} gives "103:1:0:540". Occasion 102 keeps its restored text and 101 does not
  // return.
  EXPECT_EQ(store->getStringList(OccasionPreferences::kKey),
            (std::vector<std::string>{"102:1:1:480", "103:1:0:540"}));

  // The occasion alerts are planned for both, and not for the one dropped.
  const auto requests = scope->read(occasionAlertRequestsProvider)(
      scope->read(calendarConverterProvider), "Asia/Tehran", AppLocalizations(AppLanguage::english),
      scope->read(clockProvider)->now(),
      [](const std::string&, const std::optional<std::string>&, const std::optional<std::string>& english) {
        // Picks the English text of each occasion, so the titles can be compared below whatever
        // the other languages say.
        return english.value_or("");
      });
  // A set, because one occasion may yield several requests and neither their number nor their
  // order matters here.
  std::set<std::string> titles;
  for (const auto& r : requests) titles.insert(r.title);
  EXPECT_EQ(titles, (std::set<std::string>{"Islamic Republic Day", "Nature Day"}));
}

// Here the weather cannot even be built.
class BackupWithoutWeatherTest : public BackupScreenModelTest {
 protected:
  // Replaces the provider's factory and not its value, so the exception comes up at the moment
  // something asks for the weather during the refresh.
  std::vector<state::Override> extraOverrides() override {
    return {weather::weatherRepositoryProvider.overrideWith(
        [](state::Ref) -> std::shared_ptr<weather::WeatherRepository> { throw std::runtime_error("no weather"); })};
  }
};

// A refresh that fails after a restore does not keep the others from running.
TEST_F(BackupWithoutWeatherTest, EachOwnerRefreshesAfterARestoreWhateverTheOthersDo) {
  files->pick = {BackupFileStatus::ok,
                 R"({"format":1,"app":"orvanta","preferences":{"settings.language":{"t":"string","v":"en"}}})"};
  QSignalSpy asked(&model, &BackupScreenModel::confirmRequested);
  model.restore();
  ASSERT_TRUE(testing::processEventsUntil([&] { return asked.count() == 1; }));
  // Plans may already have been handed over before this point, so the counts are taken just before
  // the confirmation and only their growth is checked.
  const int remindersBefore = notifications->reminderPlans;
  const int prayersBefore = notifications->prayerPlans;
  model.confirmRestore(true);
  ASSERT_TRUE(idle());
  EXPECT_GT(notifications->reminderPlans, remindersBefore);
  EXPECT_GT(notifications->prayerPlans, prayersBefore);
  // The restore still counts as done: the values are in the store, and one failed refresh does not
  // turn the message into an error.
  EXPECT_EQ(messages, QStringList{"Data restored"});
}

// Runs the parser through the probe, which takes requests as JSON and gives one answer for each.
TEST(BackupProbe, ParseAnswersTheFileOrNull) {
  const auto answers = orvanta::testing::runProbe({
      {{"op", "backup.parse"}, {"text", R"({"format":1,"app":"orvanta","preferences":{"prayer.n":{"t":"int","v":2.5},"x":1}})"}},
      {{"op", "backup.parse"}, {"text", "[]"}},
  });
  ASSERT_EQ(answers.size(), 2u);
  // The int 2.5 is cut to 2, and "x" is dropped as a key that is not allowed before its malformed
  // value can matter. Widgets missing from the text come back as an empty object.
  EXPECT_EQ(answers[0].dump(), R"({"ok":true,"result":{"preferences":{"prayer.n":{"t":"int","v":2}},"widgets":{}}})");
  // A text that is no backup is a normal result, null with ok true, and not a failed request.
  EXPECT_EQ(answers[1].dump(), R"({"ok":true,"result":null})");
}

}  // namespace
}  // namespace orvanta
