#pragma once

#include <windows.h>

#include <memory>

#include "core/channels/codec/method_channel.h"
#include "runner/core/adhan/adhan_channel_host.h"
#include "runner/core/adhan/mci_sound_device.h"
#include "runner/core/adhan/adhan_player.h"

namespace orvanta::runner {

// What the adhan player runs on. Null members take the real system's
// services (system clock, local time, files, the media control interface).
struct AdhanServices {
  const HostClock* clock = nullptr;
  const LocalTime* localTime = nullptr;
  SoundDevice* sound = nullptr;
  const FileProbe* files = nullptr;
  std::u16string adhanFolder;  // empty: <program folder>\adhan\ .
};

// The host end of the adhan channel: owns the player, turns its two
// notifications into channel messages, and takes the window's timer and
// clock-change messages.
class AdhanChannel {
 public:
  AdhanChannel(channels::BinaryMessenger& messenger, HWND window, const AdhanServices& services = {});
  // Removes the call handler, then destroys the player (its timers stop, no
  // notification is sent).
  ~AdhanChannel();

  // 81 and 82 belong to the player; other ids are not claimed.
  bool HandleTimer(UINT_PTR timerId);
  void OnClockChanged();
  channels::EncodableValue ActiveAdhanValue() const;

  AdhanPlayer& Player() { return *player_; }
  channels::BasicMethodChannel& Channel() { return host_->channel(); }

 private:
  HWND window_;
  std::unique_ptr<HostClock> ownClock_;
  std::unique_ptr<LocalTime> ownLocalTime_;
  std::unique_ptr<MciPort> ownMci_;
  std::unique_ptr<SoundDevice> ownSound_;
  std::unique_ptr<FileProbe> ownFiles_;
  std::unique_ptr<WindowTimers> timers_;
  std::unique_ptr<AdhanPlayer> player_;
  std::unique_ptr<AdhanChannelHost> host_;
};

}  // namespace orvanta::runner
