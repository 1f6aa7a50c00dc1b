/*
 * Keeps two pieces of state for a test: the list of outgoing messages in the order they were sent,
 * and a map from channel name to handler. Outgoing traffic is stored by send and answered later by
 * its position in that list. Incoming traffic goes through deliver, which runs the handler on the
 * caller's stack. The call-level methods put the method codec around these byte-level paths.
 */
#include "core/channels/codec/recording_messenger.h"

#include <memory>

#include "core/channels/codec/method_channel.h"

namespace orvanta::channels {

void RecordingMessenger::send(const std::string& channel, ByteBuffer message, BinaryReplyHandler onReply) {
  sent_.push_back(Sent{channel, std::move(message), std::move(onReply), false});
}

void RecordingMessenger::setMessageHandler(const std::string& channel, BinaryMessageHandler handler) {
  if (handler) {
    handlers_[channel] = std::move(handler);
  } else {
    handlers_.erase(channel);
  }
}

std::vector<MethodCall> RecordingMessenger::sentCalls(const std::string& channel) const {
  std::vector<MethodCall> calls;
  for (const auto& s : sent_) {
    if (s.channel != channel) continue;
    if (auto call = decodeMethodCall(s.message)) calls.push_back(std::move(call.value()));
  }
  return calls;
}

void RecordingMessenger::answer(std::size_t index, const MethodReply& reply) { answerBytes(index, encodeReply(reply)); }

void RecordingMessenger::answerBytes(std::size_t index, ByteBuffer reply) {
  if (index >= sent_.size()) return;
  auto& s = sent_[index];
  if (s.answered || !s.onReply) return;
  // Set before the callback runs, so answering the same index again from inside it does nothing.
  s.answered = true;
  auto onReply = s.onReply;  // the callback may send again and grow sent_
  onReply(std::move(reply));
}

bool RecordingMessenger::hasHandler(const std::string& channel) const { return handlers_.count(channel) > 0; }

std::optional<ByteBuffer> RecordingMessenger::deliver(const std::string& channel, ByteBuffer message) {
  auto it = handlers_.find(channel);
  if (it == handlers_.end()) return ByteBuffer{};
  // Shared with the reply callback, so a handler that keeps the callback and answers after this
  // method has returned still writes to live memory; that late answer no longer reaches the
  // caller.
  auto result = std::make_shared<std::optional<ByteBuffer>>();
  auto handler = it->second;  // the handler may replace itself
  handler(std::move(message), [result](ByteBuffer reply) {
    if (!*result) *result = std::move(reply);
  });
  return *result;
}

std::optional<MethodReply> RecordingMessenger::deliverCall(const std::string& channel, const MethodCall& call) {
  auto bytes = deliver(channel, encodeMethodCall(call));
  if (!bytes) return std::nullopt;
  return BasicMethodChannel::replyFromBytes(*bytes);
}

}  // namespace orvanta::channels
