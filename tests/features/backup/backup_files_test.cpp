/*
 * Runs the backup file dialogs' app side against a host faked in the same process. A save or open
 * call goes over the link as a method call, the handler set in SetUp records it and replies with
 * whatever the test put in answer, and the app side then writes or reads the file at the path
 * replied. Tests therefore set answer before they call, and check the returned status, the file on
 * disk and the recorded calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/channels/in_process_messenger.h"
#include "core/channels/method_channel.h"
#include "core/qt_app.h"
#include "features/backup/platform/backup_files.h"
#include "support/event_loop.h"

namespace orvanta {
namespace {

// Runs a task to its end from plain test code: a wrapper coroutine stores the value in result
// while the event loop is turned until it is there.
template <class T>
T await(QCoro::Task<T> task) {
  std::optional<T> result;
  // Kept in a named variable because a coroutine lambda's captures live in the closure object and
  // not in the coroutine frame, so the closure has to outlast the suspended wrapper.
  auto run = [&]() -> QCoro::Task<void> { result = co_await std::move(task); };
  auto running = run();
  EXPECT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
  return *result;
}

// The host side of "ir.orvanta/windows_backup" answering what a test says.
class BackupFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    ASSERT_TRUE(dir.isValid());
    // The handler reads answer when a call arrives, so a test can change the reply between calls
    // without setting the handler again.
    host.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
      calls.push_back(call);
      out.reply(answer);
    });
  }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  void writeFile(const QString& at, const QByteArray& bytes) {
    QFile file(at);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray readFile(const QString& at) const {
    QFile file(at);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  // Declared before host and files, which are built on its two sides and so are destroyed before
  // it.
  channels::InProcessLink link;
  channels::MethodChannel host{link.hostSide(), "ir.orvanta/windows_backup"};
  channels::MethodReply answer = channels::MethodReply::success();
  std::vector<channels::MethodCall> calls;
  // The fixed clock makes the proposed file name predictable.
  WindowsBackupFiles files{link.appSide(), [] {
                             return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
                           }};
};

TEST_F(BackupFilesTest, SaveProposesATimedNameAndReplacesAnExistingFileWhole) {
  // Far longer than the 12 bytes saved next, so writing over it without cutting it short would
  // leave a tail of x.
  writeFile(path("old.json"), QByteArray(5000, 'x'));
  answer = channels::MethodReply::success(path("old.json").toStdString());
  const auto saved = await(files.save("{\"format\":1}", "share", "saved {path}", {}));
  EXPECT_EQ(saved, (BackupSaveResult{path("old.json"), BackupFileStatus::ok}));
  EXPECT_EQ(readFile(path("old.json")), "{\"format\":1}");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "savePath");
  const auto* name = calls[0].arguments.asMap()->find("name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(*name->asString(), "Orvanta-20260304-050607.json");
}

TEST_F(BackupFilesTest, AnInterruptedSaveKeepsTheOldFile) {
  writeFile(path("old.json"), "previous backup");
  answer = channels::MethodReply::success(path("old.json").toStdString());
  // Returning false stops the save at the point where the new content would take the old file's
  // place.
  files.setBeforeReplaceHookForTesting([] { return false; });
  EXPECT_EQ(await(files.save("new content", "", "", {})).status, BackupFileStatus::failed);
  EXPECT_EQ(readFile(path("old.json")), "previous backup");
  // Hidden files are listed too, so a temporary file left behind would raise the count above one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(BackupFilesTest, SaveAnswersEveryOutcomeAsAStatus) {
  struct Case {
    const char* name;
    channels::MethodReply reply;
    BackupFileStatus status;
  };
  // A successful reply with no value means the user cancelled. An error, an unhandled method, a
  // value that is not text and a path in a missing directory all end as failed.
  const std::vector<Case> cases = {
      {"cancelled", channels::MethodReply::success(), BackupFileStatus::cancelled},
      {"host error", channels::MethodReply::error("file_dialog_failed", ""), BackupFileStatus::failed},
      {"no handler", channels::MethodReply::notImplemented(), BackupFileStatus::failed},
      {"not a text", channels::MethodReply::success(channels::EncodableValue(true)), BackupFileStatus::failed},
      {"unwritable", channels::MethodReply::success(path("missing/dir/x.json").toStdString()),
       BackupFileStatus::failed},
  };
  for (const auto& c : cases) {
    answer = c.reply;
    const auto saved = await(files.save("x", "", "", {}));
    EXPECT_EQ(saved.status, c.status) << c.name;
    // A path is reported only for a saved file, even where the host did name one, as in the
    // unwritable case.
    EXPECT_EQ(saved.path, std::nullopt) << c.name;
  }
}

TEST_F(BackupFilesTest, OpenReadsAtMostTheLimitAndOnlyStrictUtf8) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<std::string> text;
  };
  // The ill-formed case follows the lead byte C3 with 28, which is no continuation byte; ED A0 80
  // would encode the surrogate U+D800; C0 AF spells "/" in two bytes where one is enough.
  const std::vector<Case> cases = {
      {"text", "{\"a\":\"ب\"}", std::string("{\"a\":\"ب\"}")},
      {"at the limit", QByteArray(WindowsBackupFiles::kMaxReadBytes, ' '),
       std::string(WindowsBackupFiles::kMaxReadBytes, ' ')},
      {"over the limit", QByteArray(3'000'000, ' '), std::string()},
      {"ill-formed", "{\"a\":\"\xC3\x28\"}", std::string()},
      {"surrogate", "\xED\xA0\x80", std::string()},
      {"overlong", "\xC0\xAF", std::string()},
  };
  for (const auto& c : cases) {
    writeFile(path("in.json"), c.bytes);
    answer = channels::MethodReply::success(path("in.json").toStdString());
    const auto pick = await(files.open());
    // A file that was picked but is too long or not valid UTF-8 still answers ok, with an empty
    // text, which the caller then refuses as no backup. The status failed is left for a file that
    // cannot be opened or a host error.
    EXPECT_EQ(pick.status, BackupFileStatus::ok) << c.name;
    EXPECT_EQ(pick.text, c.text) << c.name;
  }
  answer = channels::MethodReply::success();
  EXPECT_EQ(await(files.open()), (BackupPick{BackupFileStatus::cancelled, std::nullopt}));
  answer = channels::MethodReply::success(path("absent.json").toStdString());
  EXPECT_EQ(await(files.open()).status, BackupFileStatus::failed);
  answer = channels::MethodReply::error("file_dialog_failed", "");
  EXPECT_EQ(await(files.open()).status, BackupFileStatus::failed);
  EXPECT_EQ(calls.back().method, "openPath");
}

// This variant is built without a channel, so both calls answer failed with no host involved.
TEST(BackupFilesPlatformMenu, TheDesktopMenuOffersNoFiles) {
  testing::qtApp();
  PlatformMenuBackupFiles files;
  EXPECT_EQ(await(files.save("x", "", "", {})).status, BackupFileStatus::failed);
  EXPECT_EQ(await(files.open()).status, BackupFileStatus::failed);
}

}  // namespace
}  // namespace orvanta
