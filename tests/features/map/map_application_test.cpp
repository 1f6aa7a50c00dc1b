#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/secret_store.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/application/map_providers.h"
#include "features/map/application/map_token_keeper.h"
#include "features/map/application/standin_iran_map_style.h"
#include "map_test_support.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using map_testing::await;

TEST(MapStandinStyle, KeepsNetworkVectorSourcesPlainAttributionsAndTheBackground) {
  const auto style = standin::parseIranMapStyle(R"({
    "sources": {
      "iran": {"type": "vector", "tiles": ["https://m/t/{z}/{x}/{y}.pbf"], "maxzoom": 12,
               "attribution": "<a href='x'>&copy; Makers</a>"},
      "archive": {"type": "vector", "tiles": ["pmtiles://https://m/a.pmtiles"]},
      "tilejson": {"type": "vector", "url": "https://m/tiles.json"},
      "relief": {"type": "raster", "tiles": ["https://m/r/{z}/{x}/{y}.png"]},
      "again": {"type": "vector", "tiles": ["https://m/u/{z}/{x}/{y}.pbf"], "attribution": "© Makers"}
    },
    "layers": [{"id": "bg", "type": "background", "paint": {"background-color": "#102030"}}]})",
                                                "3:fp");
  ASSERT_EQ(style.sources.size(), 2u);
  EXPECT_EQ(style.sources[0].id, "again");  // object members in key order
  EXPECT_EQ(style.sources[1].maxzoom, 12);
  EXPECT_EQ(style.sources[1].cacheKey, "3:fp|https://m/t/{z}/{x}/{y}.pbf");
  EXPECT_EQ(style.attributions, std::vector<std::string>{"© Makers"});
  EXPECT_EQ(style.background, QColor("#102030"));
  EXPECT_THROW(standin::parseIranMapStyle("[]", ""), std::invalid_argument);
  EXPECT_TRUE(standin::parseIranMapStyle(R"({"sources": {"a": {"type": "vector"}}})", "").sources.empty());
}

TEST(MapCacheSettingsTest, SavingStoresBothLimitsAndTrimsTheFolderBeforeTheStateChanges) {
  map_testing::app();
  QTemporaryDir dir;
  auto time = std::make_shared<VirtualTime>(Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1)));
  auto store = KeyValueStore::load(dir.filePath("store.json"));
  ASSERT_TRUE(store->setInt(kMapCacheMbKey, 0));  // as a bad backup might leave it
  state::ProviderContainer scope({
      sharedPreferencesProvider.overrideWithValue(store),
      mapCacheFolderProvider.overrideWithValue(dir.filePath("orvanta-map-v1")),
      clockProvider.overrideWithValue(std::shared_ptr<Clock>(time)),
  });
  EXPECT_EQ(scope.read(mapCacheProvider)->localSizeLimit(), 1048576) << "clamped to 1 MiB";
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{30, 1}));

  auto cache = scope.read(mapCacheProvider);
  const QByteArray big(300 * 1024, 'x');
  for (int i = 0; i < 4; ++i) {
    await(cache->write(MapSource::iranVector, "k" + std::to_string(i), MapCacheEntry{big, {}, time->now()}));
    time->advance(std::chrono::seconds(1));
  }
  await(scope.read(mapCacheSettingsProvider.notifier()).save(14, 100));
  EXPECT_EQ(store->getInt(kMapCacheMbKey), 100);
  EXPECT_EQ(store->getInt(kMapRetentionDaysKey), 14);
  EXPECT_EQ(cache->localSizeLimit(), 104857600);
  EXPECT_EQ(cache->retention(), std::chrono::hours(24 * 14));
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{14, 100}));

  // A failed write changes neither the cache nor the state.
  store->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_THROW(await(scope.read(mapCacheSettingsProvider.notifier()).save(7, 50)), std::runtime_error);
  EXPECT_EQ(cache->localSizeLimit(), 104857600);
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{14, 100}));

  // Choosing 1 MiB trims the folder to it, least recently used first.
  store->setBeforeReplaceHookForTesting({});
  await(scope.read(mapCacheSettingsProvider.notifier()).save(14, 1));
  const auto left = QDir(dir.filePath("orvanta-map-v1/iranVector")).entryList(QDir::Files);
  EXPECT_EQ(left.size(), 3) << "three records of 300 KiB fit in 1 MiB";
  EXPECT_FALSE(left.contains(MapDiskStore::fileName("k0"))) << "the least recently used goes first";
}

TEST(MapCredentialTest, OnlyAWellFormedTokenCounts) {
  map_testing::app();
  for (const auto& [given, present] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {std::nullopt, false}, {std::string(), false}, {std::string(64, 'b'), true}, {std::string(64, 'B'), false}}) {
    state::ProviderContainer scope({mapTokenReaderProvider.overrideWithValue([given] { return given; })});
    auto sub = scope.listen(mapCredentialProvider, [](const auto*, const auto&) {});
    ASSERT_TRUE(testing::processEventsUntil([&] { return !scope.read(mapCredentialProvider).isLoading(); }));
    EXPECT_EQ(scope.read(mapCredentialProvider).value(), present) << given.value_or("none");
  }
}

// The installation's token is kept in the secret store and read from there;
// a later installation file without one leaves the stored token alone.
TEST(MapCredentialTest, TheInstallationTokenIsKeptInTheSecretStoreAndReadFromThere) {
  map_testing::app();
  const QString token = QString(64, QChar('c'));
  auto secrets = std::make_shared<MemorySecretStore>();
  ASSERT_TRUE(keepInstallationMapToken(*secrets, token));
  EXPECT_EQ(secrets->read(kMapTokenSecret), token.toStdString());
  ASSERT_TRUE(keepInstallationMapToken(*secrets, QString()));
  EXPECT_EQ(secrets->read(kMapTokenSecret), token.toStdString());

  state::ProviderContainer scope({secretStoreProvider.overrideWithValue(std::shared_ptr<SecretStore>(secrets))});
  auto sub = scope.listen(mapCredentialProvider, [](const auto*, const auto&) {});
  ASSERT_TRUE(testing::processEventsUntil([&] { return !scope.read(mapCredentialProvider).isLoading(); }));
  EXPECT_TRUE(scope.read(mapCredentialProvider).value());

  state::ProviderContainer bare;
  auto bareSub = bare.listen(mapCredentialProvider, [](const auto*, const auto&) {});
  ASSERT_TRUE(testing::processEventsUntil([&] { return !bare.read(mapCredentialProvider).isLoading(); }));
  EXPECT_FALSE(bare.read(mapCredentialProvider).value()) << "no secret store, no token";
}

TEST(MapCredentialTest, AStoreThatCannotKeepTheTokenSaysSoAndHoldsNothing) {
  MemorySecretStore secrets;
  secrets.setFailWritesForTesting(true);
  EXPECT_FALSE(keepInstallationMapToken(secrets, QString(64, QChar('d'))));
  EXPECT_EQ(secrets.read(kMapTokenSecret), std::nullopt);
}

}  // namespace
}  // namespace orvanta
