/*
 * Checks how settings are read from and written to the key-value store. Loading is lenient:
 * absent, mistyped or unknown values give defaults, out-of-range numbers are clamped, and nothing
 * is written. Saving has two paths, save() for the ten plain keys and saveHijriOffset() for the
 * correction's pair, which also removes the key of earlier versions. Either one returns false and
 * makes a single report when a write fails. The fixture collects these reports, while the last
 * test follows them to Qt's message handler.
 */
#include "features/settings/data/settings_repository.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include "features/settings/data/settings_keys.h"
#include "memory_settings_store.h"

namespace orvanta {
namespace {

using testing::MemorySettingsStore;
using Strings = std::vector<std::string>;

// One call of the reporter: the event tells which kind of save failed, the detail names the keys
// concerned.
struct Reported {
  std::string event;
  std::string detail;
};

class SettingsRepositoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<MemorySettingsStore> store = std::make_shared<MemorySettingsStore>();
  std::vector<Reported> reports;
  // Declared last because it is built from the store and its reporter appends to the reports.
  SettingsRepository repository{store, [this](const std::string& event, const std::string& detail) {
                                  reports.push_back({event, detail});
                                }};
};

TEST_F(SettingsRepositoryTest, EmptyStoreLoadsTheDefaults) { EXPECT_EQ(repository.load(), AppSettings()); }

TEST_F(SettingsRepositoryTest, EnumerationTexts) {
  struct Case {
    const char* language;
    AppLanguage expected;
  };
  // The language is read loosely: case does not matter and a region is ignored, so "en-US" is
  // English and "AR" Arabic. An unsupported one such as "de" gives the default, Persian.
  for (const Case& c : {Case{"en-US", AppLanguage::english}, Case{"AR", AppLanguage::arabic},
                        Case{"de", AppLanguage::persian}, Case{"", AppLanguage::persian}}) {
    store->values[std::string(settings_keys::language)] = std::string(c.language);
    EXPECT_EQ(repository.load().language(), c.expected) << c.language;
  }
  store->values[std::string(settings_keys::primaryCalendar)] = std::string("Hijri");
  store->values[std::string(settings_keys::theme)] = std::string("dark");
  store->values[std::string(settings_keys::palette)] = std::string("lilac");
  // Unlike the language, the calendar's text has to match in case: "Hijri" gives the default and
  // "hijri" below is accepted. A bad value spoils only its own field, so the theme and palette
  // still load.
  EXPECT_EQ(repository.load().primaryCalendar(), CalendarSystem::persian);
  EXPECT_EQ(repository.load().theme(), ThemePreference::dark);
  EXPECT_EQ(repository.load().palette(), AppPaletteId::lilac);
  store->values[std::string(settings_keys::primaryCalendar)] = std::string("hijri");
  EXPECT_EQ(repository.load().primaryCalendar(), CalendarSystem::hijri);
}

TEST_F(SettingsRepositoryTest, ScalesAreClampedOnLoadButNotRewritten) {
  store->values[std::string(settings_keys::textScale)] = 2.5;
  store->values[std::string(settings_keys::dayNumberScale)] = 0.5;
  EXPECT_EQ(repository.load().textScale(), 1.6);
  EXPECT_EQ(repository.load().dayNumberScale(), 0.85);
  // The clamp shows in the loaded settings alone; the store keeps 2.5 until a save replaces it.
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 2.5);
  EXPECT_EQ(store->writes, 0);
}

TEST_F(SettingsRepositoryTest, ValuesOfAnotherTypeReadAsTheDefault) {
  store->values[std::string(settings_keys::language)] = true;
  // The default is true, so reading this text as a boolean would show in the comparison.
  store->values[std::string(settings_keys::showOtherCalendars)] = std::string("false");
  // An integer is not taken for a real number. Were it converted, 2 would be clamped to 1.6 and
  // differ from the default 1.0.
  store->values[std::string(settings_keys::textScale)] = std::int64_t{2};
  store->values[std::string(settings_keys::palette)] = 3.0;
  store->values[std::string(settings_keys::showMoonInScorpio)] = Strings{"false"};
  EXPECT_EQ(repository.load(), AppSettings());
}

TEST_F(SettingsRepositoryTest, HijriCorrectionPair) {
  struct Case {
    // Nullopt means that the key is absent, which is not the same as a stored empty list.
    std::optional<Strings> pair;
    std::optional<std::int64_t> legacy;
    // Valid indexes run from 0 to 115967. By year × 12 + month − 13, 0 is month 1 of year 1 (12 +
    // 1 − 13) and 115967 is month 12 of year 9664 (115968 + 12 − 13).
    std::optional<int> index;
    std::optional<int> offset;
  };
  // The two halves fail differently. An unreadable or overflowing offset is dropped while its
  // month stays; a bad month or a list that has not exactly two items drops both. Offsets are
  // clamped, 7 to 3 and -9 to -3, and spaces around a number or a leading plus are accepted.
  const Case cases[] = {
      {Strings{"17352", "2"}, std::nullopt, 17352, 2},
      {Strings{"17352", "7"}, std::nullopt, 17352, 3},
      {Strings{"17352", "-9"}, std::nullopt, 17352, -3},
      {Strings{"17352", "x"}, std::nullopt, 17352, std::nullopt},
      {Strings{"17352", "99999999999999999999"}, std::nullopt, 17352, std::nullopt},
      {Strings{" 0 ", "+1"}, std::nullopt, 0, 1},
      {Strings{"115967", "1"}, std::nullopt, 115967, 1},
      {Strings{"115968", "1"}, std::nullopt, std::nullopt, std::nullopt},
      {Strings{"-1", "1"}, std::nullopt, std::nullopt, std::nullopt},
      {Strings{"1.5", "1"}, std::nullopt, std::nullopt, std::nullopt},
      {Strings{"17352"}, std::nullopt, std::nullopt, std::nullopt},
      {Strings{"17352", "1", "2"}, std::nullopt, std::nullopt, std::nullopt},
      // Once a pair was saved, the earlier key is never consulted.
      {Strings{}, 2, std::nullopt, std::nullopt},
      {Strings{"bad", "1"}, 2, std::nullopt, std::nullopt},
      // Without the pair key, the earlier key, clamped and without a month.
      {std::nullopt, -5, std::nullopt, -3},
      {std::nullopt, 1, std::nullopt, 1},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // A pair left over from the row before would hide the earlier key in the rows that have no
    // pair.
    store->values.clear();
    if (c.pair) store->values[std::string(settings_keys::hijriMonthOffset)] = *c.pair;
    if (c.legacy) store->values[std::string(settings_keys::legacyHijriDayOffset)] = *c.legacy;
    const AppSettings loaded = repository.load();
    // The first item is read only after the check for an empty list, since one row has none.
    const std::string label = c.pair ? (c.pair->empty() ? "[]" : "[" + (*c.pair)[0] + ", ...]") : "<absent>";
    EXPECT_EQ(loaded.hijriOffsetMonthIndex(), c.index) << label;
    EXPECT_EQ(loaded.hijriDayOffset(), c.offset) << label;
  }
}

TEST_F(SettingsRepositoryTest, SaveWritesTheTenKeysWithTheirTypesAndLoadsBack) {
  // Neither this key nor the map's below belongs to the plain settings, so save() must leave both
  // alone. They are put into the map directly and do not add to the count of ten.
  store->values[std::string(settings_keys::legacyHijriDayOffset)] = std::int64_t{1};
  store->values["settings.map.localCacheMb"] = std::int64_t{512};
  const AppSettings settings = AppSettings()
                                   .withLanguage(AppLanguage::english)
                                   .withPrimaryCalendar(CalendarSystem::gregorian)
                                   .withShowOtherCalendars(false)
                                   .withTheme(ThemePreference::light)
                                   .withPalette(AppPaletteId::peach)
                                   .withTextScale(1.3)
                                   .withDayNumberScale(1.1)
                                   .withPrayerTimeScale(0.9)
                                   .withShowMoonInScorpio(false)
                                   .withAutoReceiveOfficialCalendar(false);
  EXPECT_TRUE(repository.save(settings));
  EXPECT_EQ(store->writes, 10);
  EXPECT_EQ(store->getString(settings_keys::language), "en");
  EXPECT_EQ(store->getString(settings_keys::primaryCalendar), "gregorian");
  EXPECT_EQ(store->getBool(settings_keys::showOtherCalendars), false);
  EXPECT_EQ(store->getString(settings_keys::theme), "light");
  EXPECT_EQ(store->getString(settings_keys::palette), "peach");
  EXPECT_EQ(store->getDouble(settings_keys::textScale), 1.3);
  EXPECT_EQ(store->getBool(settings_keys::autoReceiveOfficialCalendar), false);
  // Nothing deleted, no correction written.
  EXPECT_TRUE(store->containsKey(settings_keys::legacyHijriDayOffset));
  EXPECT_TRUE(store->containsKey("settings.map.localCacheMb"));
  EXPECT_FALSE(store->containsKey(settings_keys::hijriMonthOffset));
  // No pair was saved, so load() still picks up the offset 1 from the earlier key. It is cleared
  // here because the saved settings had none.
  EXPECT_EQ(repository.load().withHijriDayOffset(std::nullopt), settings);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsRepositoryTest, FailedSaveWritesTheRestAndIsReported) {
  store->failingKeys = {std::string(settings_keys::theme), std::string(settings_keys::textScale)};
  const AppSettings settings = AppSettings().withPalette(AppPaletteId::forest).withTheme(ThemePreference::dark);
  EXPECT_FALSE(repository.save(settings));
  // The count includes the two failed attempts, so a failure does not stop the keys that follow.
  EXPECT_EQ(store->writes, 10);
  EXPECT_EQ(store->getString(settings_keys::palette), "forest");
  // Two failed keys make one report that names both. The assertion ends the test before reports[0]
  // could be read from an empty vector.
  ASSERT_EQ(reports.size(), 1u);
  // Spelled out instead of using the constant, so that a changed event name is noticed.
  EXPECT_EQ(reports[0].event, "settings.save_failed");
  EXPECT_NE(reports[0].detail.find("settings.theme"), std::string::npos);
  EXPECT_NE(reports[0].detail.find("settings.textScale"), std::string::npos);
}

TEST_F(SettingsRepositoryTest, SaveHijriOffsetWritesThePairThenRetiresTheEarlierKey) {
  store->values[std::string(settings_keys::legacyHijriDayOffset)] = std::int64_t{1};
  // The old offset 1 and the new -2 differ, so the load below shows which key was used.
  EXPECT_TRUE(repository.saveHijriOffset(AppSettings().withHijriDayOffset(-2).withHijriOffsetMonthIndex(17360)));
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), (Strings{"17360", "-2"}));
  EXPECT_FALSE(store->containsKey(settings_keys::legacyHijriDayOffset));
  EXPECT_EQ(repository.load().hijriDayOffset(), -2);

  // Half a pair is written as the empty list.
  store->values[std::string(settings_keys::legacyHijriDayOffset)] = std::int64_t{1};
  EXPECT_TRUE(repository.saveHijriOffset(AppSettings().withHijriDayOffset(2)));
  // An offset without a month cannot be bound, so it is not kept. The empty list still counts as a
  // saved pair, and the earlier key goes as well.
  EXPECT_EQ(store->getStringList(settings_keys::hijriMonthOffset), Strings{});
  EXPECT_FALSE(store->containsKey(settings_keys::legacyHijriDayOffset));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SettingsRepositoryTest, FailedPairWriteKeepsTheEarlierKeyAndIsReported) {
  store->values[std::string(settings_keys::legacyHijriDayOffset)] = std::int64_t{1};
  store->failingKeys = {std::string(settings_keys::hijriMonthOffset)};
  EXPECT_FALSE(repository.saveHijriOffset(AppSettings().withHijriDayOffset(1).withHijriOffsetMonthIndex(17352)));
  // The earlier key may go only after the pair is written; removed sooner, a failed write could
  // leave no correction for the next start.
  EXPECT_TRUE(store->containsKey(settings_keys::legacyHijriDayOffset));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].event, "settings.hijri_offset_save_failed");

  reports.clear();
  store->failingKeys = {std::string(settings_keys::legacyHijriDayOffset)};
  // Now the pair is written but the removal fails. That alone makes the result false, and the
  // report names the earlier key.
  EXPECT_FALSE(repository.saveHijriOffset(AppSettings().withHijriDayOffset(1).withHijriOffsetMonthIndex(17352)));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].detail.find("settings.hijriDayOffset"), std::string::npos);
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

// Without a reporter of its own (as the app builds it), a failed write goes to
// the diagnostics under its dotted event name.
TEST(SettingsRepositoryDefaultReporting, FailedWritesReachTheDiagnostics) {
  // Static because the handler is a plain function pointer: its lambda can capture nothing and
  // reaches only static or global data. Clearing it next keeps a repeated run in the same process
  // from counting old lines.
  static QStringList lines;
  lines.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { lines.append(message); });
  auto store = std::make_shared<testing::MemorySettingsStore>();
  store->failingKeys = {std::string(settings_keys::theme), std::string(settings_keys::hijriMonthOffset)};
  // Built without a reporter, unlike in the fixture, so the default reporting is used.
  SettingsRepository repository(store);
  AppSettings settings;
  // The results are kept and checked later, so that the handler is in place for the two saves
  // only.
  const bool saved = repository.save(settings);
  const bool pairSaved = repository.saveHijriOffset(settings);
  // The handler applies to the whole process and has to be put back, or later messages would go on
  // landing in this list.
  qInstallMessageHandler(previous);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(pairSaved);
  // filter() keeps the lines that contain the event name, so each failed save must have logged
  // exactly one.
  EXPECT_EQ(lines.filter(QString::fromUtf8(SettingsRepository::kSaveFailedEvent)).size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QString::fromUtf8(SettingsRepository::kHijriOffsetSaveFailedEvent)).size(), 1);
}

}  // namespace
}  // namespace orvanta
