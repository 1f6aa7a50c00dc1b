/*
 * Joins the player to the method channel in both directions: handleAdhanCall answers an incoming
 * call, and the player's two callbacks go out as notifications. The callbacks and the handler
 * capture this object, so detach has to run while the player still exists; the destructor calls it
 * again.
 */
#include "runner/core/adhan/adhan_channel_host.h"

#include "runner/core/adhan/adhan_call_handler.h"
#include "runner/core/adhan/adhan_protocol.h"

namespace orvanta::runner {

namespace protocol = adhan_protocol;

AdhanChannelHost::AdhanChannelHost(channels::BinaryMessenger& messenger, AdhanPlayer& player,
                                   std::function<void()> raiseWindow)
    : player_(&player), raiseWindow_(std::move(raiseWindow)), channel_(messenger, protocol::kChannelName) {
  player.setOnPlaybackState([this](bool playing) {
    channel_.notify(protocol::method::kPlaybackState, channels::EncodableValue(playing));
  });
  player.setOnActiveAdhanChanged([this] { channel_.notify(protocol::method::kActiveAdhanChanged, activeAdhanValue()); });
  channel_.setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    if (!player_) return out.notImplemented();
    out.reply(handleAdhanCall(call, *player_, raiseWindow_));
  });
}

AdhanChannelHost::~AdhanChannelHost() { detach(); }

void AdhanChannelHost::detach() {
  channel_.setMethodCallHandler(nullptr);
  if (player_) {
    player_->setOnPlaybackState(nullptr);
    player_->setOnActiveAdhanChanged(nullptr);
  }
  // Cleared last, so that a repeated detach skips the player, which may be gone by then, and
  // activeAdhanValue gives null.
  player_ = nullptr;
}

channels::EncodableValue AdhanChannelHost::activeAdhanValue() const {
  if (!player_ || !player_->activeAdhan()) return {};
  return protocol::activeAdhanValue(*player_->activeAdhan(), player_->paused());
}

}  // namespace orvanta::runner
