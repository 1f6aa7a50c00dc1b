/*
 * Checks the backup format and how it meets the store. On the way out, collect picks the allowed
 * preferences from the store and encode writes them as typed entries under a header. On the way
 * in, tryParse accepts or refuses a text as a whole and apply makes the store's allowed keys match
 * the file. One allow list covers preferences and another covers widgets, and keys outside them
 * pass through untouched or unread. The store tests use a real file, so they can compare its bytes
 * before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/qt_app.h"
#include "features/backup/data/user_backup_store.h"
#include "features/backup/domain/user_backup.h"

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Json = nlohmann::ordered_json;

// Builds a file with a valid header around the given preferences. The extra text goes between two
// members, so it has to begin with its own comma.
std::string fileWith(const std::string& preferences, const std::string& extra = "") {
  return R"({"format":1,"app":"orvanta")" + extra + R"(,"preferences":)" + preferences + "}";
}

TEST(UserBackupFormat, TheAllowListsDecideWhatABackupTouches) {
  // Some names are allowed by prefix and some only in full: other tests here use made-up keys
  // under "settings." and "prayer.", while "weather.location.v2" fails beside the allowed v1.
  // Matching is case-sensitive, and "settings" without its dot is no match.
  const std::vector<std::pair<std::string, bool>> keys = {
      {"weather.location.v1", true},      {"weather.recentLocations.v1", true},
      {"adhan.catalog", true},            {"calendar.followedOccasions", true},
      {"settings.language", true},        {"settings.windowsTrayMode", true},
      {"settings.map.localCacheMb", true}, {"prayer.alerts", true},
      {"work_shift.settings.v1", true},   {"reminders.v1", true},
      {"notifications.persistent.v1", true},
      {"windows.tray.mode", false},       {"device.id", false},
      {"inbox.protected.cache", false},   {"weather.cache.v1.tehran", false},
      {"occasions.snapshot.v2", false},   {"selected_air_map_city", false},
      {"settings", false},                {"Settings.language", false},
      {"weather.location.v2", false},     {"", false},
      // Rescued copies of unreadable reminders: no restore may delete them.
      {"rescued.reminders.v1.1", false},
  };
  for (const auto& [key, allowed] : keys) EXPECT_EQ(UserBackup::allowed(key), allowed) << key;
  for (const auto& [key, allowed] : std::vector<std::pair<std::string, bool>>{
           {"config.1", true}, {"template.a", true}, {"weatherRefreshMinutes", true},
           {"weatherRefreshPeriod", true}, {"weatherRefresh", false}, {"settings.language", false}}) {
    // Widget keys have a list of their own: "settings.language" is allowed as a preference but not
    // here, and "weatherRefresh" alone is not enough.
    EXPECT_EQ(UserBackup::widgetAllowed(key), allowed) << key;
  }
}

TEST(UserBackupFormat, StoredValuesParseByTheirTag) {
  struct Case {
    const char* json;
    std::optional<PreferenceValue> value;
  };
  // An int tag takes any JSON number and cuts it toward zero, so 3.7 gives 3 and -3.7 gives -3.
  // The result has to fit 64 signed bits: -9223372036854775808 is the lowest that does, and
  // 9223372036854775808 is one too many. A double tag accepts the integer 2 as 2.0, but a number
  // is never read from a string nor a bool from a number.
  const std::vector<Case> cases = {
      {R"({"t":"string","v":"fa"})", std::string("fa")},
      {R"({"t":"bool","v":false})", false},
      {R"({"t":"int","v":5})", std::int64_t(5)},
      {R"({"t":"int","v":3.7})", std::int64_t(3)},
      {R"({"t":"int","v":-3.7})", std::int64_t(-3)},
      {R"({"t":"int","v":-9223372036854775808})", std::numeric_limits<std::int64_t>::min()},
      {R"({"t":"double","v":2})", 2.0},
      {R"({"t":"double","v":0.25})", 0.25},
      {R"({"t":"strings","v":["a","ب"]})", std::vector<std::string>{"a", "ب"}},
      {R"({"t":"strings","v":[]})", std::vector<std::string>{}},
      {R"({"t":"int","v":"5"})", std::nullopt},
      {R"({"t":"int","v":9223372036854775808})", std::nullopt},
      {R"({"t":"int","v":1e19})", std::nullopt},
      {R"({"t":"int","v":-1e300})", std::nullopt},
      {R"({"t":"bool","v":1})", std::nullopt},
      {R"({"t":"string","v":null})", std::nullopt},
      {R"({"t":"string"})", std::nullopt},
      {R"({"t":"strings","v":["a",1]})", std::nullopt},
      {R"({"t":"list","v":[]})", std::nullopt},
      {R"({"t":1,"v":1})", std::nullopt},
      {R"(["string","x"])", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = StoredValue::parse(Json::parse(c.json));
    // An assertion, so that the loop body below reads the expected value only when there is one.
    ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.json;
    if (parsed) {
      EXPECT_EQ(parsed->value(), *c.value) << c.json;
    }
    // Whatever parses writes back with the tag of its value and reads again.
    if (parsed) {
      EXPECT_EQ(StoredValue::parse(parsed->toJson()), parsed) << c.json;
    }
  }
}

TEST(UserBackupFormat, FilesAreAcceptedOrRefusedAsAWhole) {
  const std::string rota = R"({"t":"string","v":"{\"cycle\":[]}"})";
  struct Case {
    std::string text;
    bool valid;
    // How many preferences are kept after the keys that are not allowed have been dropped.
    std::size_t preferences = 0;
  };
  // A key that is not allowed is skipped without looking at its value, so the malformed
  // "device.id" does no harm and one preference remains. An allowed key with a bad value refuses
  // the whole file, and the widgets follow the same rule. A null section counts as missing, and
  // format 1.0 equals 1.
  const std::vector<Case> cases = {
      {R"({"format":1,"app":"orvanta"})", true},
      {R"({"format":1.0,"app":"orvanta","preferences":null,"widgets":null})", true},
      {fileWith(R"({"settings.language":{"t":"string","v":"fa"},"device.id":{"t":"int","v":"x"}})"), true, 1},
      {fileWith(R"({"work_shift.settings.v1":)" + rota + "}"), true, 1},
      {fileWith("{}", R"(,"widgets":{"config.1":{"t":"int","v":1},"other":5})"), true},
      {R"({"format":2,"app":"orvanta"})", false},
      {R"({"format":"1","app":"orvanta"})", false},
      {R"({"app":"orvanta"})", false},
      {R"({"format":1,"app":"other"})", false},
      {R"([{"format":1,"app":"orvanta"}])", false},
      {fileWith(R"({"settings.x":{"t":"int","v":"5"}})"), false},
      {fileWith("[]"), false},
      {fileWith("{}", R"(,"widgets":{"config.1":{"t":"int"}})"), false},
      {fileWith("{}", R"(,"widgets":"none")"), false},
      {fileWith(R"({"work_shift.settings.v1":{"t":"string","v":"not a rota"}})"), false},
      {fileWith(R"({"work_shift.settings.v1":{"t":"int","v":1}})"), false},
      // The rota decoder refuses a start date that is no real day and a text that is no JSON object.
      {fileWith(R"({"work_shift.settings.v1":{"t":"string","v":"{\"startDateIso\":\"2024-02-30\"}"}})"), false},
      {fileWith(R"({"work_shift.settings.v1":{"t":"string","v":"[]"}})"), false},
      {"", false},
      {"{", false},
      {R"({"format":1,"app":"orvanta"} trailing)", false},
      // Ill-formed UTF-8 in a text, and a lone surrogate escape.
      {fileWith("{\"settings.x\":{\"t\":\"string\",\"v\":\"\xC3\x28\"}}"), false},
      {fileWith(R"({"settings.x":{"t":"string","v":"\ud800"}})"), false},
      // Nesting beyond any backup's shape.
      {fileWith("{}", R"(,"x":)" + std::string(40, '[') + std::string(40, ']')), false},
  };
  for (const auto& c : cases) {
    const auto file = UserBackup::tryParse(c.text);
    EXPECT_EQ(file.has_value(), c.valid) << c.text;
    if (file) {
      EXPECT_EQ(file->preferences.size(), c.preferences) << c.text;
    }
  }
}

TEST(UserBackupFormat, TheLengthLimitCountsUtf16UnitsAndIsInclusive) {
  // Builds a valid file of the wanted length in UTF-16 units by filling an unknown member, which
  // the parser ignores, with one repeated letter.
  auto padded = [](std::size_t units, const std::string& unit) {
    std::string text = R"({"format":1,"app":"orvanta","pad":")";
    // The opening text is 35 ASCII characters, where bytes and UTF-16 units are the same, so base
    // is 37.
    const std::size_t base = text.size() + 2;  // closing quote and brace
    std::string pad;
    // The four-byte letter takes a surrogate pair, hence the step of 2. When the room left is odd
    // the last letter goes one unit past the target, which does not matter for a file meant to be
    // too long.
    for (std::size_t n = base; n < units; n += unit == "\xF0\x9F\x98\x80" ? 2 : 1) pad += unit;
    return text + pad + "\"}";
  };
  // Exactly at the limit is accepted and one unit more is refused.
  EXPECT_TRUE(UserBackup::tryParse(padded(UserBackup::kMaxTextLength, "a")));
  EXPECT_FALSE(UserBackup::tryParse(padded(UserBackup::kMaxTextLength + 1, "a")));
  // Two-byte letters count once: 2,000,000 letters is far more bytes, still accepted.
  EXPECT_TRUE(UserBackup::tryParse(padded(UserBackup::kMaxTextLength, "\xD8\xA8")));
  // Four-byte letters count twice.
  EXPECT_FALSE(UserBackup::tryParse(padded(UserBackup::kMaxTextLength + 2, "\xF0\x9F\x98\x80")));
}

TEST(UserBackupFormat, EncodingWritesTheHeaderAndOnlyAllowedEntries) {
  // The entries come out in the order given here and not sorted: "settings.language" stays ahead
  // of "prayer.count", with "device.id" left out between them.
  const StoredValues preferences = {{"settings.language", StoredValue(std::string("fa"))},
                                    {"device.id", StoredValue(std::string("I-1"))},
                                    {"prayer.count", StoredValue(std::int64_t(3))}};
  const StoredValues widgets = {{"config.a", StoredValue(true)}, {"other", StoredValue(true)}};
  // The 28,123 milliseconds become the 28.123 at the end of the written time, always in UTC as the
  // Z says.
  const auto at = std::chrono::sys_days{std::chrono::year{2026} / 12 / 17} + std::chrono::hours(2) +
                  std::chrono::minutes(10) + std::chrono::milliseconds(28'123);
  EXPECT_EQ(UserBackup::encode(preferences, widgets, at),
            R"({"format":1,"app":"orvanta","exportedAt":"2026-12-17T02:10:28.123Z","preferences":)"
            R"({"settings.language":{"t":"string","v":"fa"},"prayer.count":{"t":"int","v":3}},)"
            R"("widgets":{"config.a":{"t":"bool","v":true}}})");
}

class UserBackupStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("store.json"));
    store = KeyValueStore::load(path);
  }
  // Gives the file's raw bytes, or an empty array if it cannot be opened, so a test can show that
  // nothing at all was rewritten.
  QByteArray readFile() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString path;
  std::shared_ptr<KeyValueStore> store;
};

TEST_F(UserBackupStoreTest, ARoundTripKeepsEveryAllowedValueAndItsType) {
  ASSERT_TRUE(store->setString("settings.language", "fa"));
  ASSERT_TRUE(store->setBool("settings.showOtherCalendars", true));
  ASSERT_TRUE(store->setInt("settings.map.localCacheMb", 250));
  // A whole number stored as a double; it has to be written as 1.0 under the double tag, or it
  // would come back as an int.
  ASSERT_TRUE(store->setDouble("settings.textScale", 1.0));
  ASSERT_TRUE(store->setStringList("calendar.followedOccasions", {"a", "b"}));
  // An allowed key with a value the rota decoder refuses. Collect leaves it out, because tryParse
  // would refuse a whole file that contained it.
  ASSERT_TRUE(store->setString("work_shift.settings.v1", "not a rota"));
  ASSERT_TRUE(store->setString("device.id", "I-abc"));
  ASSERT_TRUE(store->setString("windows.tray.mode", "persian"));

  const auto collected = UserBackup::collect(*store);
  std::vector<std::string> keys;
  for (const auto& [key, value] : collected) keys.push_back(key);
  // In the order they were stored, without the broken rota and the two keys that are not allowed.
  EXPECT_THAT(keys, ElementsAre("settings.language", "settings.showOtherCalendars", "settings.map.localCacheMb",
                                "settings.textScale", "calendar.followedOccasions"));
  const std::string text = UserBackup::encode(collected, {}, std::chrono::system_clock::now());
  EXPECT_NE(text.find(R"("calendar.followedOccasions":{"t":"strings","v":["a","b"]})"), std::string::npos);
  EXPECT_NE(text.find(R"("settings.textScale":{"t":"double","v":1.0})"), std::string::npos);

  // Change everything, then restore.
  ASSERT_TRUE(store->setString("settings.language", "en"));
  // Changes the type as well as the value, so the restore has to bring back both.
  ASSERT_TRUE(store->setInt("settings.textScale", 2));
  ASSERT_TRUE(store->remove("calendar.followedOccasions"));
  ASSERT_TRUE(store->setString("prayer.extra", "x"));
  const auto file = UserBackup::tryParse(text);
  ASSERT_TRUE(file);
  UserBackup::apply(*store, *file);
  // Loading the file again checks what reached the disk and not just what the first store holds in
  // memory.
  auto reopened = KeyValueStore::load(path);
  EXPECT_EQ(reopened->getString("settings.language"), "fa");
  EXPECT_EQ(reopened->getBool("settings.showOtherCalendars"), true);
  EXPECT_EQ(reopened->getInt("settings.map.localCacheMb"), 250);
  EXPECT_EQ(reopened->getDouble("settings.textScale"), 1.0);
  EXPECT_EQ(reopened->getStringList("calendar.followedOccasions"), (std::vector<std::string>{"a", "b"}));
  // Allowed keys the file lacks are gone; others are untouched.
  EXPECT_FALSE(reopened->containsKey("prayer.extra"));
  // The rota was never collected, so the file lacks it, and the restore removes it like any other
  // missing allowed key.
  EXPECT_FALSE(reopened->containsKey("work_shift.settings.v1"));
  EXPECT_EQ(reopened->getString("device.id"), "I-abc");
  EXPECT_EQ(reopened->getString("windows.tray.mode"), "persian");
}

TEST_F(UserBackupStoreTest, AnEmptyFileRemovesEveryAllowedKey) {
  ASSERT_TRUE(store->setString("settings.language", "fa"));
  ASSERT_TRUE(store->setString("weather.cache.v1.x", "{}"));
  // A file without a preferences member counts as one with no preferences, so every allowed key is
  // missing from it and goes.
  UserBackup::apply(*store, *UserBackup::tryParse(R"({"format":1,"app":"orvanta"})"));
  EXPECT_THAT(store->keys(), ElementsAre("weather.cache.v1.x"));
}

TEST_F(UserBackupStoreTest, ARestoreThatCannotBeSavedChangesNothing) {
  ASSERT_TRUE(store->setString("settings.language", "fa"));
  ASSERT_TRUE(store->setString("prayer.alerts", "{}"));
  const QByteArray before = readFile();
  store->setBeforeReplaceHookForTesting([] { return false; });
  // Applied, this would change the language and remove "prayer.alerts", so the checks below cover
  // both a changed key and a removed one.
  const auto file = UserBackup::tryParse(fileWith(R"({"settings.language":{"t":"string","v":"en"}})"));
  ASSERT_TRUE(file);
  EXPECT_THROW(UserBackup::apply(*store, *file), BackupApplyError);
  // The values in memory have to go back along with the failed write; otherwise a later save would
  // put the half-done restore on disk.
  EXPECT_EQ(store->getString("settings.language"), "fa");
  EXPECT_EQ(store->getString("prayer.alerts"), "{}");
  EXPECT_EQ(readFile(), before);

  // Preferences that break the rota rule are refused before anything moves.
  store->setBeforeReplaceHookForTesting({});
  // Built by hand because tryParse would never return it: the rota has to be a string. Apply
  // checks the rule again itself, and with the hook cleared that check is what stops the write,
  // hence the other error type.
  UserBackupFile bad{{{"work_shift.settings.v1", StoredValue(std::int64_t(1))}}, {}};
  EXPECT_THROW(UserBackup::apply(*store, bad), BackupFormatError);
  EXPECT_EQ(readFile(), before);
}

}  // namespace
}  // namespace orvanta
