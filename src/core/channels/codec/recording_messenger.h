#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta::channels {

// A messenger for tests: records what is sent, lets the test answer it, and
// delivers messages to the installed handlers synchronously.
class RecordingMessenger : public BinaryMessenger {
 public:
  struct Sent {
    std::string channel;
    ByteBuffer message;
    BinaryReplyHandler onReply;  // empty when no answer was asked for
    bool answered = false;
  };

  void send(const std::string& channel, ByteBuffer message, BinaryReplyHandler onReply = {}) override;
  void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) override;

  const std::vector<Sent>& sent() const { return sent_; }
  // The method calls sent on `channel`, decoded, in order (undecodable ones
  // are left out).
  std::vector<MethodCall> sentCalls(const std::string& channel) const;
  void clearSent() { sent_.clear(); }

  // Answers the sent message at `index` (once; later answers are ignored).
  void answer(std::size_t index, const MethodReply& reply);
  void answerBytes(std::size_t index, ByteBuffer reply);

  bool hasHandler(const std::string& channel) const;
  // Hands `message` to the channel's handler; gives the bytes it answered
  // with, or nothing when it has not answered (yet). No handler: the empty
  // reply, as a real messenger would answer.
  std::optional<ByteBuffer> deliver(const std::string& channel, ByteBuffer message);
  // The same for a method call, decoding the answer.
  std::optional<MethodReply> deliverCall(const std::string& channel, const MethodCall& call);

 private:
  std::vector<Sent> sent_;
  std::map<std::string, BinaryMessageHandler> handlers_;
};

}  // namespace orvanta::channels
