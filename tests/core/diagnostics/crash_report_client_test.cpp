/*
 * Tests the reporting client by itself, without the start-up logic around it. A client is built
 * from options, given messages, errors, log lines and breadcrumbs, and the requests it posts are
 * read from a local receiver. Sending is asynchronous, so the tests run the event loop until the
 * expected requests have arrived or the submission has finished. The remaining cases cover a
 * missing, unusable or silent destination and the handlers a client installs while it lives.
 */
#include "core/diagnostics/crash_report_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "diagnostics_test_support.h"

namespace orvanta {
namespace {

using testing::LocalReceiver;
using testing::processEventsUntil;

// The error hooks are shared by the whole process, so they are cleared after each test to keep a
// handler that captures a test's local variables from being called later.
class CrashReportClientTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureApplication(); }
  void TearDown() override { ErrorHooks::reset(); }
};

TEST_F(CrashReportClientTest, PostsEventsToTheDsnEndpointWithItsKey) {
  LocalReceiver receiver;
  CrashReportOptions options;
  options.dsn = receiver.dsn();
  CrashReportClient client(options);
  // Added before the capture, because the event carries the breadcrumbs collected up to that
  // point.
  client.addBreadcrumb({.category = "nav", .message = QStringLiteral("opened settings")});
  // The callback edits the scope of this capture, and its tag and fingerprint show up in the
  // event.
  client.captureException({"std::runtime_error", "boom"}, "at main", [](CrashScope& scope) {
    scope.tags.insert("follow_up", "x.failed");
    scope.fingerprint = {"x.failed"};
  });

  ASSERT_TRUE(processEventsUntil([&] { return receiver.requests().size() == 1; }));
  const auto& request = receiver.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/7");
  // The key travels in its own header; the checks below make sure it is in neither an
  // authorization header nor the body.
  EXPECT_EQ(request.headers.at("x-orvanta-report-key"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_FALSE(request.headers.contains("authorization"));
  const auto event = request.json();
  EXPECT_EQ(event["type"], "event");
  EXPECT_EQ(event["level"], "error");
  EXPECT_EQ(event["environment"], "production");
  EXPECT_EQ(event["exception"][0]["type"], "std::runtime_error");
  EXPECT_EQ(event["exception"][0]["value"], "boom");
  EXPECT_EQ(event["exception"][0]["stacktrace"], "at main");
  EXPECT_EQ(event["tags"]["follow_up"], "x.failed");
  EXPECT_EQ(event["fingerprint"], nlohmann::ordered_json::array({"x.failed"}));
  EXPECT_EQ(event["breadcrumbs"][0]["message"], "opened settings");
  // The DSN never travels in the body.
  EXPECT_EQ(request.body.indexOf("0123456789abcdef"), -1);
}

TEST_F(CrashReportClientTest, HooksCanChangeOrDropWhatIsSent) {
  LocalReceiver receiver;
  CrashReportOptions options;
  options.dsn = receiver.dsn();
  options.beforeSend = [](CrashEvent e) -> std::optional<CrashEvent> {
    if (e.message == QStringLiteral("drop me")) return std::nullopt;
    // Relies on a message being present, which holds here because both events come from
    // captureMessage.
    e.message = e.message->toUpper();
    return e;
  };
  options.beforeSendLog = [](CrashLog line) -> std::optional<CrashLog> {
    // Depends on the levels being declared in order of severity, so info compares below warning.
    if (line.level < CrashLevel::warning) return std::nullopt;
    return line;
  };
  options.beforeBreadcrumb = [](Breadcrumb b) -> std::optional<Breadcrumb> {
    if (b.category == "secret") return std::nullopt;
    return b;
  };
  CrashReportClient client(options);
  // Each kind is given one item to drop before one to keep, except breadcrumbs, where the only one
  // is dropped. Of the four submissions, two must arrive.
  client.addBreadcrumb({.category = "secret"});
  client.log(CrashLevel::info, "quiet");
  client.captureMessage("drop me", CrashLevel::warning);
  client.log(CrashLevel::warning, "loud", {{"n", {"integer", 3}}});
  client.captureMessage("keep me", CrashLevel::warning);

  ASSERT_TRUE(processEventsUntil([&] { return receiver.requests().size() == 2; }));
  const auto logs = receiver.documents("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["body"], "loud");
  EXPECT_EQ(logs[0]["attributes"]["n"], (nlohmann::ordered_json{{"type", "integer"}, {"value", 3}}));
  const auto events = receiver.documents("event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["message"], "KEEP ME");
  // With no breadcrumbs left the key is missing altogether, not an empty array.
  EXPECT_FALSE(events[0].contains("breadcrumbs"));
}

TEST_F(CrashReportClientTest, WithoutDsnNothingIsSent) {
  LocalReceiver receiver;
  CrashReportOptions options;
  // Session tracking is turned on to show that it sends nothing either when there is no DSN.
  options.autoSessionTracking = true;
  CrashReportClient client(options);
  EXPECT_FALSE(client.isSending());
  auto submission = client.captureException({"E", "boom"}, {});
  client.log(CrashLevel::error, "line");
  // The future is finished at once, so a caller waiting on it does not hang.
  EXPECT_TRUE(submission.isFinished());
  QCoreApplication::processEvents();
  EXPECT_TRUE(receiver.requests().empty());
}

TEST_F(CrashReportClientTest, RejectsUnusableDsn) {
  // In order: a scheme other than http or https, a key that is too short, an empty host, text that
  // is no URL, and a password after the key.
  for (const char* dsn : {"ftp://0123456789abcdef0123456789abcdef@host/1", "https://0123@host/1",
                          "https://0123456789abcdef0123456789abcdef@/1", "not a url",
                          "https://0123456789abcdef0123456789abcdef:pw@host/1"}) {
    CrashReportOptions options;
    options.dsn = dsn;
    EXPECT_THROW(CrashReportClient client(options), std::invalid_argument) << dsn;
  }
}

TEST_F(CrashReportClientTest, SubmissionFailsWhenTheServiceDoesNotAnswerInTime) {
  // Takes the request but never replies, so only the client's own 50 ms limit can end the
  // submission.
  LocalReceiver silent(/*answer=*/false);
  CrashReportOptions options;
  options.dsn = silent.dsn();
  options.sendTimeout = std::chrono::milliseconds(50);
  CrashReportClient client(options);
  auto submission = client.captureMessage("late", CrashLevel::warning);
  ASSERT_TRUE(processEventsUntil([&] { return submission.isFinished(); }));
  // waitForFinished rethrows the exception stored in the future, which is how a caller learns that
  // sending failed.
  EXPECT_THROW(submission.waitForFinished(), std::exception);
}

TEST_F(CrashReportClientTest, SeesUncaughtErrorsAndKeepsEarlierHandlers) {
  LocalReceiver receiver;
  int earlier = 0;
  ErrorHooks::setPlatformHandler(makePlatformHandler([&](const ReportedError&, const QString&) {
    ++earlier;
    return true;
  }));
  CrashReportOptions options;
  options.dsn = receiver.dsn();
  {
    CrashReportClient client(options);
    client.installErrorHandlers();
    ErrorHooks::reportUncaught({"std::logic_error", "escaped"});
    ASSERT_TRUE(processEventsUntil([&] { return receiver.requests().size() == 1; }));
    // An uncaught error is sent as fatal, whereas captureException uses error, and the earlier
    // handler is still called.
    EXPECT_EQ(receiver.documents("event")[0]["level"], "fatal");
    EXPECT_EQ(earlier, 1);
  }
  // Gone with the client: the earlier handler is back on its own.
  ErrorHooks::reportUncaught({"std::logic_error", "again"});
  EXPECT_EQ(earlier, 2);
  QCoreApplication::processEvents();
  // The count is still 1, so the second error reached the earlier handler but was not sent.
  EXPECT_EQ(receiver.requests().size(), 1u);
}

}  // namespace
}  // namespace orvanta
