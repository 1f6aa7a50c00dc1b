/*
 * Tests the parts around the map model: rebuilding a style's tile sources, saving the cache limits
 * and finding out whether a usable token exists. The style tests build or read a style, pass it to
 * rebuildIranStyle, which takes it over, and inspect the result and the old providers. The cache
 * and token tests build a provider container with a few overrides and read the providers through
 * it. Coroutines are awaited to their end, and asynchronous providers are polled through the event
 * loop.
 */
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
#include "features/map/application/iran_map_style.h"
#include "tilevane/provider/network_vector_tile_provider.h"
#include "tilevane/style/json_value.h"
#include "tilevane/style/style_reader.h"
#include "tilevane/style/theme_reader.h"
#include "map_test_support.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

using map_testing::await;

// A tile source that is not a network source (an archive, say).
class ArchiveLikeProvider final : public tilevane::VectorTileProvider {
 public:
  QCoro::Task<tilevane::TileResponse> load(tilevane::TileKey, std::shared_ptr<tilevane::CancellationToken>) override {
    co_return tilevane::TileResponse::notFound();
  }
  std::string cacheKey() const override { return "pmtiles:a"; }
  int minzoom() const override { return 0; }
  int maxzoom() const override { return 14; }
  void dispose() override { ++disposals; }
  // A count, not a flag, because the same archive goes through two rebuilds and must be disposed
  // in each.
  int disposals = 0;
};

// Fills in the theme and one attribution; providers and name stay empty for the test to set.
tilevane::Style readStyle(const tilevane::Json& document) {
  tilevane::Style style;
  style.theme = tilevane::ThemeReader().read(document);
  style.attributions = {tilevane::StyleAttribution::parse("<a href='x'>&copy; Makers</a>")};
  return style;
}

const tilevane::Json kStyleDocument = tilevane::Json::parse(R"({"version": 8, "sources": {"iran": {"type": "vector"}},
  "layers": [{"id": "land", "type": "fill", "source": "iran", "source-layer": "land"}]})");

TEST(IranMapStyle, RebuildsNetworkSourcesAsIranSourcesAndDropsTheRest) {
  map_testing::app();
  auto style = readStyle(kStyleDocument);
  // The arguments after the address are the largest zoom, then the smallest; the rebuilt provider
  // has to report the same 12 and 2.
  auto network = std::make_shared<tilevane::NetworkVectorTileProvider>("https://m/t/{z}/{x}/{y}.pbf", 12, 2);
  auto archive = std::make_shared<ArchiveLikeProvider>();
  auto relief = std::make_shared<tilevane::NetworkVectorTileProvider>("https://m/r/{z}/{x}/{y}.png", 22, 0);
  style.providers = tilevane::TileProviders({{"iran", network}, {"archive", archive}},
                                            {{"iran", tilevane::PromoteId("osm_id")}});
  // A network provider too, but listed as a raster source, which is enough for the rebuild to drop
  // it.
  style.rasterSources = {{"relief", tilevane::RasterTileSource{relief, 256, std::nullopt}}};
  // Kept aside because the style is moved from in the next statement.
  const auto theme = style.theme;
  auto rebuilt = rebuildIranStyle(std::move(style), nullptr, iranTileCachePrefix(3, std::string(64, 'a')), nullptr);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->theme, theme);
  ASSERT_EQ(rebuilt->providers.providers.size(), 1u);
  auto* iran = dynamic_cast<IranTileProvider*>(rebuilt->providers["iran"]);
  ASSERT_NE(iran, nullptr);
  // The key holds the address template with its placeholders, so a source has one key for its
  // tiles, and a different prefix separates them from those of another.
  EXPECT_EQ(iran->cacheKey(), iran->prefix() + "|https://m/t/{z}/{x}/{y}.pbf");
  EXPECT_EQ(iran->prefix().rfind("3:", 0), 0u);
  EXPECT_EQ(iran->maxRetries(), 0);
  EXPECT_EQ(iran->maxzoom(), 12);
  EXPECT_EQ(iran->minzoom(), 2);
  EXPECT_NE(rebuilt->providers.promoteIdOf("iran"), nullptr);
  EXPECT_TRUE(rebuilt->rasterSources.empty());
  EXPECT_TRUE(rebuilt->name.empty());
  // The rebuild disposes the old providers whether it replaces or drops them. The test's own
  // shared pointers keep them alive to be asked.
  EXPECT_TRUE(network->isDisposed());
  EXPECT_EQ(archive->disposals, 1);
  EXPECT_TRUE(relief->isDisposed());
  const IranMapStyle held(std::move(*rebuilt), nullptr);
  EXPECT_EQ(held.attributionTexts(), std::vector<std::string>{"© Makers"});

  // With no network source left there is no style to return, yet the archive is still disposed,
  // which brings its count to 2.
  auto archiveOnly = readStyle(kStyleDocument);
  archiveOnly.providers = tilevane::TileProviders({{"archive", archive}}, {});
  EXPECT_FALSE(rebuildIranStyle(std::move(archiveOnly), nullptr, "p", nullptr));
  EXPECT_EQ(archive->disposals, 2);
}

// Answers the style address with a document and everything else with 404.
class DocumentClient final : public tilevane::RangeHttpClient {
 public:
  explicit DocumentClient(std::string document) : document_(std::move(document)) {}
  // The address is taken by value, since a coroutine may still run after the caller's argument is
  // gone.
  QCoro::Task<tilevane::HttpAnswer> get(std::string url, std::optional<std::string>, std::size_t,
                                        tilevane::HttpHeaders) override {
    if (url != "https://m/style.json") co_return tilevane::HttpAnswer{404, {}, false};
    co_return tilevane::HttpAnswer{200, std::vector<std::uint8_t>(document_.begin(), document_.end()), false};
  }

 private:
  std::string document_;
};

TEST(IranMapStyle, AMegabyteOfAttributionMarkupIsReadAsPlainText) {
  map_testing::app();
  std::string attribution;
  // 65536 rounds of six characters give 393216 bytes and 131072 tags that are opened and not
  // closed, so a reader that recursed per tag would go that deep. The loop further down pads the
  // markup to 1048576 bytes.
  for (int i = 0; i < 1 << 16; ++i) attribution += "<b><i>";
  // The text stands between two long runs of tags, and its entity has to be decoded as well.
  attribution += "© Makers &amp; friends";
  while (attribution.size() < (std::size_t{1} << 20)) attribution += "<br/>";
  tilevane::Json document = tilevane::Json::parse(R"({"version": 8, "layers": [],
    "sources": {"iran": {"type": "vector", "tiles": ["https://m/t/{z}/{x}/{y}.pbf"]}}})");
  // Set on the parsed document, so dump does the JSON escaping.
  document["sources"]["iran"]["attribution"] = attribution;
  DocumentClient client(document.dump());
  const tilevane::StyleReader reader("https://m/style.json", {}, {}, client, "fa");
  auto read = await(reader.read(), [] {});
  auto rebuilt = rebuildIranStyle(std::move(read), nullptr, "p", nullptr);
  ASSERT_TRUE(rebuilt);
  const IranMapStyle style(std::move(*rebuilt), nullptr);
  EXPECT_EQ(style.attributionTexts(), std::vector<std::string>{"© Makers & friends"});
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
  // The days come first, then the megabytes. No days were stored, so 30 is the default, and the
  // stored 0 is read as 1.
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{30, 1}));

  auto cache = scope.read(mapCacheProvider);
  // Four of these are 1228800 bytes, more than the 1048576 of 1 MiB; three are 921600 and leave
  // room for what a record adds.
  const QByteArray big(300 * 1024, 'x');
  for (int i = 0; i < 4; ++i) {
    await(cache->write(MapSource::iranVector, "k" + std::to_string(i), MapCacheEntry{big, {}, time->now()}));
    // Gives each record its own time of last use, so that k0 is clearly the oldest.
    time->advance(std::chrono::seconds(1));
  }
  await(scope.read(mapCacheSettingsProvider.notifier()).save(14, 100));
  EXPECT_EQ(store->getInt(kMapCacheMbKey), 100);
  EXPECT_EQ(store->getInt(kMapRetentionDaysKey), 14);
  // 100 * 1048576 bytes.
  EXPECT_EQ(cache->localSizeLimit(), 104857600);
  EXPECT_EQ(cache->retention(), std::chrono::hours(24 * 14));
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{14, 100}));

  // A failed write changes neither the cache nor the state.
  store->setBeforeReplaceHookForTesting([] { return false; });
  // The hook makes the store's write fail. Since save throws with the old limit and state in
  // place, neither may be changed ahead of a successful write.
  EXPECT_THROW(await(scope.read(mapCacheSettingsProvider.notifier()).save(7, 50)), std::runtime_error);
  EXPECT_EQ(cache->localSizeLimit(), 104857600);
  EXPECT_EQ(scope.read(mapCacheSettingsProvider), (MapCacheSettingsState{14, 100}));

  // Choosing 1 MiB trims the folder to it, least recently used first.
  store->setBeforeReplaceHookForTesting({});
  await(scope.read(mapCacheSettingsProvider.notifier()).save(14, 1));
  // The folder is listed as soon as save has finished, so trimming has to be part of what save
  // waits for. Records lie in a subfolder named after their source.
  const auto left = QDir(dir.filePath("orvanta-map-v1/iranVector")).entryList(QDir::Files);
  EXPECT_EQ(left.size(), 3) << "three records of 300 KiB fit in 1 MiB";
  EXPECT_FALSE(left.contains(MapDiskStore::fileName("k0"))) << "the least recently used goes first";
}

TEST(MapCredentialTest, OnlyAWellFormedTokenCounts) {
  map_testing::app();
  // No token, an empty one, 64 lowercase hex digits and the same length in uppercase; only the
  // third counts.
  for (const auto& [given, present] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {std::nullopt, false}, {std::string(), false}, {std::string(64, 'b'), true}, {std::string(64, 'B'), false}}) {
    state::ProviderContainer scope({mapTokenReaderProvider.overrideWithValue([given] { return given; })});
    // The subscription lives until the end of the round, so the provider has a listener while it
    // is polled.
    auto sub = scope.listen(mapCredentialProvider, [](const auto*, const auto&) {});
    ASSERT_TRUE(testing::processEventsUntil([&] { return !scope.read(mapCredentialProvider).isLoading(); }));
    // The provider tells whether a token is present, not what it is.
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
  // An empty token still counts as success, as there is nothing to store; the read below shows
  // that it did not overwrite the first one.
  ASSERT_TRUE(keepInstallationMapToken(*secrets, QString()));
  EXPECT_EQ(secrets->read(kMapTokenSecret), token.toStdString());

  state::ProviderContainer scope({secretStoreProvider.overrideWithValue(std::shared_ptr<SecretStore>(secrets))});
  auto sub = scope.listen(mapCredentialProvider, [](const auto*, const auto&) {});
  ASSERT_TRUE(testing::processEventsUntil([&] { return !scope.read(mapCredentialProvider).isLoading(); }));
  EXPECT_TRUE(scope.read(mapCredentialProvider).value());

  // A container without overrides has to end in a plain false, not in an error or an endless
  // loading state.
  state::ProviderContainer bare;
  auto bareSub = bare.listen(mapCredentialProvider, [](const auto*, const auto&) {});
  ASSERT_TRUE(testing::processEventsUntil([&] { return !bare.read(mapCredentialProvider).isLoading(); }));
  EXPECT_FALSE(bare.read(mapCredentialProvider).value()) << "no secret store, no token";
}

TEST(MapCredentialTest, AStoreThatCannotKeepTheTokenSaysSoAndHoldsNothing) {
  MemorySecretStore secrets;
  secrets.setFailWritesForTesting(true);
  // The failed write comes back as false, so the caller can tell that the token was not kept.
  EXPECT_FALSE(keepInstallationMapToken(secrets, QString(64, QChar('d'))));
  EXPECT_EQ(secrets.read(kMapTokenSecret), std::nullopt);
}

}  // namespace
}  // namespace orvanta
