// The root application: the order in which the background services start
// after the first frame, what a resume refreshes, when the inbox prompt may
// open, how notification payloads are routed, and the effective text scale.
#include <QFuture>
#include <QGuiApplication>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <gtest/gtest.h>

#include "core/app/binding/first_rendered_frame_provider.h"
#include "app/root/root_application.h"
#include "app/root/shell_services.h"
#include "core/app/router/router_provider.h"
#include "core/app/scope/app_scope.h"
#include "core/design_system/qml/theme_object.h"
#include "core/l10n/qml/localization_object.h"
#include "core/state/state.h"
#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "app/shell/qml/app_shell_object.h"
#include "features/inbox/presentation/inbox_prompt.h"
#include "features/settings/application/settings_controller.h"

namespace orvanta {
namespace {

// QCoro tasks start eagerly, so this one has already finished when it is returned and awaiting it
// does not suspend.
QCoro::Task<void> done() { co_return; }
// Lets a test decide when a service completes, by finishing the QPromise behind the future. The
// future is taken by value so that the suspended coroutine owns its copy.
QCoro::Task<void> awaitFuture(QFuture<void> future) { co_await future; }
// The flag is set after the task has ended, which lets a test tell an open prompt from a closed
// one. It is written through a pointer, so it must outlive the coroutine.
QCoro::Task<void> finishInto(QCoro::Task<void> task, bool* finished) {
  co_await std::move(task);
  *finished = true;
}

// Runs a real root application over a temporary store and services that record their calls. Tests
// steer it from outside: `firstFrame()` releases the startup, the optional futures hold a service
// open, `tap` plays a notification tap, and `log` shows what was asked and in which order.
class RootApplicationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both must
    // outlast this function.
    static int argc = 1;
    static char name[] = "app_root_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  }

  void SetUp() override {
    // Started but not finished: the frame counts as not yet shown until a test calls
    // `firstFrame()`.
    frame.start();
    store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        firstRenderedFrameProvider.overrideWithValue(frame.future()), sharedPreferencesProvider.overrideWithValue(store),
        secretStoreProvider.overrideWithValue(std::shared_ptr<SecretStore>(std::make_shared<MemorySecretStore>()))});
    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppScope::attach(*engine, *scope);
    // Importing the module creates the shell's singletons.
    QQmlComponent component(engine.get());
    // Each property refers to one singleton, because QML makes a singleton when it is first used.
    // `holder` then keeps the object for the length of the test.
    component.setData("import QtQuick\nimport Orvanta\nItem { property var t: Theme; property var l: Localization; property var s: AppShell }",
                      QUrl(QStringLiteral("qrc:/root_test.qml")));
    holder.reset(component.create());
    ASSERT_TRUE(holder) << component.errorString().toStdString();
  }

  // Users go before what they use: the root refers to both the engine and the scope, the QML
  // object lives in the engine, and the engine has the scope attached.
  void TearDown() override {
    root.reset();
    holder.reset();
    engine.reset();
    scope.reset();
  }

  // Services that write down what is asked of them.
  ShellServices recording() {
    // The services write their name before they do or await anything, so `log` gives the order of
    // the calls, not of their completion.
    ShellServices s;
    s.keepTraySyncAlive = [this] { log << "tray"; };
    s.syncInbox = [this] {
      log << "inboxSync";
      return inboxSync ? awaitFuture(*inboxSync) : done();
    };
    s.showInboxPrompt = [this] {
      log << "inboxPrompt";
      return inboxPrompt ? awaitFuture(*inboxPrompt) : done();
    };
    s.checkStoreOpening = [this] { log << "storeCheck"; };
    s.startHomeWidgetSync = [this] { log << "homeWidgets"; };
    s.keepPrayerNotificationsAlive = [this] { log << "prayerNotifications"; };
    s.refreshDeviceTimeZone = [this] {
      log << "timeZone";
      return done();
    };
    s.startReminderScheduling = [this] { log << "reminderScheduling"; };
    s.refreshReminderScheduling = [this] {
      log << "reminderRefresh";
      return done();
    };
    s.refreshPrayerNotifications = [this] {
      log << "prayerRefresh";
      return done();
    };
    s.invalidateOnResume = [this] { log << "invalidate"; };
    // The day is logged along with the name, so a test checks the parsed date as well as the call.
    s.showDayOnHome = [this](IsoDay day) { log << QStringLiteral("showDay:") + QString::fromStdString(IsoDates::format(day)); };
    s.subscribeToTaps = [this](std::function<void(QString)> onTap) {
      log << "subscribe";
      // Keeps the callback so that a test can send taps itself, even after the root is destroyed.
      tap = std::move(onTap);
    };
    s.launchPayload = [this]() -> QCoro::Task<std::optional<QString>> {
      log << "launchPayload";
      co_return launch;
    };
    return s;
  }

  // Left to the tests instead of SetUp, so that they can first fill the store or set `launch` and
  // the futures.
  void makeRoot() { root = std::make_unique<RootApplication>(*scope, *engine, recording()); }

  void firstFrame() {
    frame.finish();
    // Coroutines waiting on a QFuture resume through the event loop, so finishing the promise is
    // not enough; the wait gives the startup time to run.
    QTest::qWait(20);
  }

  Router& router() { return *scope->read(routerProvider); }

  QPromise<void> frame;
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<state::ProviderContainer> scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QObject> holder;
  std::unique_ptr<RootApplication> root;
  QStringList log;
  std::function<void(QString)> tap;
  // Unset stands for a start without a notification payload.
  std::optional<QString> launch;
  // Unset, the service completes at once; set, it stays open until its promise finishes. The
  // recorder looks at it on each call, so a test can change it halfway.
  std::optional<QFuture<void>> inboxSync;
  std::optional<QFuture<void>> inboxPrompt;
};

TEST_F(RootApplicationTest, ServicesStartInOrderOnceTheFirstFrameIsShown) {
  makeRoot();
  root->start(QStringLiteral("/"));
  QTest::qWait(20);
  // Listening for taps and asking for the launch payload do not wait for the frame; the background
  // services do.
  EXPECT_EQ(log, (QStringList{"subscribe", "launchPayload"}));
  EXPECT_FALSE(root->servicesStarted());

  log.clear();
  firstFrame();
  // The whole list is compared, so an extra, missing or moved call fails the test. The prompt can
  // follow the sync here because the recorded sync finishes at once.
  EXPECT_EQ(log, (QStringList{"tray", "inboxSync", "inboxPrompt", "storeCheck", "homeWidgets", "prayerNotifications",
                              "timeZone", "reminderScheduling"}));
  EXPECT_TRUE(root->servicesStarted());
}

TEST_F(RootApplicationTest, ConfiguringAHomeWidgetStartsNothing) {
  makeRoot();
  root->start(QStringLiteral("/widgets/configure?kind=weather&id=3"));
  firstFrame();
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  // The log is not cleared after `start()`, so even a tap subscription or a request for the launch
  // payload would fail this.
  EXPECT_TRUE(log.isEmpty()) << log.join(',').toStdString();
  EXPECT_FALSE(root->servicesStarted());
}

TEST_F(RootApplicationTest, ResumeRefreshesAndChecksTheStoreOnlyAfterAHide) {
  makeRoot();
  root->start(QStringLiteral("/"));
  firstFrame();

  // The window's first report is where it starts: nothing to refresh.
  log.clear();
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  EXPECT_TRUE(log.isEmpty()) << log.join(',').toStdString();

  root->onLifecycle(AppLifecycle::inactive);
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  // Going inactive and back is enough for a refresh, but the store is left alone because the
  // window was not hidden.
  EXPECT_EQ(log, (QStringList{"invalidate", "inboxSync", "inboxPrompt", "timeZone", "reminderRefresh",
                              "prayerRefresh"}));

  log.clear();
  root->onLifecycle(AppLifecycle::inactive);
  root->onLifecycle(AppLifecycle::hidden);
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  // The hide in between adds one call, the store check, between the inbox prompt and the time
  // zone; the rest matches the list above.
  EXPECT_EQ(log, (QStringList{"invalidate", "inboxSync", "inboxPrompt", "storeCheck", "timeZone", "reminderRefresh",
                              "prayerRefresh"}));

  // The hide has been consumed.
  log.clear();
  root->onLifecycle(AppLifecycle::inactive);
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  EXPECT_FALSE(log.contains("storeCheck"));
}

TEST_F(RootApplicationTest, HidingTheWindowHidesTheApplication) {
  QQuickWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  makeRoot();
  root->start(QStringLiteral("/"));
  // Lifecycle reports before the first frame have no effect, so the frame has to come before the
  // hide.
  firstFrame();
  root->followApplicationState();
  root->onLifecycle(AppLifecycle::resumed);
  window.hide();
  // Checked without running the event loop: hiding the last visible window has to reach the root
  // during `hide()` itself.
  EXPECT_EQ(root->lifecycle(), AppLifecycle::hidden);
  // The first frame already logged a store check, so the log is emptied to make the one below
  // belong to the resume.
  log.clear();
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  EXPECT_TRUE(log.contains("storeCheck")) << log.join(',').toStdString();
}

TEST_F(RootApplicationTest, NoLifecycleHandlingBeforeTheFirstFrame) {
  makeRoot();
  root->start(QStringLiteral("/"));
  // Removes the two calls `start()` makes. What follows is a hide and a resume, which after the
  // first frame would bring a refresh and a store check.
  log.clear();
  root->onLifecycle(AppLifecycle::hidden);
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  EXPECT_TRUE(log.isEmpty()) << log.join(',').toStdString();
}

TEST_F(RootApplicationTest, InboxPromptWaitsForTheForegroundAndOpensOnce) {
  QPromise<void> sync;
  sync.start();
  // Holds the startup's sync open past the first frame, so that the test can choose the window's
  // state at the moment it ends.
  inboxSync = sync.future();
  makeRoot();
  root->start(QStringLiteral("/"));
  firstFrame();
  // The sync finishes while the window is hidden: no prompt.
  root->onLifecycle(AppLifecycle::hidden);
  sync.finish();
  QTest::qWait(20);
  EXPECT_FALSE(log.contains("inboxPrompt"));

  // A prompt that stays open keeps the next one away.
  inboxSync.reset();
  QPromise<void> prompt;
  prompt.start();
  inboxPrompt = prompt.future();
  // The sync is no longer held, so this resume gets through it at once and reaches the prompt,
  // which now stays open.
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  EXPECT_EQ(log.count("inboxPrompt"), 1);
  EXPECT_TRUE(root->promptOpen());
  root->onLifecycle(AppLifecycle::inactive);
  root->onLifecycle(AppLifecycle::resumed);
  QTest::qWait(20);
  // One sync at startup and one for each of the two resumes. The startup's prompt was dropped
  // while hidden, the first resume opened one, and the second found it still open, which leaves a
  // count of 1.
  EXPECT_EQ(log.count("inboxSync"), 3);
  EXPECT_EQ(log.count("inboxPrompt"), 1);

  prompt.finish();
  QTest::qWait(20);
  EXPECT_FALSE(root->promptOpen());
}

TEST_F(RootApplicationTest, TheShellsInboxPromptOpensTheDialogForTheUnseenNotices) {
  // The first notice has no `seen` mark and the second is marked seen, so just `m` may reach the
  // dialog.
  ASSERT_TRUE(store->setString("inbox.protected.cache", R"([{"id":"m","title":"M"},{"id":"old","seen":true}])"));
  const auto prompt = scope->read(inboxPromptProvider);
  prompt->setWindowListening(true);
  QVariantList shown;
  QObject::connect(prompt.get(), &InboxPrompt::showRequested, [&](const QVariantList& notices) { shown = notices; });
  // These are the shell's real services, not the recording ones. The test plays the window's part:
  // it listens for the request to show and later reports the dialog closed.
  const ShellServices services = shellServices(*scope);
  bool closed = false;
  auto showing = finishInto(services.showInboxPrompt(), &closed);
  // No wait is needed before this, because the eager task has emitted the signal by the time the
  // call returns.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].toMap().value("id"), "m");
  EXPECT_FALSE(closed) << "the prompt lasts until the dialog closes";
  prompt->finished();
  QTest::qWait(20);
  EXPECT_TRUE(closed);
}

TEST_F(RootApplicationTest, PayloadsOpenTheirScreens) {
  struct Case {
    // A payload without a known prefix is a reminder id, percent-encoded so that `a/b` stays one
    // path segment. After `prayer:` an unknown or empty name opens nothing, and a date behind the
    // name does not appear in the location.
    const char* payload;
    const char* location;  // where the router stands afterwards
    // The stack starts at 2. An opened screen makes it 3, a rejected payload leaves it at 2, and a
    // valid occasion goes back to home alone, which is 1.
    int depth;
    const char* logged;  // what the services were asked, if anything
  };
  // Each payload arrives while the stack is home, qibla.
  const Case cases[] = {
      {"prayer:isha:2025-03-01", "/prayer-settings/time/isha", 3, ""},
      {"prayer:fajr", "/prayer-settings/time/fajr", 3, ""},
      {"prayer:noon", "/qibla", 2, ""},
      {"prayer:", "/qibla", 2, ""},
      {"abc", "/reminders/abc", 3, ""},
      {"a/b", "/reminders/a%2Fb", 3, ""},
      {"occasion:2025-03-21", "/", 1, "showDay:2025-03-21"},
      {"occasion:xyz", "/qibla", 2, ""},
  };
  makeRoot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    // One root serves all the cases, so the stack and the log are put back before each; otherwise
    // a screen opened by one case would change the depth of the next.
    router().navigate(QStringLiteral("/"));
    router().push(QStringLiteral("/qibla"));
    log.clear();
    // The root has not been started, so this checks the routing apart from taps and the launch
    // payload.
    root->openReminder(QString::fromUtf8(c.payload));
    EXPECT_EQ(router().currentLocation(), QString::fromUtf8(c.location));
    EXPECT_EQ(router().depth(), c.depth);
    EXPECT_EQ(log.join(','), QString::fromUtf8(c.logged));
  }
}

TEST_F(RootApplicationTest, TappedAndLaunchPayloadsAreRouted) {
  launch = QStringLiteral("prayer:maghrib");
  makeRoot();
  root->start(QStringLiteral("/"));
  // The launch payload arrives through a coroutine, so its route is checked after a wait. The
  // first frame is still outstanding, which shows that routing does not depend on it.
  QTest::qWait(20);
  EXPECT_EQ(router().currentLocation(), "/prayer-settings/time/maghrib");
  // Calling an empty std::function throws, so the test stops here if the root did not subscribe.
  ASSERT_TRUE(tap);
  tap(QStringLiteral("event-7"));
  EXPECT_EQ(router().currentLocation(), "/reminders/event-7");
  // After the root has gone a late tap does nothing.
  root.reset();
  // The test's own copy of the callback outlives the root, so the callback itself has to notice
  // that the root is gone.
  tap(QStringLiteral("event-8"));
  EXPECT_EQ(router().currentLocation(), "/reminders/event-7");
}

TEST_F(RootApplicationTest, TheShellFollowsTheStoredSettingsFromTheStart) {
  store->setString("settings.language", "ar");
  store->setString("settings.theme", "dark");
  store->setString("settings.primaryCalendar", "gregorian");
  store->setDouble("settings.textScale", 1.4);
  makeRoot();
  root->start(QStringLiteral("/"));
  // The singletons have existed since SetUp, before these values were stored, so the root has to
  // pass the settings on to them.
  LocalizationObject* localization = LocalizationObject::instance(*engine);
  ThemeObject* theme = ThemeObject::instance(*engine);
  EXPECT_EQ(localization->language(), AppLanguage::arabic);
  EXPECT_TRUE(theme->dark());
  EXPECT_NEAR(theme->textScale(), 1.4, 1e-9);
  AppShellObject* shell = AppShellObject::instance(*engine);
  EXPECT_EQ(shell->versionText(), "1.0.0");  // Latin digits for the Gregorian calendar

  auto& settings = scope->read(settingsControllerProvider.notifier());
  settings.setLanguage(AppLanguage::english);
  settings.setPrimaryCalendar(CalendarSystem::hijri);
  // No event loop runs between the change and this check, so a new setting has to reach the shell
  // synchronously.
  EXPECT_EQ(localization->language(), AppLanguage::english);
  // The language is English by now, yet the digits are Arabic-Indic: they follow the calendar, not
  // the language.
  EXPECT_EQ(shell->versionText(), QString::fromUtf8("١.٠.٠"));
}

// The program applies the settings before it makes the window, so the
// window is born in the user's language and direction (one made in the
// default Persian and turned to English kept its header rows laid out right
// to left); the settings are followed from then on, through start() too.
TEST_F(RootApplicationTest, SettingsAppliedBeforeTheWindowIsMadeAreFollowedAfterStart) {
  store->setString("settings.language", "en");
  makeRoot();
  // Called without `start()`, so the settings must already be in force when the component below is
  // created.
  root->applySettings();
  QQmlComponent component(engine.get());
  // The values are copied once, on completion, so they keep what the window saw at birth; a
  // binding would follow a later correction and hide a wrong start.
  component.setData("import QtQuick\nimport Orvanta\n"
                    "Item { property bool bornRightToLeft; property string bornIn\n"
                    "  Component.onCompleted: { bornRightToLeft = Localization.rightToLeft; bornIn = Localization.language } }",
                    QUrl(QStringLiteral("qrc:/window_test.qml")));
  std::unique_ptr<QObject> window(component.create());
  ASSERT_TRUE(window) << component.errorString().toStdString();
  EXPECT_EQ(window->property("bornIn").toString(), "en");
  EXPECT_FALSE(window->property("bornRightToLeft").toBool());

  root->start(QStringLiteral("/"));
  LocalizationObject* localization = LocalizationObject::instance(*engine);
  EXPECT_EQ(localization->language(), AppLanguage::english);
  // A change made after `start()` shows that following the settings, begun by `applySettings()`,
  // survives it.
  scope->read(settingsControllerProvider.notifier()).setLanguage(AppLanguage::persian);
  EXPECT_EQ(localization->language(), AppLanguage::persian);
  EXPECT_TRUE(localization->rightToLeft());
}

TEST_F(RootApplicationTest, DayNightSwitchStoresAFixedTheme) {
  makeRoot();
  root->start(QStringLiteral("/"));
  ThemeObject* theme = ThemeObject::instance(*engine);
  // The starting theme is read instead of assumed, so the test holds from either side: starting
  // light, the switch must store "dark" and turn the theme dark, and the reverse when starting
  // dark.
  const bool wasDark = theme->dark();
  AppShellObject::instance(*engine)->toggleTheme();
  EXPECT_EQ(scope->read(settingsControllerProvider).theme(), wasDark ? ThemePreference::light : ThemePreference::dark);
  // The controller's state and the stored text are checked separately, since a switch that changed
  // just the state would be lost on the next launch.
  EXPECT_EQ(store->getString("settings.theme"), wasDark ? "light" : "dark");
  EXPECT_NE(theme->dark(), wasDark);
}

}  // namespace
}  // namespace orvanta
