/*
 * Sets up the adhan player and its channel host for the Windows program. Services the caller
 * supplies are used as they are; a gap is filled with a Windows implementation that this object
 * owns. Channel calls then reach the player through the host, while the window passes on its timer
 * messages and clock changes.
 */
#include "runner/win32/adhan_channel.h"

#include "runner/core/launch.h"
#include "runner/win32/mci_port.h"
#include "runner/win32/win32_seams.h"
#include "runner/win32/win32_text.h"

namespace orvanta::runner {

AdhanChannel::AdhanChannel(channels::BinaryMessenger& messenger, HWND window, const AdhanServices& services)
    : window_(window) {
  const HostClock* clock = services.clock;
  if (!clock) clock = (ownClock_ = std::make_unique<SystemClock>()).get();
  const LocalTime* localTime = services.localTime;
  if (!localTime) localTime = (ownLocalTime_ = std::make_unique<WindowsLocalTime>()).get();
  SoundDevice* sound = services.sound;
  if (!sound) {
    // The port comes first because the sound device is built on a reference to it.
    ownMci_ = std::make_unique<Win32MciPort>();
    sound = (ownSound_ = std::make_unique<MciSoundDevice>(*ownMci_)).get();
  }
  const FileProbe* files = services.files;
  if (!files) files = (ownFiles_ = std::make_unique<Win32FileProbe>()).get();
  const std::u16string folder =
      services.adhanFolder.empty() ? adhanFolderFor(ToU16(ProgramPath())) : services.adhanFolder;
  // Without a window the player gets a null timer seam.
  if (window) timers_ = std::make_unique<WindowTimersOf>(window);

  player_ = std::make_unique<AdhanPlayer>(PlayerSeams{*clock, *localTime, timers_.get(), *sound, *files}, folder);
  host_ = std::make_unique<AdhanChannelHost>(messenger, *player_, [this] {
    if (!window_) return;
    ::ShowWindow(window_, ::IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(window_);
  });
}

AdhanChannel::~AdhanChannel() {
  // No call is answered once the player starts to go; the player then kills
  // its timers and closes the device without notifying anyone.
  host_->detach();
  // The player may go before the host built on it because the host is already detached.
  player_.reset();
  host_.reset();
}

// False tells the caller that the timer is not the player's. The ids are compared at full width
// before the cast: on 64-bit Windows, 0x100000001 would otherwise be cut to 1.
bool AdhanChannel::HandleTimer(UINT_PTR timerId) {
  if (timerId != kScheduleTimerId && timerId != kPlaybackTimerId) return false;
  return player_->handleTimer(static_cast<unsigned>(timerId));
}

void AdhanChannel::OnClockChanged() { player_->onClockChanged(); }

channels::EncodableValue AdhanChannel::ActiveAdhanValue() const { return host_->activeAdhanValue(); }

}  // namespace orvanta::runner
