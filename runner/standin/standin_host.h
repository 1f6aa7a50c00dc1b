#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/channels/codec/method_channel.h"
#include "runner/core/adhan/adhan_channel_host.h"
#include "runner/core/adhan/adhan_player.h"
#include "runner/core/backup/backup_call_handler.h"
#include "runner/core/tray/tray_channel_handler.h"
#include "runner/standin/standin_adhan_seams.h"

namespace orvanta::runner {

// The tray as far as Linux has one: the content is kept (there is no icon to
// draw it on) and run-at-startup is never offered.
class StandinTrayServices final : public TrayServices {
 public:
  bool applyContent(const TrayContent& content) override {
    content_ = content;
    return true;
  }
  std::optional<bool> startupEnabled() override { return std::nullopt; }
  bool setStartupEnabled(bool) override { return false; }

  const TrayContent& content() const { return content_; }

 private:
  TrayContent content_ = defaultTrayContent();
};

// Save and open dialogs of Qt Quick, shown over the application's window and
// waited for in a local event loop.
class QuickFileDialogs final : public FileDialogs {
 public:
  FileDialogResult show(FileDialogKind kind, const std::u16string& suggestedName) override;
};

// The host side of the Linux program: answers the app's calls on the tray,
// backup and adhan channels with the same handlers as the Windows host. The
// adhan player runs over Linux seams with a silent sound device (see
// standin_adhan_seams.h).
class StandinHost {
 public:
  // `adhanFolder`: the folder of the sound clips, ending in a separator;
  // empty: "adhan/" next to the program.
  StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
              std::u16string adhanFolder = {});
  ~StandinHost();

  const StandinTrayServices& tray() const { return trayServices_; }
  AdhanPlayer& adhanPlayer() { return *player_; }

 private:
  channels::BasicMethodChannel tray_;
  channels::BasicMethodChannel backup_;
  BuildVersion version_;
  StandinTrayServices trayServices_;
  QuickFileDialogs dialogs_;
  SystemHostClock clock_;
  SystemLocalTime localTime_;
  QtFileProbe files_;
  SilentSoundDevice sound_;
  std::unique_ptr<QtWindowTimers> timers_;
  std::unique_ptr<AdhanPlayer> player_;
  std::unique_ptr<AdhanChannelHost> adhan_;
};

}  // namespace orvanta::runner
