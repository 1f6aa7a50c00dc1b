/*
 * Carries method calls over a byte messenger: outgoing calls are encoded and their replies
 * decoded, while incoming bytes are decoded and passed to the handler with a responder. Copies of
 * a responder share one state, which lets a handler keep one and answer after it has returned.
 * Undecodable bytes become error replies in both directions.
 */
#include "core/channels/codec/method_channel.h"

namespace orvanta::channels {

MethodResponder::MethodResponder(BinaryReplyHandler send) : state_(std::make_shared<State>()) {
  state_->send = std::move(send);
}

void MethodResponder::success(EncodableValue result) { reply(MethodReply::success(std::move(result))); }

void MethodResponder::error(std::string code, std::string message, EncodableValue details) {
  reply(MethodReply::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResponder::notImplemented() { reply(MethodReply::notImplemented()); }

void MethodResponder::reply(const MethodReply& reply) {
  if (state_->answered) return;
  // Marked as answered before sending, so a callback that re-enters through another copy is
  // ignored instead of answering twice.
  state_->answered = true;
  auto send = std::move(state_->send);
  // A moved-from std::function has an unspecified state, so it is cleared explicitly. Whatever the
  // callback captured is then released when the local goes out of scope, even if responder copies
  // live on.
  state_->send = nullptr;
  if (send) send(encodeReply(reply));
}

bool MethodResponder::answered() const { return state_->answered; }

BasicMethodChannel::BasicMethodChannel(BinaryMessenger& messenger, std::string name)
    : messenger_(messenger), name_(std::move(name)) {}

MethodReply BasicMethodChannel::replyFromBytes(const ByteBuffer& bytes) {
  auto decoded = decodeReply(bytes);
  if (!decoded) {
    return MethodReply::error(kMalformedReplyCode, "Malformed reply: " + decoded.error().message + " at byte " +
                                                       std::to_string(decoded.error().offset));
  }
  return std::move(decoded.value());
}

void BasicMethodChannel::invokeMethod(const std::string& method, const EncodableValue& arguments,
                                      ReplyCallback onReply) {
  auto bytes = encodeMethodCall(MethodCall{method, arguments});
  // Tested before wrapping, because the lambda below would make a non-empty callback even around
  // an empty onReply, and the messenger would be asked for an answer.
  if (!onReply) {
    messenger_.send(name_, std::move(bytes));
    return;
  }
  messenger_.send(name_, std::move(bytes),
                  [onReply = std::move(onReply)](ByteBuffer reply) { onReply(replyFromBytes(reply)); });
}

void BasicMethodChannel::notify(const std::string& method, const EncodableValue& arguments) {
  messenger_.send(name_, encodeMethodCall(MethodCall{method, arguments}));
}

void BasicMethodChannel::setMethodCallHandler(CallHandler handler) {
  // An empty handler wrapped in the lambda would still look installed and would throw
  // std::bad_function_call on the first valid call.
  if (!handler) {
    messenger_.setMessageHandler(name_, nullptr);
    return;
  }
  messenger_.setMessageHandler(
      name_, [handler = std::move(handler)](ByteBuffer message, BinaryReplyHandler reply) {
        // Built before decoding so that a malformed call can be answered through it too.
        MethodResponder responder(std::move(reply));
        auto call = decodeMethodCall(message);
        if (!call) {
          responder.error(kMalformedCallCode, "Malformed method call: " + call.error().message + " at byte " +
                                                  std::to_string(call.error().offset));
          return;
        }
        handler(call.value(), responder);
      });
}

}  // namespace orvanta::channels
