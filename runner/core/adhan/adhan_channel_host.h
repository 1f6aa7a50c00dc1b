#pragma once

#include <functional>
#include <memory>

#include "core/channels/codec/method_channel.h"
#include "runner/core/adhan/adhan_player.h"

namespace orvanta::runner {

// The host end of the adhan channel: answers the app's calls with the player
// and sends the player's two notifications ("playbackState",
// "activeAdhanChanged") without asking for a reply.
class AdhanChannelHost {
 public:
  // `raiseWindow` brings the main window to the front (may be empty).
  AdhanChannelHost(channels::BinaryMessenger& messenger, AdhanPlayer& player, std::function<void()> raiseWindow);
  // Removes the call handler and the player's callbacks.
  ~AdhanChannelHost();
  AdhanChannelHost(const AdhanChannelHost&) = delete;
  AdhanChannelHost& operator=(const AdhanChannelHost&) = delete;

  // Stops answering calls; the player may then be destroyed first.
  void detach();
  // The active adhan map, or null when none sounds.
  channels::EncodableValue activeAdhanValue() const;
  channels::BasicMethodChannel& channel() { return channel_; }

 private:
  AdhanPlayer* player_;
  std::function<void()> raiseWindow_;
  channels::BasicMethodChannel channel_;
};

}  // namespace orvanta::runner
