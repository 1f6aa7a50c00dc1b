#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/channels/codec/method_channel.h"
#include "runner/core/adhan/adhan_channel_host.h"
#include "runner/core/adhan/adhan_player.h"
#include "runner/standin/standin_adhan_seams.h"

namespace orvanta::runner {

// The host side of the Linux program: answers the app's calls that the
// Windows host answers, as far as the app needs them here. The adhan channel
// is the host's own handler and player, over Linux seams with a silent sound
// device (see standin_adhan_seams.h).
class StandinHost {
 public:
  // `adhanFolder`: the folder of the sound clips, ending in a separator;
  // empty: "adhan/" next to the program.
  StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
              std::u16string adhanFolder = {});
  ~StandinHost();

  AdhanPlayer& adhanPlayer() { return *player_; }

 private:
  channels::BasicMethodChannel tray_;
  std::string versionName_;
  std::int32_t versionCode_;
  SystemHostClock clock_;
  SystemLocalTime localTime_;
  QtFileProbe files_;
  SilentSoundDevice sound_;
  std::unique_ptr<QtWindowTimers> timers_;
  std::unique_ptr<AdhanPlayer> player_;
  std::unique_ptr<AdhanChannelHost> adhan_;
};

}  // namespace orvanta::runner
