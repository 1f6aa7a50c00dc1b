// The settings through the real key-value store file: what is saved comes
// back after a restart (a new store over the same file), and values that
// someone else wrote with another type read as the defaults.
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "features/settings/data/key_value_settings_store.h"
#include "features/settings/data/settings_keys.h"
#include "features/settings/data/settings_repository.h"
#include "features/settings/data/settings_repository_provider.h"

namespace orvanta {
namespace {

class SettingsStoreFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  std::shared_ptr<KeyValueStore> openStore() { return KeyValueStore::load(dir.filePath("store.json")); }

  // The repository as the application builds it: through the provider.
  std::shared_ptr<SettingsRepository> repositoryOver(std::shared_ptr<KeyValueStore> store,
                                                    std::unique_ptr<state::ProviderContainer>& scope) {
    scope = std::make_unique<state::ProviderContainer>(
        std::vector<state::Override>{sharedPreferencesProvider.overrideWithValue(std::move(store))});
    return scope->read(settingsRepositoryProvider);
  }

  QTemporaryDir dir;
};

const AppSettings kChanged(AppLanguage::arabic, CalendarSystem::gregorian, false, ThemePreference::dark,
                           AppPaletteId::saffron, 1.25, 0.9, 1.45, -2, 17360, false, false);

TEST_F(SettingsStoreFile, SavedSettingsSurviveARestart) {
  {
    std::unique_ptr<state::ProviderContainer> scope;
    auto repository = repositoryOver(openStore(), scope);
    EXPECT_EQ(repository->load(), AppSettings());
    EXPECT_TRUE(repository->save(kChanged));
    EXPECT_TRUE(repository->saveHijriOffset(kChanged));
    // The same run sees its own writes.
    EXPECT_EQ(repository->load(), kChanged);
  }
  // A new run: a new store over the same file.
  std::unique_ptr<state::ProviderContainer> scope;
  auto store = openStore();
  auto repository = repositoryOver(store, scope);
  EXPECT_EQ(repository->load(), kChanged);

  // The stored types and texts are the stored format the backup copies.
  EXPECT_EQ(store->getString(settings_keys::language), "ar");
  EXPECT_EQ(store->getString(settings_keys::primaryCalendar), "gregorian");
  EXPECT_EQ(store->getString(settings_keys::theme), "dark");
  EXPECT_EQ(store->getString(settings_keys::palette), "saffron");
  EXPECT_EQ(store->getBool(settings_keys::showOtherCalendars), false);
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 1.25);
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (std::vector<std::string>{"17360", "-2"}));
}

TEST_F(SettingsStoreFile, ScalesOfOneAreStoredAsRealNumbers) {
  // 1.0 must come back as a real, not as an integer the typed reader refuses.
  {
    SettingsRepository repository(std::make_shared<KeyValueSettingsStore>(openStore()));
    ASSERT_TRUE(repository.save(AppSettings().withTextScale(1.0).withDayNumberScale(1.6)));
  }
  auto store = openStore();
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 1.0);
  EXPECT_EQ(SettingsRepository(std::make_shared<KeyValueSettingsStore>(store)).load().dayNumberScale(), 1.6);
}

TEST_F(SettingsStoreFile, ValuesOfAnotherTypeReadAsDefaults) {
  {
    auto store = openStore();
    store->setInt(settings_keys::language, 1);
    store->setBool(settings_keys::primaryCalendar, true);
    store->setString(settings_keys::showOtherCalendars, "false");
    store->setInt(settings_keys::textScale, 2);  // an integer, not a real
    store->setString(settings_keys::dayNumberScale, "1.5");
    store->setStringList(settings_keys::theme, {"dark"});
    store->setDouble(settings_keys::showMoonInScorpio, 0.0);
    store->setInt(settings_keys::autoReceiveOfficialCalendar, 0);
    store->setString(settings_keys::hijriMonthOffset, "17360,2");
    store->setString(settings_keys::legacyHijriDayOffset, "2");
  }
  SettingsRepository repository(std::make_shared<KeyValueSettingsStore>(openStore()));
  EXPECT_EQ(repository.load(), AppSettings());
}

TEST_F(SettingsStoreFile, LegacyOffsetIsRetiredOnDiskOnceThePairIsWritten) {
  {
    auto store = openStore();
    store->setInt(settings_keys::legacyHijriDayOffset, 1);
  }
  {
    SettingsRepository repository(std::make_shared<KeyValueSettingsStore>(openStore()));
    const AppSettings loaded = repository.load();
    EXPECT_EQ(loaded.hijriDayOffset(), 1);
    EXPECT_EQ(loaded.hijriOffsetMonthIndex(), std::nullopt);
    EXPECT_TRUE(repository.saveHijriOffset(loaded.withHijriOffsetMonthIndex(17352)));
  }
  auto store = openStore();
  EXPECT_FALSE(store->containsKey(settings_keys::legacyHijriDayOffset));
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (std::vector<std::string>{"17352", "1"}));
}

}  // namespace
}  // namespace orvanta
