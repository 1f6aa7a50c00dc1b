/*
 * Tests method calls between two channel ends, first over an in-process link that delivers through
 * the Qt event queue and then over a recording messenger that answers at once. A call travels as
 * bytes to the other end's handler, and the responder sends the reply back the same way. With the
 * link, nothing arrives until events are processed, so the tests either turn the loop by hand or
 * wait on the awaitable form.
 */
#include "core/channels/method_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include "core/channels/codec/recording_messenger.h"
#include "core/channels/in_process_messenger.h"

namespace orvanta::channels {
namespace {

const std::string kChannel = "ir.velloria/windows_tray";

// Connects an app end and a host end on one channel name. The link is declared first because both
// channels are built from its sides, and members are destroyed in reverse order.
class InProcessChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QCoreApplication keeps references to argc and argv, so these must outlive this function.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // A process may hold one application object, so an existing one is reused.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Runs queued deliveries until nothing is left.
  static void drain() {
    // A delivery can queue another, as a call does with its reply, so one turn is not enough.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }

  InProcessLink link;
  MethodChannel app{link.appSide(), kChannel};
  MethodChannel host{link.hostSide(), kChannel};
};

TEST_F(InProcessChannelTest, CallsAndRepliesCrossThroughTheEventQueue) {
  std::vector<MethodCall> received;
  host.setMethodCallHandler([&](const MethodCall& call, MethodResponder out) {
    received.push_back(call);
    out.success(EncodableMap{{"name", "1.4.0"}, {"code", 93}});
  });

  std::optional<MethodReply> reply;
  app.invokeMethod("readWindowsVersion", EncodableValue(), [&](MethodReply r) { reply = std::move(r); });
  EXPECT_TRUE(received.empty()) << "delivered inside send";
  // One turn carries the call to the host. The reply is queued during that turn and must wait for
  // a later one.
  QCoreApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FALSE(reply) << "reply delivered in the same turn";
  drain();
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", 93}}));
}

TEST_F(InProcessChannelTest, AwaitableInvokeCompletesWithTheReply) {
  host.setMethodCallHandler([](const MethodCall& call, MethodResponder out) {
    out.error("invalid_arguments", "Expected " + call.method);
  });
  // waitFor runs the event loop until the reply is in; blocking without it would leave the call
  // undelivered.
  auto reply = QCoro::waitFor(app.invokeMethod("setSchedule", EncodableValue("x")));
  EXPECT_EQ(reply, MethodReply::error("invalid_arguments", "Expected setSchedule"));
}

TEST_F(InProcessChannelTest, UnansweredCallsEndAsNotImplemented) {
  // No handler at all.
  EXPECT_TRUE(QCoro::waitFor(app.invokeMethod("m")).isNotImplemented());

  // A handler that drops its responder without answering.
  host.setMethodCallHandler([](const MethodCall&, MethodResponder) {});
  // The caller still gets an ending, because a responder that goes away unanswered replies on the
  // handler's behalf.
  EXPECT_TRUE(QCoro::waitFor(app.invokeMethod("m")).isNotImplemented());

  // Removing the handler again.
  host.setMethodCallHandler([](const MethodCall&, MethodResponder out) { out.success(); });
  host.setMethodCallHandler(nullptr);
  EXPECT_TRUE(QCoro::waitFor(app.invokeMethod("m")).isNotImplemented());
}

TEST_F(InProcessChannelTest, LaterAnswersAreDeliveredAndOnlyTheFirstCounts) {
  std::optional<MethodResponder> kept;
  // The kept copy holds the call open after the handler returns, so the not-implemented fallback
  // does not fire yet.
  host.setMethodCallHandler([&](const MethodCall&, MethodResponder out) { kept = out; });
  std::vector<MethodReply> replies;
  app.invokeMethod("m", {}, [&](MethodReply r) { replies.push_back(r); });
  drain();
  ASSERT_TRUE(kept);
  kept->success(1);
  kept->success(2);
  // Dropping the last copy after an answer must not add a fallback reply, which the count of one
  // below confirms.
  kept.reset();
  drain();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], MethodReply::success(1));
}

TEST_F(InProcessChannelTest, NotificationsNeedNoReplyAndBothDirectionsWork) {
  std::vector<std::string> onApp;
  app.setMethodCallHandler([&](const MethodCall& call, MethodResponder out) {
    onApp.push_back(call.method);
    out.success();
  });
  host.notify("clockChanged");
  drain();
  EXPECT_EQ(onApp, std::vector<std::string>{"clockChanged"});
}

TEST_F(InProcessChannelTest, MalformedBytesGetAnErrorReplyWithCodeAndMessage) {
  bool handlerRan = false;
  host.setMethodCallHandler([&](const MethodCall&, MethodResponder out) {
    handlerRan = true;
    out.success();
  });
  std::optional<ByteBuffer> raw;
  // Sent below the channel layer so that bad bytes can be used: tag 7 announces a string of 200
  // bytes, but just one follows. The handler must not see such a call.
  link.appSide().send(kChannel, ByteBuffer{7, 200, 'x'}, [&](ByteBuffer b) { raw = b; });
  drain();
  ASSERT_TRUE(raw);
  EXPECT_FALSE(handlerRan);
  auto reply = BasicMethodChannel::replyFromBytes(*raw);
  EXPECT_EQ(reply.code, kMalformedCallCode);
  EXPECT_NE(reply.message.find("string length"), std::string::npos) << reply.message;

  // And a reply the caller cannot read.
  link.hostSide().setMessageHandler(kChannel, [](ByteBuffer, BinaryReplyHandler r) { r(ByteBuffer{9}); });
  // A reply of the single byte 9 cannot be decoded. The caller receives that as an ordinary error
  // reply with its own code, not as an exception or an endless wait.
  auto bad = QCoro::waitFor(app.invokeMethod("m"));
  EXPECT_EQ(bad.code, kMalformedReplyCode);
  EXPECT_FALSE(bad.message.empty());
}

TEST(RecordingMessenger, RecordsCallsAndDeliversToHandlers) {
  RecordingMessenger messenger;
  BasicMethodChannel channel(messenger, kChannel);
  std::optional<MethodReply> reply;
  channel.invokeMethod("readWindowsVersion", EncodableMap{{"a", 1}}, [&](MethodReply r) { reply = r; });
  channel.notify("clockChanged");
  ASSERT_EQ(messenger.sentCalls(kChannel).size(), 2u);
  EXPECT_EQ(messenger.sentCalls(kChannel)[0], (MethodCall{"readWindowsVersion", EncodableMap{{"a", 1}}}));
  // The absent reply callback is what tells a notification from a call.
  EXPECT_FALSE(messenger.sent()[1].onReply);
  // Answers the first recorded message by its position. No event loop is involved, so the reply
  // can be checked on the next line.
  messenger.answer(0, MethodReply::success("ok"));
  EXPECT_EQ(reply, MethodReply::success("ok"));

  // Without a handler the delivered call ends as not implemented, the same result as on the real
  // link.
  EXPECT_EQ(messenger.deliverCall(kChannel, {"x", {}}), MethodReply::notImplemented());
  channel.setMethodCallHandler([](const MethodCall& call, MethodResponder out) { out.success(call.arguments); });
  EXPECT_EQ(messenger.deliverCall(kChannel, {"x", 5}), MethodReply::success(5));
}

}  // namespace
}  // namespace orvanta::channels
