#include "runner/win32/adhan_channel.h"

#include "runner/core/adhan/adhan_protocol.h"
#include "runner/core/launch.h"
#include "runner/win32/win32_seams.h"
#include "runner/win32/win32_text.h"

namespace orvanta::runner {

namespace protocol = adhan_protocol;

AdhanChannel::AdhanChannel(channels::BinaryMessenger& messenger, HWND window, const AdhanServices& services)
    : window_(window) {
  const HostClock* clock = services.clock;
  if (!clock) clock = (ownClock_ = std::make_unique<SystemClock>()).get();
  const LocalTime* localTime = services.localTime;
  if (!localTime) localTime = (ownLocalTime_ = std::make_unique<WindowsLocalTime>()).get();
  SoundDevice* sound = services.sound;
  if (!sound) sound = (ownSound_ = std::make_unique<NoSoundDevice>()).get();
  const FileProbe* files = services.files;
  if (!files) files = (ownFiles_ = std::make_unique<Win32FileProbe>()).get();
  const std::u16string folder =
      services.adhanFolder.empty() ? adhanFolderFor(ToU16(ProgramPath())) : services.adhanFolder;
  if (window) timers_ = std::make_unique<WindowTimersOf>(window);

  player_ = std::make_unique<AdhanPlayer>(PlayerSeams{*clock, *localTime, timers_.get(), *sound, *files}, folder);
  channel_ = std::make_unique<channels::BasicMethodChannel>(messenger, protocol::kChannelName);
  player_->setOnPlaybackState([this](bool playing) {
    if (channel_) channel_->notify(protocol::method::kPlaybackState, channels::EncodableValue(playing));
  });
  player_->setOnActiveAdhanChanged([this] {
    if (channel_) channel_->notify(protocol::method::kActiveAdhanChanged, ActiveAdhanValue());
  });
}

AdhanChannel::~AdhanChannel() {
  channel_->setMethodCallHandler(nullptr);
  player_.reset();
  channel_.reset();
}

bool AdhanChannel::HandleTimer(UINT_PTR timerId) {
  if (timerId != kScheduleTimerId && timerId != kPlaybackTimerId) return false;
  return player_->handleTimer(static_cast<unsigned>(timerId));
}

void AdhanChannel::OnClockChanged() { player_->onClockChanged(); }

channels::EncodableValue AdhanChannel::ActiveAdhanValue() const {
  const auto& active = player_->activeAdhan();
  if (!active) return {};
  return protocol::activeAdhanValue(*active, player_->paused());
}

}  // namespace orvanta::runner
