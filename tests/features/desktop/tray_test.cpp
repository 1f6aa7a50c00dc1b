/*
 * Covers the Windows tray from the stored mode key to the content sent to the host. The pure tests
 * map keys to modes and compute number, tooltip and menu texts for a fixed day. The sync tests
 * build a provider scope over a temporary store and virtual time; reading windowsTraySyncProvider
 * starts the publishing, and a fake host on an in-process channel records each setContent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTemporaryDir>

#include "core/calendar/hijri_month_table.h"
#include "core/channels/host_messenger_provider.h"
#include "core/channels/in_process_messenger.h"
#include "core/channels/method_channel.h"
#include "core/qt_app.h"
#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/desktop/application/windows_tray_mode_controller.h"
#include "features/desktop/application/windows_tray_sync.h"
#include "features/desktop/domain/windows_tray_content.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_providers.h"
#include "core/time/time_zones.h"
#include "core/time/virtual_time.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/occasions/application/occasion_repository_provider.h"
#include "features/settings/application/settings_controller.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using std::chrono::December;

// 17 December 2026 is 26 Azar 1405, so the day number alone tells the Gregorian mode from the
// Persian one.
const IsoDay kThursday = IsoDay{std::chrono::year{2026} / December / 17};

// A wrong case, a trailing space, an empty key and no key each fall back to logo; the match is
// neither trimmed nor case-folded.
TEST(WindowsTrayModeKeys, OnlyAnExactKeyNamesAMode) {
  const std::vector<std::pair<std::optional<std::string_view>, WindowsTrayMode>> cases = {
      {"logo", WindowsTrayMode::logo},         {"persian", WindowsTrayMode::persian},
      {"hijri", WindowsTrayMode::hijri},       {"gregorian", WindowsTrayMode::gregorian},
      {"Persian", WindowsTrayMode::logo},      {"persian ", WindowsTrayMode::logo},
      {"", WindowsTrayMode::logo},             {std::nullopt, WindowsTrayMode::logo},
  };
  for (const auto& [key, mode] : cases) EXPECT_EQ(windowsTrayModeFromKey(key), mode) << key.value_or("(none)");
  // Round trip: the key written for a mode must read back as that mode, or a saved choice would be
  // lost.
  for (WindowsTrayMode mode : kWindowsTrayModes) EXPECT_EQ(windowsTrayModeFromKey(windowsTrayModeKey(mode)), mode);
}

TEST(WindowsTrayContentTable, FourModesInThreeLanguages) {
  const CalendarConverter converter(HijriMonthTable::iranOfficial());
  struct Case {
    WindowsTrayMode mode;
    AppLanguage language;
    std::optional<std::string> number;
    std::string tooltip;
  };
  // Digits follow the mode, not the language: Persian mode writes ۲۶ even in the English tooltip,
  // and Gregorian mode writes 17 even in the Persian one. Logo mode has no number and its tooltip
  // is the name alone.
  const std::vector<Case> cases = {
      {WindowsTrayMode::logo, AppLanguage::persian, std::nullopt, "اورانتا"},
      {WindowsTrayMode::logo, AppLanguage::arabic, std::nullopt, "اورانتا"},
      {WindowsTrayMode::logo, AppLanguage::english, std::nullopt, "Orvanta"},
      {WindowsTrayMode::persian, AppLanguage::persian, "۲۶", "اورانتا · پنجشنبه ۲۶ آذر ۱۴۰۵"},
      {WindowsTrayMode::persian, AppLanguage::english, "۲۶", "Orvanta · Thursday, ۲۶ Azar ۱۴۰۵"},
      {WindowsTrayMode::gregorian, AppLanguage::persian, "17", "اورانتا · پنجشنبه 17 دسامبر 2026"},
      {WindowsTrayMode::gregorian, AppLanguage::arabic, "17", "اورانتا · الخميس 17 ديسمبر 2026"},
      {WindowsTrayMode::gregorian, AppLanguage::english, "17", "Orvanta · Thursday, 17 December 2026"},
  };
  for (const auto& c : cases) {
    const auto content = WindowsTrayContent::compute(c.mode, c.language, kThursday, converter);
    SCOPED_TRACE(std::string(windowsTrayModeKey(c.mode)) + " " + std::string(languageCode(c.language)));
    EXPECT_EQ(content.number, c.number);
    EXPECT_EQ(content.tooltip, c.tooltip);
    EXPECT_EQ(content.rtl, c.language != AppLanguage::english);
  }
  // The hijri day is written in Arabic-Indic digits, in every language.
  for (AppLanguage language : {AppLanguage::persian, AppLanguage::arabic, AppLanguage::english}) {
    const auto content = WindowsTrayContent::compute(WindowsTrayMode::hijri, language, kThursday, converter);
    ASSERT_TRUE(content.number);
    // Compares one byte of the UTF-8 text. Persian digits, U+06F0 to U+06F9, start with DB, so
    // they would fail here although some look alike.
    EXPECT_EQ(content.number->substr(0, 1), "\xD9") << *content.number;  // U+0660..U+0669 start with D9
  }
  const auto fa = WindowsTrayContent::compute(WindowsTrayMode::logo, AppLanguage::persian, kThursday, converter);
  const auto ar = WindowsTrayContent::compute(WindowsTrayMode::logo, AppLanguage::arabic, kThursday, converter);
  const auto en = WindowsTrayContent::compute(WindowsTrayMode::logo, AppLanguage::english, kThursday, converter);
  EXPECT_EQ(std::make_pair(fa.open, fa.exit), std::make_pair(std::string("باز کردن اورانتا"), std::string("خروج از اورانتا")));
  EXPECT_EQ(std::make_pair(ar.open, ar.exit), std::make_pair(std::string("فتح اورانتا"), std::string("الخروج من اورانتا")));
  EXPECT_EQ(std::make_pair(en.open, en.exit), std::make_pair(std::string("Open Orvanta"), std::string("Exit Orvanta")));
}

// A scope over a temporary store whose host side of the tray channel
// records every "setContent".
class WindowsTraySyncTest : public ::testing::Test {
 protected:
  // Leaves the scope unmade, so a test can still seed the store or change the answer before
  // makeScope. The zones are loaded before setToday turns noon in Tehran into UTC: 12:00 there on
  // 17 December is 08:30 UTC.
  void SetUp() override {
    testing::qtApp();
    TimeZones::load();
    ASSERT_TRUE(dir.isValid());
    store = KeyValueStore::load(dir.filePath(QStringLiteral("store.json")));
    setToday(kThursday);
    host.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
      // Recorded before the reply goes out, so a publish answered with an error counts as well.
      if (call.method == "setContent") published.push_back(call.arguments);
      out.reply(answer);
    });
  }
  // Clock and timers share one VirtualTime, so they cannot drift apart. The bundled occasions
  // point at a name that is not created in the fresh folder. A second call builds the new scope
  // before the old one is destroyed.
  void makeScope() {
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(store),
        hostMessengerProvider.overrideWithValue(&link.appSide()),
        clockProvider.overrideWithValue(time),
        timerServiceProvider.overrideWithValue(time),
        bundledOccasionsProvider.overrideWithValue(BundledOccasions(dir.filePath(QStringLiteral("none")))),
    });
  }
  // Gives a published field as text for plain comparison. A missing field and a null one both read
  // "null"; flags read "true" or "false", and anything else is taken as a string.
  std::string field(std::size_t index, const char* name) const {
    const auto* value = published.at(index).asMap()->find(name);
    if (!value || value->isNull()) return "null";
    if (const bool* flag = value->asBool()) return *flag ? "true" : "false";
    return *value->asString();
  }
  bool waitForPublishes(std::size_t count) {
    return testing::processEventsUntil([&] { return published.size() >= count; });
  }

  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store;
  channels::InProcessLink link;
  channels::MethodChannel host{link.hostSide(), kWindowsTrayChannel};
  channels::MethodReply answer = channels::MethodReply::success();
  std::vector<channels::EncodableValue> published;
  // Noon in the device zone of `day`.
  void setToday(IsoDay day) { time->setNow(ZonedTimes::toUtc(day, 12, 0, "Asia/Tehran")); }
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>();
  // Declared last and so destroyed first, while the link whose app side it holds by pointer still
  // exists.
  std::unique_ptr<state::ProviderContainer> scope;
};

TEST_F(WindowsTraySyncTest, PublishesAtOnceAndOnEveryChange) {
  makeScope();
  // Read for its effect: creating the provider publishes the current content.
  scope->read(windowsTraySyncProvider);
  ASSERT_TRUE(waitForPublishes(1));
  EXPECT_EQ(field(0, "number"), "null");
  EXPECT_EQ(field(0, "tooltip"), "اورانتا");
  EXPECT_EQ(field(0, "rtl"), "true");

  auto selecting = scope->read(windowsTrayModeProvider.notifier()).select(WindowsTrayMode::gregorian);
  ASSERT_TRUE(waitForPublishes(2));
  EXPECT_EQ(field(1, "number"), "17");
  EXPECT_EQ(store->getString("windows.tray.mode"), "gregorian");

  scope->read(settingsControllerProvider.notifier()).setLanguage(AppLanguage::english);
  ASSERT_TRUE(waitForPublishes(3));
  EXPECT_EQ(field(2, "number"), "17");
  EXPECT_EQ(field(2, "tooltip"), "Orvanta · Thursday, 17 December 2026");
  EXPECT_EQ(field(2, "open"), "Open Orvanta");
  EXPECT_EQ(field(2, "rtl"), "false");
}

TEST_F(WindowsTraySyncTest, ClockChangedMovesTheDayAndTheHandlerGoesWithTheScope) {
  // Stored before the scope exists, so the first publish is already in Persian mode.
  ASSERT_TRUE(store->setString("windows.tray.mode", "persian"));
  makeScope();
  scope->read(windowsTraySyncProvider);
  ASSERT_TRUE(waitForPublishes(1));
  EXPECT_EQ(field(0, "number"), "۲۶");

  setToday(kThursday + std::chrono::days(1));
  std::optional<channels::MethodReply> reply;
  // Here the host calls the app. The sync takes the moved date, publishes ۲۷ instead of ۲۶ and
  // answers with success.
  host.invokeMethod("clockChanged", {}, [&](channels::MethodReply r) { reply = r; });
  ASSERT_TRUE(waitForPublishes(2));
  EXPECT_EQ(field(1, "number"), "۲۷");
  ASSERT_TRUE(testing::processEventsUntil([&] { return reply.has_value(); }));
  EXPECT_EQ(*reply, channels::MethodReply::success());

  scope.reset();
  // Without this the wait below would end at once on the earlier answer. With the scope gone no
  // handler is left, hence the not-implemented reply.
  reply.reset();
  host.invokeMethod("clockChanged", {}, [&](channels::MethodReply r) { reply = r; });
  ASSERT_TRUE(testing::processEventsUntil([&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->isNotImplemented());
}

TEST_F(WindowsTraySyncTest, AFailedPublishIsNotRetriedAndTheNextChangeSendsAgain) {
  answer = channels::MethodReply::error("tray_unavailable", "Windows could not display the tray icon.");
  makeScope();
  scope->read(windowsTraySyncProvider);
  ASSERT_TRUE(waitForPublishes(1));
  // The condition never holds, so events run for the whole time and a retry would have its chance
  // to show up.
  testing::processEventsUntil([] { return false; }, 50);
  EXPECT_EQ(published.size(), 1u);
  answer = channels::MethodReply::success();
  auto selecting = scope->read(windowsTrayModeProvider.notifier()).select(WindowsTrayMode::hijri);
  ASSERT_TRUE(waitForPublishes(2));
}

TEST_F(WindowsTraySyncTest, TheLegacyKeyIsReadUntilTheNewOneIsWritten) {
  struct Case {
    std::optional<std::string> current;
    std::optional<std::string> legacy;
    WindowsTrayMode mode;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, WindowsTrayMode::logo},
      {std::nullopt, "hijri", WindowsTrayMode::hijri},
      {"gregorian", "hijri", WindowsTrayMode::gregorian},
      {"Persian", std::nullopt, WindowsTrayMode::logo},
  };
  // The store outlives the rows, so both keys are cleared first, and each row gets a new scope so
  // that the mode is read from the store afresh.
  for (const auto& c : cases) {
    (void)store->remove("windows.tray.mode");
    (void)store->remove("settings.windowsTrayMode");
    if (c.current) ASSERT_TRUE(store->setString("windows.tray.mode", *c.current));
    if (c.legacy) ASSERT_TRUE(store->setString("settings.windowsTrayMode", *c.legacy));
    makeScope();
    EXPECT_EQ(scope->read(windowsTrayModeProvider), c.mode);
  }
  // Selecting writes the new key and leaves the legacy one alone.
  ASSERT_TRUE(store->setString("settings.windowsTrayMode", "hijri"));
  auto selecting = scope->read(windowsTrayModeProvider.notifier()).select(WindowsTrayMode::persian);
  // No events run in between: select has updated both the state and the store by the time it
  // returns.
  EXPECT_EQ(scope->read(windowsTrayModeProvider), WindowsTrayMode::persian);
  EXPECT_EQ(store->getString("windows.tray.mode"), "persian");
  EXPECT_EQ(store->getString("settings.windowsTrayMode"), "hijri");
}

}  // namespace
}  // namespace orvanta
