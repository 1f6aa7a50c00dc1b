/*
 * Checks how readWindowsVersion turns the host's reply into an AppVersion or a VersionReplyError.
 * The table-driven test holds the call open in a recording messenger, checks what was sent, and
 * then answers it by hand with each reply. The last test runs the same read against StandinHost
 * over an in-process link. In both, the read is a coroutine, so the event loop has to run before
 * its result is there.
 */
#include "core/app/version/app_version.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/channels/codec/recording_messenger.h"
#include "core/channels/in_process_messenger.h"
#include "runner/standin/standin_host.h"
#include "startup_test_support.h"

namespace orvanta {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodReply;

struct ReplyCase {
  const char* name;
  MethodReply reply;
  std::optional<AppVersion> expected;  // nothing: the read fails
};

// gtest finds this overload by the argument's type and prints the case name in failures instead of
// the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReadWindowsVersionTest : public ::testing::TestWithParam<ReplyCase> {
 protected:
  void SetUp() override { testing::ensureApplication(); }
};

TEST_P(ReadWindowsVersionTest, ReadsTheHostsAnswer) {
  channels::RecordingMessenger messenger;
  std::optional<AppVersion> result;
  bool failed = false;
  auto read = [&]() -> QCoro::Task<void> {
    try {
      result = co_await readWindowsVersion(messenger);
    } catch (const VersionReplyError&) {
      failed = true;
    }
  };
  // The coroutine runs up to its first suspension right here, so the call is already recorded when
  // sentCalls looks.
  auto running = read();
  const auto calls = messenger.sentCalls("ir.velloria/windows_tray");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "version");
  EXPECT_TRUE(calls[0].arguments.isNull());
  messenger.answer(0, GetParam().reply);
  // Waits for either outcome, so a failing read ends the wait as promptly as a good one.
  ASSERT_TRUE(testing::processEventsUntil([&] { return result || failed; }));
  EXPECT_EQ(result, GetParam().expected);
}

// A code may come as a 32-bit or 64-bit integer if its value fits 32 bits: 93 passes in both, 1 <<
// 40 does not. The double 93.0 and the text "93" are refused by type.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadWindowsVersionTest,
    ::testing::Values(
        ReplyCase{"nameAndCode", MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", 93}}), AppVersion{93, "1.4.0"}},
        ReplyCase{"wideCodeThatFits", MethodReply::success(EncodableMap{{"code", std::int64_t{93}}, {"name", "1.4.0"}}),
                  AppVersion{93, "1.4.0"}},
        ReplyCase{"codeBeyond32Bits", MethodReply::success(EncodableMap{{"name", "1"}, {"code", std::int64_t{1} << 40}}),
                  std::nullopt},
        ReplyCase{"codeAsDouble", MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", 93.0}}), std::nullopt},
        ReplyCase{"codeAsText", MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", "93"}}), std::nullopt},
        ReplyCase{"nameMissing", MethodReply::success(EncodableMap{{"code", 93}}), std::nullopt},
        ReplyCase{"notAMap", MethodReply::success(EncodableValue("1.4.0")), std::nullopt},
        ReplyCase{"nothing", MethodReply::success(), std::nullopt},
        ReplyCase{"hostError", MethodReply::error("failed", "no version"), std::nullopt},
        ReplyCase{"noHandler", MethodReply::notImplemented(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadWindowsVersionOverLink, StandinHostAnswersTheBuildVersion) {
  testing::ensureApplication();
  channels::InProcessLink link;
  // The host gets the full text "1.4.0+93", yet the name read back must be "1.4.0" without the
  // build part.
  runner::StandinHost host(link.hostSide(), "1.4.0+93", 93);
  std::optional<AppVersion> result;
  auto read = [&]() -> QCoro::Task<void> { result = co_await readWindowsVersion(link.appSide()); };
  auto running = read();
  ASSERT_TRUE(testing::processEventsUntil([&] { return result.has_value(); }));
  EXPECT_EQ(*result, (AppVersion{93, "1.4.0"}));
}

}  // namespace
}  // namespace orvanta
