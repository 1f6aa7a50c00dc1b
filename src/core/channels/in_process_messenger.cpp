/*
 * Carries messages between two endpoints of one process through the Qt event queue. A send posts
 * the message to the peer, whose receive looks up the channel's handler and runs it; the reply is
 * posted back to the sender in the same way. Each endpoint has its own handlers, and the endpoints
 * refer to each other through guarded pointers, so either may be gone by the time a reply arrives.
 */
#include "core/channels/in_process_messenger.h"

#include <QMetaObject>

namespace orvanta::channels {

namespace {

// Answers once; when the last copy goes away unanswered, answers with the
// empty (not implemented) reply so the caller never waits forever.
struct PendingReply {
  BinaryReplyHandler deliver;
  bool answered = false;
  ~PendingReply() {
    if (!answered && deliver) deliver(ByteBuffer{});
  }
};

}  // namespace

// The link is the parent of both endpoints and deletes them with itself, so references from
// appSide and hostSide must not outlive it.
InProcessLink::InProcessLink(QObject* parent)
    : QObject(parent), app_(new InProcessEndpoint(this)), host_(new InProcessEndpoint(this)) {
  app_->peer_ = host_;
  host_->peer_ = app_;
}

void InProcessEndpoint::send(const std::string& channel, ByteBuffer message, BinaryReplyHandler onReply) {
  QPointer<InProcessEndpoint> self(this);
  BinaryReplyHandler backToSender;
  if (onReply) {
    backToSender = [self, onReply = std::move(onReply)](ByteBuffer reply) {
      // The sender was destroyed before the answer came, so the reply is dropped and onReply never
      // runs.
      if (!self) return;
      QMetaObject::invokeMethod(
          self.data(), [onReply, reply = std::move(reply)]() mutable { onReply(std::move(reply)); },
          Qt::QueuedConnection);
    };
  }
  QPointer<InProcessEndpoint> peer = peer_;
  if (!peer) {
    // Even this empty reply goes through the queue, so onReply does not run inside send.
    if (backToSender) backToSender(ByteBuffer{});
    return;
  }
  QMetaObject::invokeMethod(
      peer.data(),
      [peer, channel, message = std::move(message), backToSender = std::move(backToSender)]() mutable {
        peer->receive(channel, std::move(message), std::move(backToSender));
      },
      Qt::QueuedConnection);
}

void InProcessEndpoint::receive(const std::string& channel, ByteBuffer message, BinaryReplyHandler reply) {
  auto it = handlers_.find(channel);
  if (it == handlers_.end()) {
    if (reply) reply(ByteBuffer{});
    return;
  }
  BinaryReplyHandler once;
  if (reply) {
    auto pending = std::make_shared<PendingReply>();
    pending->deliver = std::move(reply);
    once = [pending](ByteBuffer bytes) {
      if (pending->answered) return;
      pending->answered = true;
      pending->deliver(std::move(bytes));
    };
  } else {
    // Gives the handler something callable even when no answer was asked for, so it need not
    // check.
    once = [](ByteBuffer) {};
  }
  auto handler = it->second;  // the handler may replace itself while running
  handler(std::move(message), std::move(once));
}

void InProcessEndpoint::setMessageHandler(const std::string& channel, BinaryMessageHandler handler) {
  if (handler) {
    handlers_[channel] = std::move(handler);
  } else {
    handlers_.erase(channel);
  }
}

}  // namespace orvanta::channels
