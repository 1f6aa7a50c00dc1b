/*
 * Follows error reporting from start-up to the documents that reach a local receiver. startMobile
 * runs a body, buffers errors raised meanwhile, waits for the first frame and then starts the
 * client; the tests vary what happens at each step and read the result from the receiver, the
 * console or the error hooks. The last two tests call the option hooks directly and need no
 * network. AppDiagnostics, ErrorHooks and InstallationSettings hold state for the whole process,
 * so the fixture resets AppDiagnostics and sets the installation settings around each test.
 */
#include "core/diagnostics/app_diagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QPromise>
#include <qcoro/qcorofuture.h>

#include "core/config/installation_settings.h"
#include "core/diagnostics/crash_report_client.h"
#include "core/diagnostics/error_hooks.h"
#include "diagnostics_test_support.h"

namespace orvanta {

// Gives the fixture a way to call AppDiagnostics::_reset. It stands outside the unnamed namespace,
// so it has a name that other files can refer to.
struct AppDiagnosticsTestAccess {
  static void reset() { AppDiagnostics::_reset(); }
};

namespace {

using Json = nlohmann::ordered_json;
using testing::ConsoleCapture;
using testing::LocalReceiver;
using testing::processEventsUntil;
using testing::runToEnd;

class AppDiagnosticsTest : public ::testing::Test {
 protected:
  // The receiver is a member and so already exists here, which lets its DSN be put in the settings
  // before a test calls startMobile.
  void SetUp() override {
    testing::ensureApplication();
    AppDiagnosticsTestAccess::reset();
    InstallationSettings::setCurrent({.crashReportDsn = receiver.dsn(), .mapServerToken = {}});
  }
  // Runs before the members are destroyed, so reporting is reset while the receiver still exists.
  void TearDown() override {
    AppDiagnosticsTestAccess::reset();
    InstallationSettings::setCurrent({});
  }

  // Starts crash reporting the way start-up does, with an empty body.
  void startReporting() {
    // runToEnd returns the exception that escaped the task, or null, so false means start-up ended
    // normally.
    ASSERT_FALSE(runToEnd(AppDiagnostics::startMobile([]() -> QCoro::Task<void> { co_return; },
                                                      []() -> QCoro::Task<void> { co_return; })));
    ASSERT_TRUE(AppDiagnostics::reportingEnabled());
  }

  // Waits for at least this many events and returns all that have arrived. If the wait gives up,
  // fewer come back, so callers check the size before indexing.
  std::vector<Json> events(size_t count) {
    EXPECT_TRUE(processEventsUntil([&] { return receiver.documents("event").size() >= count; }));
    return receiver.documents("event");
  }

  // Declared before the receiver, so it is constructed first and destroyed last.
  testing::ApplicationGuard application;
  LocalReceiver receiver;
};

// A first-frame signal the test fires by hand.
struct FrameGate {
  QPromise<void> promise;
  // The promise is started but not finished, which leaves its future pending until fire() is
  // called.
  FrameGate() { promise.start(); }
  AppDiagnostics::FirstFrame waiter() {
    // The future lives in the lambda, not in the coroutine frame, so the callable must stay alive
    // while its task is suspended.
    return [future = promise.future()]() -> QCoro::Task<void> { co_await future; };
  }
  void fire() { promise.finish(); }
};

TEST_F(AppDiagnosticsTest, TenFrameworkErrorsBeforeFirstFrame) {
  std::vector<QString> previous;
  // Installed before start-up to show that buffering still passes each error on to the handler
  // that was there first.
  ErrorHooks::setFrameworkHandler(
      makeFrameworkHandler([&](const FrameworkErrorReport& r) { previous.push_back(r.error.text); }));
  FrameGate frame;
  bool started = false;
  // Kept in a named variable because the coroutine reaches its captures through the lambda, which
  // must outlive the suspended task.
  auto startup = [&]() -> QCoro::Task<void> {
    co_await AppDiagnostics::startMobile(
        []() -> QCoro::Task<void> {
          for (int i = 0; i < 10; ++i) {
            ErrorHooks::reportFrameworkError({{"QmlError", QStringLiteral("e%1").arg(i)}, "Main.qml:1:1"});
          }
          co_return;
        },
        frame.waiter());
    started = true;
  };
  auto running = startup();
  // Gives start-up a chance to go on by mistake; with the gate unfired it must still be waiting
  // and reporting must be off.
  QCoreApplication::processEvents();
  EXPECT_FALSE(started);
  EXPECT_FALSE(AppDiagnostics::reportingEnabled());
  // All ten reach the earlier handler, even though the buffer keeps only eight of them for
  // sending.
  EXPECT_EQ(previous.size(), 10u);

  frame.fire();
  ASSERT_TRUE(processEventsUntil([&] { return started; }));
  const auto sent = events(8);
  ASSERT_EQ(sent.size(), 8u);
  // The first eight are kept and the last two dropped. They go out as
  // separate requests, which may arrive in any order on a busy machine.
  std::vector<std::string> values;
  for (const auto& event : sent) {
    values.push_back(event["exception"][0]["value"].get<std::string>());
    // The location given as the second part of the report is sent as the stack trace.
    EXPECT_EQ(event["exception"][0]["stacktrace"], "Main.qml:1:1");
    EXPECT_EQ(event["tags"]["distribution"], "windows");
  }
  EXPECT_THAT(values, ::testing::UnorderedElementsAre("e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7"));
}

TEST_F(AppDiagnosticsTest, PlatformErrorWithoutEarlierHandlerIsUnhandledAndStillReported) {
  // Empty until the body runs, which tells a handler that answered false from one that was never
  // called.
  std::optional<bool> answer;
  ASSERT_FALSE(runToEnd(AppDiagnostics::startMobile(
      [&]() -> QCoro::Task<void> {
        // Calls the installed handler directly to see its answer. No platform handler was set
        // earlier, so nothing can claim the error and the answer is false, yet the error is
        // buffered and sent later.
        answer = (*ErrorHooks::platformHandler())({"std::runtime_error", "escaped"}, {});
        co_return;
      },
      []() -> QCoro::Task<void> { co_return; })));
  EXPECT_EQ(answer, false);
  const auto sent = events(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["exception"][0]["value"], "escaped");
  // Afterwards the client's own handler is the one in place.
  ErrorHooks::reportUncaught({"std::runtime_error", "later"});
  EXPECT_EQ(events(2).size(), 2u);
}

TEST_F(AppDiagnosticsTest, HandlerReplacedBeforeFirstFrameIsKept) {
  int original = 0, replacement = 0, platform = 0;
  ErrorHooks::setFrameworkHandler(makeFrameworkHandler([&](const FrameworkErrorReport&) { ++original; }));
  ErrorHooks::setPlatformHandler(makePlatformHandler([&](const ReportedError&, const QString&) {
    ++platform;
    return true;
  }));
  FrameGate frame;
  bool started = false;
  auto startup = [&]() -> QCoro::Task<void> {
    co_await AppDiagnostics::startMobile([]() -> QCoro::Task<void> { co_return; }, frame.waiter());
    started = true;
  };
  // QCoro tasks start running when called, so the handlers are already swapped when this returns
  // and the next line replaces one of them during the wait for the frame.
  auto running = startup();
  ErrorHooks::setFrameworkHandler(makeFrameworkHandler([&](const FrameworkErrorReport&) { ++replacement; }));
  frame.fire();
  ASSERT_TRUE(processEventsUntil([&] { return started; }));

  ErrorHooks::reportFrameworkError({{"QmlError", "after start"}, {}});
  ErrorHooks::reportUncaught({"E", "after start"});
  // Restoring the earlier framework handler would have undone the replacement, so original stays
  // at 0. The platform handler was not replaced and comes back as it was.
  EXPECT_EQ(replacement, 1);
  EXPECT_EQ(original, 0);
  EXPECT_EQ(platform, 1);  // the untouched handler was put back
  // Both errors also reach the client, whose handlers run along with the kept ones.
  EXPECT_EQ(events(2).size(), 2u);
}

TEST_F(AppDiagnosticsTest, BodyFailureSendsBufferedErrorsThenPropagates) {
  ConsoleCapture console;
  auto failure = runToEnd(AppDiagnostics::startMobile(
      []() -> QCoro::Task<void> {
        ErrorHooks::reportUncaught({"E", "first"});
        ErrorHooks::reportFrameworkError({{"QmlError", "second"}, {}});
        throw std::runtime_error("store unreadable");
        // Never reached, but the keyword makes the lambda a coroutine; without it the exception
        // would leave the call itself instead of being stored in the task.
        co_return;
      },
      []() -> QCoro::Task<void> {
        ADD_FAILURE() << "no first frame is awaited after a failed body";
        co_return;
      }));
  ASSERT_TRUE(failure);
  // The caller gets the body's own exception, even though the client was started first to send the
  // two buffered errors.
  EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
  EXPECT_TRUE(AppDiagnostics::reportingEnabled());
  const auto sent = events(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["exception"][0]["value"], "first");
  EXPECT_EQ(sent[1]["exception"][0]["value"], "second");
}

TEST_F(AppDiagnosticsTest, ClientThatCannotStartLeavesReportingOff) {
  // The key in this DSN is just the word short, which the client refuses, so construction fails
  // during start-up.
  InstallationSettings::setCurrent({.crashReportDsn = QStringLiteral("https://short@reports.example/1"), .mapServerToken = {}});
  ConsoleCapture console;
  // Start-up still ends without an exception: a reporting client that cannot start must not keep
  // the application from running.
  ASSERT_FALSE(runToEnd(AppDiagnostics::startMobile(
      []() -> QCoro::Task<void> {
        ErrorHooks::reportUncaught({"E", "early"});
        co_return;
      },
      []() -> QCoro::Task<void> { co_return; })));
  EXPECT_FALSE(AppDiagnostics::reportingEnabled());
  EXPECT_TRUE(std::any_of(console.captured().begin(), console.captured().end(), [](const QString& line) {
    return line.startsWith("Crash reporting failed to initialise: ");
  }));
  // The failure line must not give away the key part of the DSN.
  for (const auto& line : console.captured()) EXPECT_FALSE(line.contains("short@")) << line.toStdString();
  // With reporting off, a later failure must cause no request either.
  AppDiagnostics::failure("x.failed", ReportedError{"E", "boom"});
  QCoreApplication::processEvents();
  EXPECT_TRUE(receiver.requests().empty());
}

TEST_F(AppDiagnosticsTest, FailureIsSentOncePerNameAndOnlyAfterStart) {
  ConsoleCapture console;
  // Before start this only reaches the console. It does not use up the name, since the first call
  // after start is still sent.
  AppDiagnostics::failure("weather.cache_failed", ReportedError{"E", "before start"});
  startReporting();
  // The text is scrubbed for both the console and the event: each value is replaced up to the next
  // separator, so ?lat= and &lon= stay readable.
  AppDiagnostics::failure("weather.cache_failed", ReportedError{"E", "see ?lat=35.7&lon=51.4"}, "stack");
  // The same name again is printed but not sent, which keeps the receiver at one event and one log
  // line.
  AppDiagnostics::failure("weather.cache_failed", ReportedError{"E", "again"});

  ASSERT_TRUE(processEventsUntil([&] { return receiver.documents("event").size() == 1 && receiver.documents("log").size() == 1; }));
  EXPECT_THAT(console.captured(), ::testing::IsSupersetOf({"weather.cache_failed: before start",
                                                           "weather.cache_failed: see ?lat=[redacted]&lon=[redacted]",
                                                           "weather.cache_failed: again"}));
  const auto event = receiver.documents("event")[0];
  EXPECT_EQ(event["level"], "error");
  EXPECT_EQ(event["exception"][0]["value"], "see ?lat=[redacted]&lon=[redacted]");
  EXPECT_EQ(event["tags"], (Json{{"distribution", "windows"}, {"follow_up", "weather.cache_failed"}}));
  // The fingerprint is the name alone, so the error text plays no part in it.
  EXPECT_EQ(event["fingerprint"], Json::array({"weather.cache_failed"}));
  const auto log = receiver.documents("log")[0];
  EXPECT_EQ(log["level"], "error");
  EXPECT_EQ(log["body"], "weather.cache_failed");
}

TEST_F(AppDiagnosticsTest, FollowUpSendsWarningWithTypedAttributes) {
  ConsoleCapture console;
  startReporting();
  // One attribute for each JSON type. Log attributes have only four types here, so null becomes
  // the string "null" and an object becomes its compact JSON text, which is scrubbed as well.
  AppDiagnostics::followUp("weather.fetch_failed",
                           Json{{"had_cache", true},
                                {"http_status", 503},
                                {"ratio", 0.5},
                                {"reason", "http"},
                                {"missing", nullptr},
                                {"where", {{"url", "https://x.example/?lat=35.7"}}}});
  ASSERT_TRUE(processEventsUntil([&] { return !receiver.documents("event").empty() && !receiver.documents("log").empty(); }));
  EXPECT_THAT(console.captured(), ::testing::Contains("weather.fetch_failed"));
  const auto event = receiver.documents("event")[0];
  EXPECT_EQ(event["level"], "warning");
  EXPECT_EQ(event["message"], "weather.fetch_failed");
  const auto log = receiver.documents("log")[0];
  EXPECT_EQ(log["level"], "warning");
  // Compared as text because JSON equality treats an integer and a float of the same value as
  // equal; dump() also fixes the key order.
  EXPECT_EQ(log["attributes"].dump(),
            Json({{"had_cache", {{"type", "boolean"}, {"value", true}}},
                  {"http_status", {{"type", "integer"}, {"value", 503}}},
                  {"ratio", {{"type", "double"}, {"value", 0.5}}},
                  {"reason", {{"type", "string"}, {"value", "http"}}},
                  {"missing", {{"type", "string"}, {"value", "null"}}},
                  {"where", {{"type", "string"}, {"value", "{\"url\":\"https://x.example/?lat=[redacted]\"}"}}}})
                .dump());
}

TEST(AppDiagnosticsHooks, ScrubEventTagsAndClearsUserAddress) {
  CrashReportOptions options;
  // Only fills in the options, so the hooks can be called below without a client.
  AppDiagnostics::applyOptions(options);
  EXPECT_EQ(options.environment, "production");
  EXPECT_DOUBLE_EQ(options.tracesSampleRate, 0.2);
  EXPECT_TRUE(options.autoSessionTracking);
  EXPECT_EQ(options.sendTimeout, std::chrono::seconds(2));
  EXPECT_EQ(options.idleTimeout, std::chrono::seconds(2));

  // An event without tags of its own still gets the distribution tag.
  CrashEvent bare;
  auto scrubbedBare = options.beforeSend(bare);
  ASSERT_TRUE(scrubbedBare);
  EXPECT_EQ(scrubbedBare->tags, (QMap<QString, QString>{{"distribution", "windows"}}));

  CrashEvent event;
  event.tags = QMap<QString, QString>{{"follow_up", "a.b"}};
  event.message = "token=abc";
  event.transaction = "GET ?lon=51.4";
  event.requestUrl = "https://api.example/?lat=1.5";
  // The second exception has no value, and scrubbing must leave it absent rather than turn it into
  // an empty string.
  event.exceptions = {{"E", QStringLiteral("open file:C:\\x.mp3"), "stack"}, {"F", std::nullopt, {}}};
  // Scrubbing goes into the breadcrumb data: the path string is redacted while the number 1 passes
  // unchanged.
  event.breadcrumbs = {{.message = QStringLiteral("bearer xyz"), .data = Json{{"path", "file:/a"}, {"n", 1}}}};
  event.user = CrashUser{"u1", QStringLiteral("10.0.0.1")};
  // The bare event went through beforeSend and this one goes through beforeSendTransaction, so
  // both hooks are shown to add the tag.
  auto out = options.beforeSendTransaction(event);
  ASSERT_TRUE(out);
  // The distribution tag is added next to the existing follow_up tag, not in place of it.
  EXPECT_EQ(out->tags, (QMap<QString, QString>{{"distribution", "windows"}, {"follow_up", "a.b"}}));
  EXPECT_EQ(out->message, QStringLiteral("token=[redacted]"));
  EXPECT_EQ(out->transaction, QStringLiteral("GET ?lon=[redacted]"));
  EXPECT_EQ(out->requestUrl, QStringLiteral("https://api.example/?lat=[redacted]"));
  EXPECT_EQ(out->exceptions[0].value, QStringLiteral("open file:[redacted]"));
  EXPECT_EQ(out->exceptions[1].value, std::nullopt);
  EXPECT_EQ(out->breadcrumbs[0].message, QStringLiteral("bearer [redacted]"));
  EXPECT_EQ(*out->breadcrumbs[0].data, (Json{{"path", "file:[redacted]"}, {"n", 1}}));
  // Only the address is removed; the user id stays.
  EXPECT_EQ(out->user->id, "u1");
  EXPECT_EQ(out->user->ipAddress, std::nullopt);
}

TEST(AppDiagnosticsHooks, ScrubLogDropsQuietLevelsAndScrubsText) {
  CrashReportOptions options;
  AppDiagnostics::applyOptions(options);
  // An empty result means the line is dropped; warning, tested next, is passed on.
  for (auto level : {CrashLevel::trace, CrashLevel::debug, CrashLevel::info}) {
    EXPECT_FALSE(options.beforeSendLog(CrashLog{{}, level, "x", {}})) << crashLevelName(level).toStdString();
  }
  auto out = options.beforeSendLog(CrashLog{{}, CrashLevel::warning, "password: x",
                                            {{"s", {"string", "token=1"}}, {"n", {"integer", 7}}}});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->body, "password: [redacted]");
  // Only string attributes are rewritten, and each keeps its type label.
  EXPECT_EQ(out->attributes, (LogAttributes{{"s", {"string", "token=[redacted]"}}, {"n", {"integer", 7}}}));
  auto crumb = options.beforeBreadcrumb(Breadcrumb{.message = QStringLiteral("file:/home/me")});
  ASSERT_TRUE(crumb);
  EXPECT_EQ(crumb->message, QStringLiteral("file:[redacted]"));
}

}  // namespace
}  // namespace orvanta
