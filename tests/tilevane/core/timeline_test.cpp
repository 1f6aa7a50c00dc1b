/*
 * Checks that a timeline section reports its opening and its closing through scope alone. The
 * first tests install a recorder that appends to a shared list, where + marks an opening and - a
 * closing. The last one leaves the default recorder in place and catches its Qt log messages.
 * Recorder, log rules and message handler are process-wide, so each test puts back what it
 * changed.
 */
#include "tilevane/core/timeline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <QLoggingCategory>
#include <QString>

namespace tilevane {
namespace {

std::vector<std::string> events;

void record(const char* name, bool opens) { events.push_back(std::string(opens ? "+" : "-") + name); }

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    // Kept for TearDown, so that the log test further down meets the recorder that was there at
    // the start.
    previous_ = setTimelineRecorder(&record);
  }
  void TearDown() override { setTimelineRecorder(previous_); }

 private:
  TimelineRecorder previous_ = nullptr;
};

TEST_F(TimelineTest, SectionsNestAndCloseEvenWhenTheWorkThrows) {
  {
    // Locals are destroyed in reverse order, which is why the inner section closes first.
    TimelineSection pump("VT render pump");
    TimelineSection rasterize("VT rasterize");
  }
  EXPECT_THROW(
      {
        TimelineSection labels("VT labels");
        throw std::runtime_error("a frame failed");
      },
      std::runtime_error);
  EXPECT_EQ(events, (std::vector<std::string>{"+VT render pump", "+VT rasterize", "-VT rasterize", "-VT render pump",
                                              "+VT labels", "-VT labels"}));
}

TEST_F(TimelineTest, ASectionOpenedBeforeTheRecorderChangesClosesWhereItOpened) {
  {
    TimelineSection section("VT symbols");
    // The section has to remember the recorder it opened with, or its closing event would be
    // missing from the list.
    setTimelineRecorder(nullptr);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"+VT symbols", "-VT symbols"}));
}

std::vector<QString> logged;

TEST(TimelineLog, TheDefaultRecorderLogsEachSectionWithItsTimeOnlyWhenAsked) {
  const auto previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QLatin1String(context.category) == QLatin1String("tilevane.timeline")) logged.push_back(message);
      });
  { TimelineSection quiet("VT labels"); }
  EXPECT_TRUE(logged.empty());

  QLoggingCategory::setFilterRules(QStringLiteral("tilevane.timeline.debug=true"));
  {
    TimelineSection pump("VT render pump");
    TimelineSection rasterize("VT rasterize");
  }
  // Rules and handler are reset before the ASSERT below, which leaves the test at once when it
  // fails.
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(previous);
  ASSERT_EQ(logged.size(), 2u);
  // A message is written when a section closes, so the inner one comes first, indented by two
  // spaces.
  EXPECT_TRUE(logged[0].startsWith(QStringLiteral("  VT rasterize "))) << logged[0].toStdString();
  EXPECT_TRUE(logged[1].startsWith(QStringLiteral("VT render pump "))) << logged[1].toStdString();
  EXPECT_TRUE(logged[1].endsWith(QStringLiteral(" ms"))) << logged[1].toStdString();
}

}  // namespace
}  // namespace tilevane
