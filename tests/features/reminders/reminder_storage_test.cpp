/*
 * Feeds damaged reminder data to the codec and the repository, and checks that nothing stored is
 * lost. The codec tests work on plain text. The repository tests share one key-value store in a
 * temporary folder, put a raw value under the reminders key, load it, save over it and compare the
 * stored text exactly. Bad records inside a readable list travel with the list, while a value that
 * is no list is copied to a numbered rescue key before a save may replace it. A before-replace
 * hook that returns false makes the store's writes fail.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "core/storage/key_value_store.h"
#include "features/reminders/data/reminder_list_codec.h"
#include "features/reminders/data/reminder_repository.h"
#include "reminder_test_support.h"

namespace orvanta {
namespace {

using namespace reminder_testing;
using Json = nlohmann::ordered_json;

// Goes through the same toJson() as real events, so the expected strings can be compared character
// by character with what encode and save produce.
std::string recordText(const std::string& id) {
  return event(id, rule(RecurrenceFrequency::once, greg(2025, 3, 21))).toJson().dump();
}

// Of the four elements a, b, null and c, the second and third are no events. Encoding gives a, c,
// b, null: the bad ones lose their place in the list but not their text.
TEST(ReminderListCodec, BadElementsAreKeptVerbatimAfterTheEvents) {
  const std::string text = "[" + recordText("a") + R"(,{"id":"b","title":"no createdAt"},null,)" + recordText("c") + "]";
  const auto decoded = ReminderListCodec::decode(text);
  EXPECT_FALSE(decoded.unreadable);
  ASSERT_EQ(decoded.events.size(), 2u);
  EXPECT_EQ(decoded.events[0].id, "a");
  EXPECT_EQ(decoded.events[1].id, "c");
  EXPECT_EQ(decoded.keptRecords, (std::vector<std::string>{R"({"id":"b","title":"no createdAt"})", "null"}));
  // One kind for each bad element, repeats included; it is the repository that folds equal kinds
  // into one report.
  EXPECT_EQ(decoded.failureKinds, (std::vector<std::string>{"ReminderTypeError", "ReminderTypeError"}));
  EXPECT_EQ(ReminderListCodec::encode(decoded.events, decoded.keptRecords),
            "[" + recordText("a") + "," + recordText("c") + R"(,{"id":"b","title":"no createdAt"},null])");
}

TEST(ReminderListCodec, TextsThatAreNoListAreUnreadable) {
  // Empty text counts as an empty list, not as damage.
  EXPECT_FALSE(ReminderListCodec::decode("").unreadable);
  EXPECT_TRUE(ReminderListCodec::decode("").events.empty());
  // The last text is well-formed JSON, 100 arrays deep, and is refused for its nesting alone.
  for (const std::string& text : std::vector<std::string>{"not json", "{}", "42", "[1,",
                                                          std::string(100, '[') + std::string(100, ']')}) {
    EXPECT_TRUE(ReminderListCodec::decode(text).unreadable) << text;
  }
  // Neither string is an event, but the text is still a list, so it is not unreadable.
  EXPECT_FALSE(ReminderListCodec::decode(R"(["[[[[", "]]]"])").unreadable);  // brackets in strings do not count
}

class ReminderRepositoryTest : public ::testing::Test {
 protected:
  // Each call gives a new repository over the same store, so a second call stands for a restart:
  // only what was stored carries over. The reporter captures the fixture, which must outlive the
  // repository.
  ReminderRepository repository() {
    return ReminderRepository(store, [this](const std::string& event, const std::string& kind) {
      reports.push_back(event + " " + kind);
    });
  }

  // Must stay above `store`, whose initializer asks it for the file path.
  QTemporaryDir dir;
  std::shared_ptr<KeyValueStore> store = KeyValueStore::load(dir.filePath("store.json"));
  std::vector<std::string> reports;
};

TEST_F(ReminderRepositoryTest, NothingStoredIsNoEvents) {
  EXPECT_TRUE(repository().load().empty());
  ASSERT_TRUE(store->setString(ReminderRepository::kKey, ""));
  EXPECT_TRUE(repository().load().empty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(ReminderRepositoryTest, InvalidRecordsAreReportedOnceByKindAndWrittenBackAfterTheEvents) {
  const std::string bad1 = R"({"id":"x","secret":"my notes"})";
  // Two bad records, an object and the number 7, fail with the same kind and give one report. The
  // report names the kind only, so text such as "my notes" does not get into it.
  ASSERT_TRUE(store->setString(ReminderRepository::kKey, "[" + recordText("a") + "," + bad1 + ",7]"));
  auto repo = repository();
  const auto events = repo.load();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(reports, std::vector<std::string>{"reminders.invalid_record ReminderTypeError"});

  // The caller passes events only; the repository adds the bad records back by itself.
  repo.save({events[0], event("n", rule(RecurrenceFrequency::once, greg(2025, 3, 21)))});
  EXPECT_EQ(*store->getString(ReminderRepository::kKey),
            "[" + recordText("a") + "," + recordText("n") + "," + bad1 + ",7]");
}

// The rescued copies, in key order.
std::vector<std::string> rescuedKeys(const KeyValueStore& store) {
  std::vector<std::string> keys;
  for (const auto& key : store.keys()) {
    if (key.starts_with(ReminderRepository::kRescuePrefix)) keys.push_back(key);
  }
  return keys;
}

TEST_F(ReminderRepositoryTest, AnUnreadableValueIsCopiedAsideBeforeItCanBeOverwritten) {
  ASSERT_TRUE(store->setString(ReminderRepository::kKey, R"({"not":"a list"})"));
  auto repo = repository();
  // The load alone makes the copy, before any save is asked for.
  EXPECT_TRUE(repo.load().empty());
  EXPECT_EQ(reports, std::vector<std::string>{"reminders.invalid_record UnreadableReminderList"});
  EXPECT_EQ(store->getString("rescued.reminders.v1.1"), R"({"not":"a list"})");

  repo.save({event("a", rule(RecurrenceFrequency::once, greg(2025, 3, 21)))});
  // Unlike bad records, an unreadable value is not carried along in the list; after the save it
  // exists only under its rescue key.
  EXPECT_EQ(*store->getString(ReminderRepository::kKey), "[" + recordText("a") + "]");
  EXPECT_EQ(store->getString("rescued.reminders.v1.1"), R"({"not":"a list"})");

  // A later unreadable value (here of another type) gets a key of its own:
  // the earlier rescue is kept, not overwritten as it once was.
  ASSERT_TRUE(store->setInt(ReminderRepository::kKey, 5));
  EXPECT_TRUE(repository().load().empty());
  EXPECT_EQ(store->getString("rescued.reminders.v1.1"), R"({"not":"a list"})");
  // The copy keeps the value's type, an integer here, and takes the next number, 2.
  EXPECT_EQ(store->getInt("rescued.reminders.v1.2"), 5);
  // Reading the same value again rescues nothing new.
  EXPECT_TRUE(repository().load().empty());
  // The value 5 already lies under number 2, so the second load adds no number 3.
  EXPECT_EQ(rescuedKeys(*store), (std::vector<std::string>{"rescued.reminders.v1.1", "rescued.reminders.v1.2"}));
}

// The rescue keys lie outside the backup's allow-list (see the backup
// format's test); the key earlier versions used does not, and is moved.
TEST_F(ReminderRepositoryTest, ACopyUnderTheOldKeyIsMovedWhereNoRestoreReachesIt) {
  // A copy made by an earlier version, under a key a restore replaces.
  ASSERT_TRUE(store->setString(ReminderRepository::kLegacyUnreadableKey, "old garbage"));
  ASSERT_TRUE(store->setString(ReminderRepository::kKey, "new garbage"));
  // One load does both steps, the old copy first: it becomes number 1 and the current value number
  // 2.
  EXPECT_TRUE(repository().load().empty());
  EXPECT_FALSE(store->containsKey(ReminderRepository::kLegacyUnreadableKey));
  EXPECT_EQ(store->getString("rescued.reminders.v1.1"), "old garbage");
  EXPECT_EQ(store->getString("rescued.reminders.v1.2"), "new garbage");
}

TEST_F(ReminderRepositoryTest, WhileTheCopyCannotBeMadeNothingIsOverwritten) {
  ASSERT_TRUE(store->setString(ReminderRepository::kKey, "garbage"));
  store->setBeforeReplaceHookForTesting([] { return false; });
  auto repo = repository();
  // The load does not throw when the copy fails. Its empty result then means "could not be read",
  // not "no events", which is why the save below has to refuse.
  EXPECT_TRUE(repo.load().empty());
  EXPECT_THROW(repo.save({}), ReminderSaveError);
  EXPECT_EQ(store->getString(ReminderRepository::kKey), "garbage");
  EXPECT_TRUE(rescuedKeys(*store).empty());

  store->setBeforeReplaceHookForTesting({});
  // The same repository tries the copy again as part of the save, without a new load, and writes
  // the list once the copy exists.
  repo.save({});
  EXPECT_EQ(store->getString(ReminderRepository::kKey), "[]");
  EXPECT_EQ(store->getString("rescued.reminders.v1.1"), "garbage");
}

TEST_F(ReminderRepositoryTest, AFailedSaveReloadsTheStoreAndSaysSo) {
  auto repo = repository();
  repo.save({event("a", rule(RecurrenceFrequency::once, greg(2025, 3, 21)))});
  // Set after the first save, so that there is a good value to fall back to.
  store->setBeforeReplaceHookForTesting([] { return false; });
  try {
    repo.save({});
    ADD_FAILURE() << "the save did not fail";
  } catch (const ReminderSaveError& e) {
    EXPECT_STREQ(e.what(), "Could not save reminders.");
  }
  // Read through the same store object, so the refused "[]" must not linger in memory either.
  EXPECT_EQ(*store->getString(ReminderRepository::kKey), "[" + recordText("a") + "]");
}

}  // namespace
}  // namespace orvanta
