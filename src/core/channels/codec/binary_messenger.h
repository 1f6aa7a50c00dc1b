#pragma once

#include <functional>
#include <string>

#include "core/channels/codec/standard_codec.h"

namespace orvanta::channels {

// Receives the bytes answering one message. An empty buffer means that the
// peer has no handler for the channel or the method (not implemented).
using BinaryReplyHandler = std::function<void(ByteBuffer reply)>;

// Handles one incoming message. `reply` must be called at most once, now or
// later; implementations answer with an empty reply when every copy of it is
// dropped unanswered, so a caller is never left waiting.
using BinaryMessageHandler = std::function<void(ByteBuffer message, BinaryReplyHandler reply)>;

// The byte pipe between the app and the host, addressed by channel name.
// Single-threaded: use it from the thread that owns it.
class BinaryMessenger {
 public:
  virtual ~BinaryMessenger() = default;

  // Sends a message to the peer's handler of `channel`. `onReply`, when
  // given, is called once with the answer; an empty `onReply` sends without
  // asking for one.
  virtual void send(const std::string& channel, ByteBuffer message, BinaryReplyHandler onReply = {}) = 0;

  // Installs the handler of `channel`, replacing any earlier one; an empty
  // handler removes it (later messages then get the empty reply).
  virtual void setMessageHandler(const std::string& channel, BinaryMessageHandler handler) = 0;
};

}  // namespace orvanta::channels
