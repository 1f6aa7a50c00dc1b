#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/channels/codec/binary_messenger.h"
#include "core/channels/codec/standard_codec.h"

namespace orvanta::channels {

// The answering side of one incoming method call. Copies share one answer:
// the first of success/error/notImplemented/reply wins, later ones are
// ignored. Dropping every copy unanswered lets the messenger send the empty
// (not-implemented) reply.
class MethodResponder {
 public:
  explicit MethodResponder(BinaryReplyHandler send);

  void success(EncodableValue result = {});
  void error(std::string code, std::string message, EncodableValue details = {});
  void notImplemented();
  void reply(const MethodReply& reply);
  bool answered() const;

 private:
  struct State {
    BinaryReplyHandler send;
    bool answered = false;
  };
  std::shared_ptr<State> state_;
};

// A named channel speaking the standard method codec over a BinaryMessenger,
// with plain callbacks (no Qt, usable by the host as well as the app).
//
// Calls that cannot be decoded are answered with the error code
// "malformed_call" and the decoder's message, and never reach the handler;
// replies that cannot be decoded reach the caller as an error with the code
// "malformed_reply".
class BasicMethodChannel {
 public:
  using CallHandler = std::function<void(const MethodCall& call, MethodResponder responder)>;
  using ReplyCallback = std::function<void(MethodReply reply)>;

  // The messenger must outlive the channel.
  BasicMethodChannel(BinaryMessenger& messenger, std::string name);
  virtual ~BasicMethodChannel() = default;

  const std::string& name() const { return name_; }
  BinaryMessenger& messenger() const { return messenger_; }

  // Sends a call; `onReply` gets the peer's answer once.
  void invokeMethod(const std::string& method, const EncodableValue& arguments, ReplyCallback onReply);
  // Sends a call without asking for an answer.
  void notify(const std::string& method, const EncodableValue& arguments = {});

  // Installs the handler for calls from the peer; an empty handler removes it.
  void setMethodCallHandler(CallHandler handler);

  // Turns reply bytes into a MethodReply, mapping undecodable bytes to the
  // "malformed_reply" error.
  static MethodReply replyFromBytes(const ByteBuffer& bytes);

 private:
  BinaryMessenger& messenger_;
  std::string name_;
};

}  // namespace orvanta::channels
