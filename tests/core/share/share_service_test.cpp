/*
 * Checks how a desktop share turns into a saved file, and how a path typed or picked in a dialog
 * is understood. A share service asks SaveFileRequests for a path, which signals the listening
 * window; the test then plays the user by calling choose or cancel, and the service reports one
 * outcome through the callback. FakeWindow and Outcomes record the two ends of that exchange. The
 * ChosenFile tests need no window and check the path functions directly.
 */
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/share/chosen_file.h"
#include "core/share/save_file_requests.h"
#include "core/share/share_service.h"
#include "core/qt_app.h"

namespace {

using orvanta::SaveFileRequests;
using orvanta::ShareOutcome;

// A window's save dialog: records the questions; the test answers them.
struct FakeWindow {
  std::shared_ptr<SaveFileRequests> requests = std::make_shared<SaveFileRequests>();
  std::vector<std::pair<QString, QString>> asked;

  FakeWindow() {
    orvanta::testing::qtApp();
    // Without a listening window a question is refused at once, so this has to come before any
    // share.
    requests->setWindowListening(true);
    QObject::connect(requests.get(), &SaveFileRequests::saveRequested,
                     [this](const QString& name, const QString& mime) { asked.emplace_back(name, mime); });
  }
};

// The callback from done() points back at this object, which must therefore still exist when the
// share reports.
struct Outcomes {
  std::vector<ShareOutcome> seen;
  orvanta::ShareDone done() {
    return [this](ShareOutcome outcome) { seen.push_back(outcome); };
  }
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  // The marker keeps a file that cannot be opened apart from an empty one and shows up in the
  // failure message.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(DesktopShareFile, TheChosenFileGetsTheBytesAndACancelSharesNothing) {
  QTemporaryDir dir;
  FakeWindow window;
  auto service = orvanta::desktopShareService(window.requests);
  Outcomes outcomes;

  service->shareFile("BEGIN:VCALENDAR", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0], std::make_pair(QStringLiteral("Orvanta.ics"), QStringLiteral("text/calendar")));
  EXPECT_TRUE(outcomes.seen.empty()) << "nothing is known before the dialog answers";
  const QString path = dir.filePath("chosen.ics");
  // The file is written and the outcome reported before choose returns; the checks below run no
  // event loop.
  window.requests->choose(path);
  EXPECT_EQ(outcomes.seen, std::vector<ShareOutcome>{ShareOutcome::shared});
  EXPECT_EQ(readAll(path), "BEGIN:VCALENDAR");

  service->shareFile("other", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  window.requests->cancel();
  EXPECT_EQ(outcomes.seen, (std::vector<ShareOutcome>{ShareOutcome::shared, ShareOutcome::cancelled}));
  EXPECT_EQ(readAll(path), "BEGIN:VCALENDAR") << "a cancelled share leaves the earlier file alone";
}

TEST(DesktopShareFile, FailuresAreReportedAsFailed) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QString path;
  };
  // The missing parent folder is not created. An empty path from choose counts as failed, not as
  // cancelled, which is reported only through cancel or a closing window.
  const std::vector<Case> cases{
      {"a folder that does not exist", dir.filePath("missing/Orvanta.ics")},
      {"a folder, not a file", dir.path()},
      {"no usable path from the dialog", QString()},
  };
  for (const Case& c : cases) {
    // A fresh window and service for each case leave exactly one outcome to compare.
    FakeWindow window;
    auto service = orvanta::desktopShareService(window.requests);
    Outcomes outcomes;
    service->shareFile("x", "Orvanta.ics", "text/calendar", {}, outcomes.done());
    window.requests->choose(c.path);
    EXPECT_EQ(outcomes.seen, std::vector<ShareOutcome>{ShareOutcome::failed}) << c.name;
  }
}

TEST(DesktopShareFile, WithoutADialogTheShareFailsAtOnce) {
  orvanta::testing::qtApp();
  Outcomes outcomes;
  // The service is a temporary and the outcome is checked right after it, so done must run within
  // the call. A failure to even ask must still reach the callback, or the caller would wait
  // forever.
  orvanta::DesktopShareService().shareFile("x", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  EXPECT_EQ(outcomes.seen, std::vector<ShareOutcome>{ShareOutcome::failed}) << "no chooser";

  auto requests = std::make_shared<SaveFileRequests>();  // no window listens
  orvanta::desktopShareService(requests)->shareFile("x", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  EXPECT_EQ(outcomes.seen, (std::vector<ShareOutcome>{ShareOutcome::failed, ShareOutcome::failed}));
}

TEST(SaveFileRequests, OneQuestionAtATimeAndAClosingWindowCancelsIt) {
  FakeWindow window;
  std::vector<std::optional<QString>> answers;
  // Each accepted question gets one answer: a path, or nullopt when it is cancelled.
  const auto record = [&answers](std::optional<QString> path) { answers.push_back(std::move(path)); };

  EXPECT_TRUE(window.requests->ask("a.ics", "text/calendar", record));
  // A refused question returns false and its callback is not kept: the later counts of one and two
  // answers include only a.ics and d.ics.
  EXPECT_FALSE(window.requests->ask("b.ics", "text/calendar", record)) << "the dialog is already open";
  EXPECT_EQ(window.asked.size(), 1u);

  window.requests->setWindowListening(false);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::nullopt);
  EXPECT_FALSE(window.requests->ask("c.ics", "text/calendar", record));

  // A window that listens again starts afresh; the question cancelled earlier does not block the
  // new one.
  window.requests->setWindowListening(true);
  EXPECT_TRUE(window.requests->ask("d.ics", "text/calendar", record));
  window.requests->choose("/tmp/d.ics");
  window.requests->choose("/tmp/again.ics");  // no open question: ignored
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::optional<QString>("/tmp/d.ics"));
}

}  // namespace

namespace orvanta {
namespace {

TEST(ChosenFile, ATypedNameJoinsTheFolderWithTheExtensionAddedWhenMissing) {
  struct Case {
    const char* typed;
    const char* suffix;
    std::optional<QString> path;
  };
  // Spaces around the name and trailing dots are dropped first, so "dentist." gains ".ics" and
  // "..." leaves nothing. Any extension already typed is kept, as in notes.txt for ics, and an
  // empty suffix adds no dot. A typed absolute path replaces the folder, a relative one goes below
  // it, and a name ending in a slash has no file part. The # stays an ordinary character, not the
  // start of a URL fragment.
  const Case cases[] = {
      {"backup1.json", "json", QStringLiteral("/home/u/Documents/backup1.json")},
      {"mybackup", "json", QStringLiteral("/home/u/Documents/mybackup.json")},
      {"  mybackup  ", "json", QStringLiteral("/home/u/Documents/mybackup.json")},
      {"dentist.ics", "ics", QStringLiteral("/home/u/Documents/dentist.ics")},
      {"dentist", "ics", QStringLiteral("/home/u/Documents/dentist.ics")},
      {"dentist.", "ics", QStringLiteral("/home/u/Documents/dentist.ics")},
      {"notes.txt", "ics", QStringLiteral("/home/u/Documents/notes.txt")},
      {"my backup #1", "json", QStringLiteral("/home/u/Documents/my backup #1.json")},
      {"پشتیبان", "json", QStringLiteral("/home/u/Documents/پشتیبان.json")},
      {"old/backup", "json", QStringLiteral("/home/u/Documents/old/backup.json")},
      {"/tmp/elsewhere", "json", QStringLiteral("/tmp/elsewhere.json")},
      {"plain", "", QStringLiteral("/home/u/Documents/plain")},
      {"", "json", std::nullopt},
      {"   ", "json", std::nullopt},
      {"...", "json", std::nullopt},
      {"folder/", "json", std::nullopt},
  };
  for (const Case& c : cases) {
    // The typed names include Persian text, so the bytes are read as UTF-8.
    EXPECT_EQ(typedSavePath(QStringLiteral("/home/u/Documents"), QString::fromUtf8(c.typed), QString::fromUtf8(c.suffix)),
              c.path)
        << c.typed;
  }
  // Without a folder a relative name has nowhere to go, while an absolute path needs none.
  EXPECT_EQ(typedSavePath(QString(), QStringLiteral("a"), QStringLiteral("json")), std::nullopt);
  EXPECT_EQ(typedSavePath(QString(), QStringLiteral("/tmp/a"), QStringLiteral("json")), QStringLiteral("/tmp/a.json"));
}

TEST(ChosenFile, AChosenAddressIsALocalFileOrABareAbsolutePath) {
  EXPECT_EQ(localFileOf(QUrl::fromLocalFile(QStringLiteral("/tmp/a b.json"))), QStringLiteral("/tmp/a b.json"));
  // What the dialog makes of a typed name: a path without a scheme.
  EXPECT_EQ(localFileOf(QUrl(QStringLiteral("/home/u/backup1.json"))), QStringLiteral("/home/u/backup1.json"));
  // With no scheme and no leading slash there is no telling which folder is meant, so it is
  // refused, like a remote or empty address.
  EXPECT_EQ(localFileOf(QUrl(QStringLiteral("relative.json"))), std::nullopt);
  EXPECT_EQ(localFileOf(QUrl(QStringLiteral("https://example.org/a.json"))), std::nullopt);
  EXPECT_EQ(localFileOf(QUrl()), std::nullopt);
}

}  // namespace
}  // namespace orvanta
