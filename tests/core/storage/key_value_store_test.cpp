/*
 * Runs the key-value store against real files in a temporary folder and checks what survives on
 * disk and in memory. The fixture makes the folder and path first. Each call to load() then opens
 * another store on that path, and its callback appends to one shared report list. Tests usually
 * write through one store and look through a second, so the compared values have passed through
 * the file. Failures are staged with damaged bytes, with a folder or file in the wrong place, with
 * a hook that runs before the old file is replaced, and with killed processes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "core/qt_app.h"
#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "store_writer_version.h"

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;

struct Reported {
  std::string event;
  std::string detail;
};

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // The path depends on a valid folder, so it is built here. A test may point it elsewhere before
  // calling load().
  void SetUp() override {
    orvanta::testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("orvanta-store.json"));
  }

  // The callback captures the fixture and copies both strings. Reports pile up over several loads
  // in one test, so a test that counts them per round clears the list first.
  std::shared_ptr<KeyValueStore> load() {
    return KeyValueStore::load(path, [this](const std::string& event, const std::string& detail) {
      reports.push_back({event, detail});
    });
  }
  // An empty `at` means the store's own path. Old content is truncated, and the file closes on
  // return, so a load() that follows sees all the bytes. A failed ASSERT here leaves only this
  // helper, not the calling test.
  void writeFile(const QByteArray& bytes, const QString& at = {}) {
    QFile file(at.isEmpty() ? path : at);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened gives the same empty array as an empty file.
  QByteArray readFile() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Sorted by name, so lists can be compared in order. Subfolders and hidden files are left out.
  QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir dir;
  QString path;
  std::vector<Reported> reports;
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReopenWithTheirTypes) {
  const std::vector<std::pair<std::string, PreferenceValue>> cases = {
      {"text", std::string("سه\u200Cشنبه")},
      {"empty", std::string()},
      {"flag", false},
      {"count", std::int64_t(1)},
      {"big", std::int64_t(9007199254740993)},  // not representable as a double
      {"negative", std::numeric_limits<std::int64_t>::min()},
      {"whole", 1.0},
      {"fraction", 0.1},
      {"list", std::vector<std::string>{"a", "ب", ""}},
      {"none", std::vector<std::string>{}},
  };
  {
    // The block destroys the first store before the second one opens, so the values below can only
    // come from the file.
    auto store = load();
    for (const auto& [key, value] : cases) EXPECT_TRUE(store->set(key, value)) << key;
  }
  auto reopened = load();
  for (const auto& [key, value] : cases) EXPECT_THAT(reopened->get(key), Optional(value)) << key;
  EXPECT_THAT(reports, IsEmpty());

  // "count" and "whole" are the same number, so only the text 1 or 1.0 can tell their types apart
  // after a reopen. The comma in the search keeps 1 from matching the beginning of 1.0.
  const auto text = readFile().toStdString();
  EXPECT_NE(text.find("\"count\":1,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"whole\":1.0,"), std::string::npos) << text;
}

TEST_F(KeyValueStoreTest, AValueOfAnotherTypeReadsAsAbsent) {
  auto store = load();
  store->setInt("n", 1);
  store->setDouble("d", 1.0);
  store->setString("s", "true");
  store->setBool("b", true);
  store->setStringList("l", {"x"});

  // Nothing is converted in either direction: an integer 1 is not a double, the text "true" is not
  // a bool, and a single text is not a list.
  EXPECT_EQ(store->getDouble("n"), std::nullopt);
  EXPECT_EQ(store->getString("n"), std::nullopt);
  EXPECT_EQ(store->getInt("d"), std::nullopt);
  EXPECT_EQ(store->getBool("s"), std::nullopt);
  EXPECT_EQ(store->getInt("b"), std::nullopt);
  EXPECT_EQ(store->getString("l"), std::nullopt);
  EXPECT_EQ(store->getStringList("s"), std::nullopt);
  EXPECT_EQ(store->getString("missing"), std::nullopt);
  EXPECT_THAT(store->getInt("n"), Optional(1));
  EXPECT_THAT(store->getDouble("d"), Optional(1.0));
}

TEST_F(KeyValueStoreTest, ValuesOfKindsItDoesNotHoldAreLeftAsFound) {
  // "huge" is 2^64 - 1, above the signed limit of 9223372036854775807. It must read as absent and
  // not wrap round to -1.
  writeFile(R"({"mixed":["a",1],"nothing":null,"object":{"k":1},"huge":18446744073709551615,"s":"x"})");
  auto store = load();
  for (const char* key : {"mixed", "nothing", "object", "huge"}) {
    // Such a key is present yet has no value, so containsKey() and get() disagree on purpose.
    EXPECT_TRUE(store->containsKey(key)) << key;
    EXPECT_EQ(store->get(key), std::nullopt) << key;
  }
  EXPECT_EQ(store->getStringList("mixed"), std::nullopt);
  EXPECT_EQ(store->getInt("huge"), std::nullopt) << "beyond the 64-bit range";
  // Changing "s" rewrites the whole file. The exact comparison then shows that the other members
  // keep their order and digits; passing "huge" through a double would have turned it into
  // 18446744073709551616.
  ASSERT_TRUE(store->setString("s", "y"));
  EXPECT_EQ(readFile().toStdString(),
            R"({"mixed":["a",1],"nothing":null,"object":{"k":1},"huge":18446744073709551615,"s":"y"})");
}

TEST_F(KeyValueStoreTest, KeysRemovalAndReload) {
  auto store = load();
  store->setString("b", "1");
  store->setString("a", "2");
  store->setString("b", "3");  // keeps its place
  // Keys come in order of first insertion, not sorted.
  EXPECT_THAT(store->keys(), ElementsAre("b", "a"));
  EXPECT_TRUE(store->remove("b"));
  // Removing a key that is not there counts as success.
  EXPECT_TRUE(store->remove("never-there"));
  EXPECT_FALSE(store->containsKey("b"));
  EXPECT_THAT(load()->keys(), ElementsAre("a"));

  // The file changes behind the open store. reload() replaces the memory and does not merge, so
  // "a" is gone afterwards.
  writeFile(R"({"z":true})");
  EXPECT_TRUE(store->reload());
  EXPECT_THAT(store->keys(), ElementsAre("z"));
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8StillLeavesAReadableFile) {
  auto store = load();
  // The byte 0xFF cannot occur in UTF-8. It is stored as U+FFFD, whose encoding is EF BF BD, so
  // the two bytes written here read back as four.
  EXPECT_TRUE(store->setString("bad", "a\xff"));
  EXPECT_TRUE(store->setString("good", "ok"));
  auto reopened = load();
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_THAT(reopened->getString("good"), Optional(std::string("ok")));
  EXPECT_THAT(reopened->getString("bad"), Optional(std::string("a\xEF\xBF\xBD")));
}

TEST_F(KeyValueStoreTest, NonFiniteDoublesAreRefused) {
  auto store = load();
  // JSON has no notation for these numbers. The refusal comes before memory changes, so the key
  // stays absent.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(store->setDouble("x", bad));
    EXPECT_FALSE(store->containsKey("x"));
  }
}

TEST_F(KeyValueStoreTest, AFileThatDoesNotParseIsKeptAsideReportedAndTheStoreStartsEmpty) {
  // Valid JSON is not enough: [1,2] and null parse, but their root is not an object.
  const std::vector<QByteArray> corrupt = {"{\"a\":", "[1,2]", "", "null", "\xff\xfe{}", "{\"a\":1}garbage"};
  for (const auto& bytes : corrupt) {
    SCOPED_TRACE(bytes.toStdString());
    reports.clear();
    // The file set aside in the previous round would break the check for exactly one file.
    for (const auto& name : filesInDir()) QFile::remove(dir.filePath(name));
    writeFile(bytes);

    auto store = load();
    EXPECT_THAT(store->keys(), IsEmpty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "storage.corrupt_file");

    const auto files = filesInDir();
    // One file means the damaged one was moved, not copied. The store's own path stays free until
    // the write below creates it again.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_THAT(files[0].toStdString(), ::testing::MatchesRegex(R"(orvanta-store\.corrupt-[0-9]{8}-[0-9]{6}\.json)"));
    QFile aside(dir.filePath(files[0]));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), bytes) << "kept byte for byte";

    EXPECT_TRUE(store->setBool("fresh", true));
    EXPECT_THAT(load()->getBool("fresh"), Optional(true));
  }
}

TEST_F(KeyValueStoreTest, AFailedWriteIsReportedAndTheValueStaysInMemory) {
  // A regular file stands where the path needs a folder, so the write fails whatever rights the
  // test runs with. Loading still works, as there is simply no store file yet.
  writeFile("not a folder", dir.filePath(QStringLiteral("blocker")));
  path = dir.filePath(QStringLiteral("blocker/orvanta-store.json"));
  auto store = load();
  EXPECT_FALSE(store->setString("k", "v"));
  // A single set keeps the new value in memory even though the write failed. apply() differs: it
  // rolls memory back.
  EXPECT_THAT(store->getString("k"), Optional(std::string("v")));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().event, "storage.write_failed");
}

TEST_F(KeyValueStoreTest, AnUnreadableFileFailsToOpenAndToReload) {
  auto store = load();
  store->setString("k", "v");
  QFile::remove(path);
  // Something exists at the path but cannot be read as a file. That is neither a missing file nor
  // a corrupt one, so load() throws instead of starting empty.
  ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
  EXPECT_THROW(load(), StorageError);
  EXPECT_FALSE(store->reload());
  EXPECT_THAT(store->getString("k"), Optional(std::string("v"))) << "memory is kept";
}

TEST_F(KeyValueStoreTest, AnInterruptedWriteLeavesTheOldFileWhole) {
  auto store = load();
  ASSERT_TRUE(store->setString("k", "old"));
  const QByteArray before = readFile();

  // Returning false from the hook gives up the write just before the new content would take the
  // old file's place.
  store->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_FALSE(store->setString("k", "new"));
  EXPECT_EQ(readFile(), before);
  EXPECT_THAT(filesInDir(), ElementsAre("orvanta-store.json")) << "no temporary file left behind";
}

TEST_F(KeyValueStoreTest, ACrashBetweenWritingAndReplacingLeavesTheOldFileWhole) {
  // The child must share this test's folder: fork without re-running main.
  GTEST_FLAG_SET(death_test_style, "fast");
  auto store = load();
  ASSERT_TRUE(store->setString("k", "old"));
  const QByteArray before = readFile();
  // The statement runs in a forked child, so the parent's store never gets the hook or the new
  // value. Exit code 3 proves the hook was reached, and std::_Exit skips destructors, so nothing
  // is tidied up, as in a real crash.
  EXPECT_EXIT(
      {
        store->setBeforeReplaceHookForTesting([]() -> bool { std::_Exit(3); });
        store->setString("k", std::string(100000, 'n'));
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(readFile(), before);
  EXPECT_THAT(load()->getString("k"), Optional(std::string("old")));
}

TEST_F(KeyValueStoreTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
  // The child rewrites the store as fast as it can until it is killed.
  const QString program = QStringLiteral(STORE_WRITER_CHILD);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // With the old file gone, the path can exist again only once this round's child has written
    // it. The wait for that ends after 2500 x 2 ms, about five seconds.
    QFile::remove(path);
    QProcess child;
    child.start(program, {path});
    ASSERT_TRUE(child.waitForStarted());
    // Once it has written, let it run on and kill it at a different moment
    // each round.
    for (int i = 0; i < 2500 && !QFile::exists(path); ++i) QThread::msleep(2);
    // The rounds wait 2, 7, 12, 17, 22 and 27 ms.
    QThread::msleep(2 + 5 * round);
    child.kill();
    // The child must be gone before the load below, or it could still be replacing the file.
    child.waitForFinished();

    reports.clear();
    auto store = load();
    EXPECT_THAT(reports, IsEmpty());
    const auto stored = store->getStringList("version");
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 2u);
    // The payload is worked out again from the stored counter, so a mix of two versions would not
    // match. Counter 27, for example, needs 50027 times the letter 'b'.
    EXPECT_EQ(*stored, storeWriterVersion(std::stoi(stored->at(0))));
  }
}

TEST_F(KeyValueStoreTest, OpensOnAWorkerAndReportsOnTheAwaitingThread) {
  writeFile("{broken");
  std::vector<Qt::HANDLE> reportThreads;
  auto store = QCoro::waitFor(KeyValueStore::open(path, [&](const std::string&, const std::string&) {
    reportThreads.push_back(QThread::currentThreadId());
  }));
  ASSERT_NE(store, nullptr);
  EXPECT_THAT(store->keys(), IsEmpty());
  // Exactly one report is expected, and it must arrive on the thread that waits, although the file
  // is read on a worker.
  EXPECT_THAT(reportThreads, ElementsAre(QThread::currentThreadId()));

  // QCoro::waitFor never returns when the awaited task throws: catch inside.
  QFile::remove(path);
  QDir().mkpath(path);
  // The path is a parameter and not a capture, so the coroutine frame holds its own copy across
  // the co_await.
  auto failure = QCoro::waitFor([](QString at) -> QCoro::Task<std::string> {
    try {
      auto opening = KeyValueStore::open(at);
      co_await opening;
    } catch (const StorageError& e) {
      co_return e.what();
    }
    // Reached only when nothing was thrown; the empty text then fails the check below.
    co_return std::string();
  }(path));
  EXPECT_THAT(failure, ::testing::HasSubstr("cannot be read"));
}

TEST_F(KeyValueStoreTest, TheProviderMustBeOverridden) {
  state::ProviderContainer bare;
  try {
    bare.read(sharedPreferencesProvider);
    FAIL() << "expected a not-implemented error";
  } catch (const state::NotImplementedError& e) {
    EXPECT_STREQ(e.what(), "sharedPreferencesProvider must be overridden in main().");
  }

  auto store = load();
  state::ProviderContainer scope({sharedPreferencesProvider.overrideWithValue(store)});
  EXPECT_EQ(scope.read(sharedPreferencesProvider), store);
}

TEST_F(KeyValueStoreTest, ABatchIsOneFileWriteAndAllOrNothing) {
  auto store = load();
  ASSERT_TRUE(store->setString("a", "1"));
  ASSERT_TRUE(store->setInt("b", 2));
  ASSERT_TRUE(store->setBool("c", true));
  int fileWrites = 0;
  // Counts the replacements and lets each one go ahead, since the incremented count is above zero.
  store->setBeforeReplaceHookForTesting([&] { return ++fileWrites > 0; });
  // The first list holds keys to remove, the second values to set. The absent "missing" does not
  // make the batch fail.
  ASSERT_TRUE(store->apply({{"a", "missing"}, {{"b", std::string("two")}, {"d", 0.5}}}));
  EXPECT_EQ(fileWrites, 1);
  // "b" keeps its place although its type changes from integer to text.
  EXPECT_THAT(store->keys(), ElementsAre("b", "c", "d"));
  EXPECT_EQ(load()->getString("b"), "two");

  const QByteArray before = readFile();
  // Each batch pairs a valid removal with a value that is refused. If the removal were applied
  // first, "b" or "c" would be missing below.
  const std::vector<KeyValueStore::Batch> refused = {
      {{"b"}, {{"e", std::numeric_limits<double>::quiet_NaN()}}},
      {{"c"}, {{"e", std::numeric_limits<double>::infinity()}}},
  };
  for (const auto& batch : refused) EXPECT_FALSE(store->apply(batch));
  store->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_FALSE(store->apply({{"b", "c"}, {{"d", std::int64_t(9)}}}));
  // Memory rolled back with the file.
  EXPECT_THAT(store->keys(), ElementsAre("b", "c", "d"));
  EXPECT_EQ(store->getDouble("d"), 0.5);
  EXPECT_EQ(readFile(), before);
}

}  // namespace
}  // namespace orvanta
