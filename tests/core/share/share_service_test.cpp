#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    requests->setWindowListening(true);
    QObject::connect(requests.get(), &SaveFileRequests::saveRequested,
                     [this](const QString& name, const QString& mime) { asked.emplace_back(name, mime); });
  }
};

struct Outcomes {
  std::vector<ShareOutcome> seen;
  orvanta::ShareDone done() {
    return [this](ShareOutcome outcome) { seen.push_back(outcome); };
  }
};

QByteArray readAll(const QString& path) {
  QFile file(path);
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
  const std::vector<Case> cases{
      {"a folder that does not exist", dir.filePath("missing/Orvanta.ics")},
      {"a folder, not a file", dir.path()},
      {"no usable path from the dialog", QString()},
  };
  for (const Case& c : cases) {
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
  orvanta::DesktopShareService().shareFile("x", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  EXPECT_EQ(outcomes.seen, std::vector<ShareOutcome>{ShareOutcome::failed}) << "no chooser";

  auto requests = std::make_shared<SaveFileRequests>();  // no window listens
  orvanta::desktopShareService(requests)->shareFile("x", "Orvanta.ics", "text/calendar", {}, outcomes.done());
  EXPECT_EQ(outcomes.seen, (std::vector<ShareOutcome>{ShareOutcome::failed, ShareOutcome::failed}));
}

TEST(SaveFileRequests, OneQuestionAtATimeAndAClosingWindowCancelsIt) {
  FakeWindow window;
  std::vector<std::optional<QString>> answers;
  const auto record = [&answers](std::optional<QString> path) { answers.push_back(std::move(path)); };

  EXPECT_TRUE(window.requests->ask("a.ics", "text/calendar", record));
  EXPECT_FALSE(window.requests->ask("b.ics", "text/calendar", record)) << "the dialog is already open";
  EXPECT_EQ(window.asked.size(), 1u);

  window.requests->setWindowListening(false);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::nullopt);
  EXPECT_FALSE(window.requests->ask("c.ics", "text/calendar", record));

  window.requests->setWindowListening(true);
  EXPECT_TRUE(window.requests->ask("d.ics", "text/calendar", record));
  window.requests->choose("/tmp/d.ics");
  window.requests->choose("/tmp/again.ics");  // no open question: ignored
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::optional<QString>("/tmp/d.ics"));
}

}  // namespace
