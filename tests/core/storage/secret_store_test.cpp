/*
 * Checks the file-backed secret store, with and without a sealing step, and the in-memory one.
 * Tests open stores on a single path in a temporary folder, and a reopened store shows what
 * reached the disk. Two rules run through the cases: the file and its temporary copies stay
 * private to the owner, and reports name an event without giving away a secret. Unlike a single
 * set in the key-value store, a failed write here leaves the old value in memory as well as in the
 * file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/qt_app.h"
#include "core/storage/secret_store.h"

namespace orvanta {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Optional;

// Mode 0600 in Unix terms. Compare it with the result of onDisk(), not with raw permissions.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// What a file's permissions look like without the owner-user duplicates Qt
// adds on Unix.
QFileDevice::Permissions onDisk(const QString& path) {
  // Without the mask, a 0600 file of the current user would show four flags and never equal the
  // two in kOwnerOnly.
  return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

class SecretStoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta::testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("orvanta-secrets.json"));
  }
  // Opens without a sealing, so values are stored as plain text. Event and detail are joined into
  // one string, which lets a test search the whole report for a leaked value.
  std::shared_ptr<FileSecretStore> open() {
    return FileSecretStore::open(path, [this](const std::string& event, const std::string& detail) {
      reports.push_back(event + " " + detail);
    });
  }
  void writeFile(const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray readFile() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString path;
  std::vector<std::string> reports;
};

TEST_F(SecretStoreFileTest, SecretsSurviveAReopenAndRemovalsToo) {
  {
    // No file exists yet: reading gives nothing, and the later check on reports shows that this is
    // no error.
    auto store = open();
    EXPECT_EQ(store->read("device.installationToken"), std::nullopt);
    EXPECT_TRUE(store->write("device.installationToken", std::string(64, 'a')));
    EXPECT_TRUE(store->write("map.token", "pk.ابc"));
    EXPECT_TRUE(store->write("gone", "x"));
    EXPECT_TRUE(store->remove("gone"));
    EXPECT_TRUE(store->remove("never-there"));
  }
  auto store = open();
  EXPECT_THAT(store->read("device.installationToken"), Optional(std::string(64, 'a')));
  EXPECT_THAT(store->read("map.token"), Optional(std::string("pk.ابc")));
  EXPECT_EQ(store->read("gone"), std::nullopt);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SecretStoreFileTest, NoCopyOfASecretIsEverReadableByOthers) {
  // A file left readable by an older program, or by hand, is narrowed too.
  writeFile(R"({"old":"v"})");
  // Widens the file to 0644, so the store has something to narrow.
  ASSERT_TRUE(QFile::setPermissions(path, kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  auto store = open();
  std::vector<QFileDevice::Permissions> namedCopies;
  // The hook runs while the new content is written but not yet in place, the one moment when a
  // named temporary file can be seen.
  store->setBeforeReplaceHookForTesting([&] {
    // Where the system has no unnamed temporary files, the new content sits
    // in a named one beside the store file: it must be private already.
    for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
      // Only files other than the store's own are recorded. Hidden ones are listed too, because a
      // temporary name may begin with a dot.
      if (info.fileName() != QFileInfo(path).fileName()) namedCopies.push_back(onDisk(info.filePath()));
    }
    return true;
  });
  ASSERT_TRUE(store->write("token", "secret-value"));
  // Passes with an empty list where the temporary file has no name.
  for (const auto permissions : namedCopies) EXPECT_EQ(permissions, kOwnerOnly);
  EXPECT_EQ(onDisk(path), kOwnerOnly);
  ASSERT_TRUE(store->write("token", "again"));
  EXPECT_EQ(onDisk(path), kOwnerOnly);
}

TEST_F(SecretStoreFileTest, AWriteThatFailsKeepsTheOldFileAndTheOldValue) {
  {
    auto store = open();
    ASSERT_TRUE(store->write("token", "first"));
  }
  const QByteArray before = readFile();
  // A new store, so "first" has been read from the file and is not left over in memory.
  auto store = open();
  store->setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_FALSE(store->write("token", "second-secret"));
  EXPECT_FALSE(store->remove("token"));
  // Neither the failed write nor the failed removal touched the value in memory.
  EXPECT_THAT(store->read("token"), Optional(std::string("first")));
  EXPECT_EQ(readFile(), before);
  ASSERT_FALSE(reports.empty());
  for (const auto& report : reports) EXPECT_THAT(report, Not(HasSubstr("second-secret")));
  // Nothing but the store file is left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SecretStoreFileTest, AnUnwritableFolderIsReportedWithoutTheValue) {
  // A regular file takes the folder's place, so nothing can be created below it.
  QFile blocker(dir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto store = FileSecretStore::open(dir.filePath(QStringLiteral("blocker/secrets.json")),
                                     [this](const std::string& event, const std::string& detail) {
                                       reports.push_back(event + " " + detail);
                                     });
  EXPECT_FALSE(store->write("token", "hidden-value"));
  EXPECT_EQ(store->read("token"), std::nullopt);
  // Opening was silent; the one report comes from the write.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("secrets.write_failed"));
  EXPECT_THAT(reports[0], Not(HasSubstr("hidden-value")));
}

TEST_F(SecretStoreFileTest, ABrokenFileHoldsNoSecretsAndIsReplacedByTheNextWrite) {
  struct Case {
    QByteArray bytes;
    // True where the content as a whole is not a JSON object. A wrong member inside a valid object
    // is dropped without a report.
    bool reported;
  };
  const std::vector<Case> cases = {
      {"not json", true},
      {"[\"a\"]", true},
      {R"({"n": 5, "t": "kept"})", false},  // members that are not texts are dropped
  };
  for (const auto& c : cases) {
    reports.clear();
    writeFile(c.bytes);
    auto store = open();
    EXPECT_EQ(store->read("n"), std::nullopt) << c.bytes.toStdString();
    // Checked before the write and the second open below, which share the same report list.
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u) << c.bytes.toStdString();
    ASSERT_TRUE(store->write("new", "v"));
    EXPECT_THAT(open()->read("new"), Optional(std::string("v")));
  }
}

// A stand-in for the Windows data-protection API: reversible, keyed by a
// "user", and refusing bytes that another user sealed.
SecretSealing sealingFor(char user) {
  // XOR with a fixed byte undoes itself, so one function both seals and opens: 'p' (0x70) becomes
  // '*' (0x2A) and turns back the second time.
  const auto flip = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c ^ 0x5A);
    return out;
  };
  // The first function seals and the second opens. The user's letter goes in front, so "pk" sealed
  // for 'a' is "a*1".
  return {[user, flip](std::string_view plain) -> std::optional<std::string> { return user + flip(plain); },
          [user, flip](std::string_view sealed) -> std::optional<std::string> {
            // The empty check must come first, since front() on an empty view is undefined. A
            // wrong first letter means another user sealed the value.
            if (sealed.empty() || sealed.front() != user) return std::nullopt;
            return flip(sealed.substr(1));
          }};
}

TEST_F(SecretStoreFileTest, WithASealingNoValueIsOnDiskAsItIsAndOnlyItsUserOpensIt) {
  // Each call opens a new store on the same file, so every read below has gone through the disk
  // and the sealing.
  const auto openAs = [this](char user) {
    return FileSecretStore::open(
        path, [this](const std::string& event, const std::string& detail) { reports.push_back(event + " " + detail); },
        sealingFor(user));
  };
  ASSERT_TRUE(openAs('a')->write("map.token", "pk.secret-map-token"));
  ASSERT_TRUE(openAs('a')->write("device.installationToken", std::string(64, 'f')));
  EXPECT_THAT(readFile().toStdString(), Not(HasSubstr("secret-map-token")));
  EXPECT_THAT(readFile().toStdString(), Not(HasSubstr(std::string(64, 'f'))));
  EXPECT_THAT(openAs('a')->read("map.token"), Optional(std::string("pk.secret-map-token")));
  EXPECT_EQ(onDisk(path), kOwnerOnly);
  EXPECT_TRUE(reports.empty());

  // A file from another user holds nothing this one can open: reported by
  // name, never by value, and replaced by the next write.
  auto other = openAs('b');
  EXPECT_EQ(other->read("map.token"), std::nullopt);
  // Both stored values are reported, though only one of them was read.
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& report : reports) {
    EXPECT_THAT(report, HasSubstr("secrets.unseal_failed"));
    EXPECT_THAT(report, Not(HasSubstr("secret-map-token")));
  }
  ASSERT_TRUE(other->write("map.token", "pk.other"));
  EXPECT_THAT(openAs('b')->read("map.token"), Optional(std::string("pk.other")));
  EXPECT_EQ(openAs('b')->read("device.installationToken"), std::nullopt);
}

TEST_F(SecretStoreFileTest, ValuesAnEarlierProgramLeftUnsealedAreTakenOverAndSealedAtOnce) {
  // The first value lacks the "sealed:" mark and counts as plain text. The second has the mark,
  // but what follows it cannot be opened.
  writeFile(R"({"map.token": "pk.plain-token", "broken": "sealed:***"})");
  auto store = FileSecretStore::open(
      path, [this](const std::string& event, const std::string& detail) { reports.push_back(event + " " + detail); },
      sealingFor('a'));
  EXPECT_THAT(store->read("map.token"), Optional(std::string("pk.plain-token")));
  EXPECT_EQ(store->read("broken"), std::nullopt);
  // No write was called: opening the store was enough to replace the plain text on disk.
  EXPECT_THAT(readFile().toStdString(), Not(HasSubstr("plain-token")));
  // This store gets no callback, so the unopenable entry cannot add to the count checked below.
  EXPECT_THAT(FileSecretStore::open(path, {}, sealingFor('a'))->read("map.token"),
              Optional(std::string("pk.plain-token")));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("secrets.unseal_failed"));
}

TEST(SecretStoreMemory, FailingWritesChangeNothing) {
  MemorySecretStore store;
  ASSERT_TRUE(store.write("a", "1"));
  // The switch makes both write() and remove() refuse, and the earlier value must outlast both.
  store.setFailWritesForTesting(true);
  EXPECT_FALSE(store.write("a", "2"));
  EXPECT_FALSE(store.remove("a"));
  EXPECT_THAT(store.read("a"), Optional(std::string("1")));
}

}  // namespace
}  // namespace orvanta
