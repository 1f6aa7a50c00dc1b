/*
 * Tests the controller that holds the persistent notification settings in memory and saves them as
 * one JSON text in the key-value store. The fixture joins a real store in a temporary folder to a
 * lazily built provider scope. Tests either put text in the store and invalidate the provider to
 * load it, or change values through the controller and compare the provider's state with the
 * stored JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/home_widgets/application/persistent_notification_controller.h"
#include "qt_app.h"

namespace {

using orvanta::PersistentNotificationSettings;
using orvanta::persistentNotificationProvider;
using Json = nlohmann::ordered_json;

// Member order matters: the store is loaded from a path in dir, so dir is declared first.
// Destruction runs in reverse, so the scope goes before the store and the folder goes last.
class PersistentNotificationControllerTest : public ::testing::Test {
 protected:
  PersistentNotificationControllerTest() { orvanta::testing::qtApp(); }

  // Built on first use and then kept, so the calls within one test share the same provider state.
  orvanta::state::ProviderContainer& scope() {
    if (!scope_) {
      scope_ = std::make_unique<orvanta::state::ProviderContainer>(
          std::vector<orvanta::state::Override>{orvanta::sharedPreferencesProvider.overrideWithValue(store)});
    }
    return *scope_;
  }
  orvanta::PersistentNotificationController& controller() {
    return scope().read(persistentNotificationProvider.notifier());
  }
  // Nothing stored gives JSON null rather than a parse error.
  Json storedJson() const {
    return Json::parse(store->getString(orvanta::kPersistentNotificationKey).value_or("null"));
  }

  QTemporaryDir dir;
  std::shared_ptr<orvanta::KeyValueStore> store = orvanta::KeyValueStore::load(dir.filePath("store.json"));

 private:
  std::unique_ptr<orvanta::state::ProviderContainer> scope_;
};

TEST_F(PersistentNotificationControllerTest, LoadsDefaultsForAbsentOrUnreadableText) {
  EXPECT_EQ(scope().read(persistentNotificationProvider), PersistentNotificationSettings{});
  // Three ways to be unreadable: valid JSON that is no object, text that is no JSON, and a colour
  // out of range, which discards the whole record. Invalidating is needed each time, since the
  // provider would otherwise return the state it already holds.
  for (const char* text : {"[1, 2]", "not json", R"({"infoColor": 1e300})"}) {
    store->setString(orvanta::kPersistentNotificationKey, text);
    scope().invalidate(persistentNotificationProvider);
    EXPECT_EQ(scope().read(persistentNotificationProvider), PersistentNotificationSettings{}) << text;
  }
  // A restore replaces the stored text; invalidating loads it.
  store->setString(orvanta::kPersistentNotificationKey, R"({"enabled": true, "secondaryDateColor": 4294955366})");
  scope().invalidate(persistentNotificationProvider);
  EXPECT_TRUE(scope().read(persistentNotificationProvider).enabled);
  // Just secondaryDateColor was stored; a missing infoColor takes its value. 4294955366 is
  // 0xFFFFD166.
  EXPECT_EQ(scope().read(persistentNotificationProvider).infoColor, 0xFFFFD166u);
}

TEST_F(PersistentNotificationControllerTest, ChangesStoreTheWholeRecordInOrder) {
  EXPECT_TRUE(controller().setNumber("dayNumberScale", 2));
  // The 2 is clamped to 1.6 before it is stored, not merely when it is read back.
  EXPECT_EQ(storedJson()["dayNumberScale"], 1.6);
  EXPECT_TRUE(controller().set("weather", true));
  // Starting from the defaults shows that untouched fields are written too. ordered_json compares
  // key order as well, and assigning to an existing key keeps its place.
  Json expected = PersistentNotificationSettings{}.toJson();
  expected["weather"] = true;
  expected["dayNumberScale"] = 1.6;
  EXPECT_EQ(storedJson(), expected);

  // Two slider moves: the second is the one stored last.
  EXPECT_TRUE(controller().setNumber("prayerFontScale", 1.1));
  EXPECT_TRUE(controller().setNumber("prayerFontScale", 1.3));
  EXPECT_EQ(storedJson()["prayerFontScale"], 1.3);
  EXPECT_DOUBLE_EQ(scope().read(persistentNotificationProvider).prayerFontScale, 1.3);
}

TEST_F(PersistentNotificationControllerTest, AFailedWriteFailsOnlyItsOwnChange) {
  int writes = 0;
  // Fails the first write and lets later ones through.
  store->setBeforeReplaceHookForTesting([&writes] { return ++writes != 1; });
  EXPECT_FALSE(controller().set("occasions", true));
  // The value stays in memory, and the next change still reaches the disk
  // (with the earlier value in it).
  EXPECT_TRUE(scope().read(persistentNotificationProvider).occasions);
  EXPECT_TRUE(controller().set("scorpio", true));
  // A second store loaded from the same file shows what reached the disk, not what the first store
  // holds in memory.
  const auto reopened = orvanta::KeyValueStore::load(dir.filePath("store.json"));
  const Json onDisk = Json::parse(reopened->getString(orvanta::kPersistentNotificationKey).value_or("null"));
  EXPECT_EQ(onDisk["occasions"], true);
  EXPECT_EQ(onDisk["scorpio"], true);
}

TEST_F(PersistentNotificationControllerTest, AColourThatIsNoColourChangesNothing) {
  EXPECT_TRUE(controller().setNumber("infoColor", 4294955366.0));
  // A refused colour returns false and leaves both the state and the stored text as they were, so
  // infoColor keeps the value set just before.
  EXPECT_FALSE(controller().setNumber("infoColor", std::nan("")));
  EXPECT_FALSE(controller().setNumber("primaryDateColor", -1));
  EXPECT_EQ(scope().read(persistentNotificationProvider).infoColor, 0xFFFFD166u);
  EXPECT_EQ(scope().read(persistentNotificationProvider).primaryDateColor, 0xFFF5F7FAu);
  EXPECT_EQ(storedJson()["infoColor"], 4294955366u);
  // A size that is not finite takes its default.
  EXPECT_TRUE(controller().setNumber("dateFontScale", 1.4));
  // This counts as a change and returns true. The 1.4 set first makes a reset to 1.0
  // distinguishable from a call that did nothing.
  EXPECT_TRUE(controller().setNumber("dateFontScale", INFINITY));
  EXPECT_DOUBLE_EQ(scope().read(persistentNotificationProvider).dateFontScale, 1.0);
}

}  // namespace
