#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/prayer/application/prayer_reliability.h"
#include "qt_app.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using P = PrayerPermission;

TEST(PrayerReliabilityChecks, FollowTheStatusMapTheApiLevelAndTheDeviceFamily) {
  struct Case {
    const char* name;
    QVariantMap status;
    std::set<std::string> reviews;
    std::vector<PrayerPermissionCheck> checks;
  };
  const Case cases[] = {
      {"empty", {}, {"autostart"}, {}},
      {"sdk 30 drops exact",
       {{"notifications", true}, {"exact", false}, {"sdkInt", 30}, {"battery", true}},
       {},
       {{P::notifications, true}, {P::battery, true}}},
      {"sdk 31 keeps exact",
       {{"notifications", true}, {"exact", false}, {"sdkInt", 31}, {"battery", true}},
       {},
       {{P::notifications, true}, {P::exact, false}, {P::battery, true}}},
      {"no sdk offers every bool",
       {{"notifications", false}, {"exact", true}, {"fullScreen", false}, {"playbackChannel", true}, {"battery", "x"}},
       {},
       {{P::notifications, false}, {P::exact, true}, {P::fullScreen, false}, {P::playbackChannel, true}}},
      {"alarm volume 0 is open", {{"alarmVolume", 0}}, {}, {{P::volume, false}}},
      {"alarm volume not a number", {{"alarmVolume", "loud"}}, {}, {}},
      {"xiaomi gives both manual checks",
       {{"manufacturer", " Xiaomi "}},
       {"backgroundPopup"},
       {{P::autostart, false}, {P::backgroundPopup, true}}},
      {"huawei only autostart", {{"brand", "HONOR"}}, {"autostart"}, {{P::autostart, true}}},
      {"samsung none", {{"manufacturer", "Google"}, {"brand", "samsung"}}, {}, {}},
      {"unknown brand none", {{"brand", "acme"}}, {}, {}},
      {"other autostart", {{"manufacturer", "OnePlus"}}, {}, {{P::autostart, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(prayerPermissionChecks(c.status, c.reviews), c.checks) << c.name;
}

TEST(PrayerReliabilityChecks, DeviceFamilyReadsTextsOnly) {
  EXPECT_EQ(prayerDeviceFamily({{"manufacturer", 5}, {"brand", QStringList{"xiaomi"}}}), PrayerDeviceFamily::android);
  EXPECT_EQ(prayerDeviceFamily({{"manufacturer", "POCO"}}), PrayerDeviceFamily::xiaomi);
  EXPECT_EQ(prayerDeviceFamily({{"brand", "vivo"}}), PrayerDeviceFamily::otherAutostart);
}

TEST(PrayerReliabilityGuide, StepsPerCheckAndFamily) {
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, 25).size(), 2u);
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, 26).size(), 1u);
  EXPECT_EQ(prayerGuideSteps(P::notifications, PrayerDeviceFamily::android, std::nullopt).size(), 1u);
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::samsung, 34).back(),
            (GuideStep{GuideStepAction::add, "Orvanta", "Never sleeping apps"}));
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::xiaomi, 34).back().option, "No restrictions");
  EXPECT_EQ(prayerGuideSteps(P::battery, PrayerDeviceFamily::android, 34).back().option, "Unrestricted");
  EXPECT_EQ(prayerGuideSteps(P::autostart, PrayerDeviceFamily::huawei, 34).front().screen, "App launch");
  EXPECT_EQ(prayerGuideSteps(P::autostart, PrayerDeviceFamily::otherAutostart, 34).front().action,
            GuideStepAction::search);
  EXPECT_EQ(prayerGuideSteps(P::backgroundPopup, PrayerDeviceFamily::xiaomi, 34).size(), 3u);
}

TEST(PrayerManualReviewsStore, AConfirmationIsStoredOnceInTheOrderGiven) {
  testing::qtApp();
  QTemporaryDir dir;
  auto store = KeyValueStore::load(dir.filePath("store.json"));
  state::ProviderContainer scope({sharedPreferencesProvider.overrideWithValue(store)});
  const auto mark = [&](P permission) {
    std::optional<bool> result;
    auto run = [&]() -> QCoro::Task<void> {
      auto marking = scope.read(prayerManualReviewsProvider.notifier()).markReviewed(permission);
      result = co_await std::move(marking);
    };
    auto task = run();
    EXPECT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  };
  EXPECT_TRUE(scope.read(prayerManualReviewsProvider).empty());
  EXPECT_TRUE(mark(P::autostart));
  EXPECT_TRUE(mark(P::autostart));
  EXPECT_TRUE(mark(P::backgroundPopup));
  EXPECT_EQ(store->getStringList(PrayerManualReviews::kKey), (std::vector<std::string>{"autostart", "backgroundPopup"}));
  EXPECT_EQ(scope.read(prayerManualReviewsProvider), (std::set<std::string>{"autostart", "backgroundPopup"}));
}

}  // namespace
}  // namespace orvanta
