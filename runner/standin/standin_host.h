#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

#include "core/channels/codec/method_channel.h"
#include "runner/core/adhan/adhan_channel_host.h"
#include "runner/core/adhan/adhan_player.h"
#include "runner/core/backup/backup_call_handler.h"
#include "runner/core/tray/tray_channel_handler.h"
#include "runner/standin/standin_adhan_seams.h"
#include "runner/standin/system_sound_device.h"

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

// Save and open dialogs over the application's window: the app module's
// SystemFileDialog, made for each question (once its component is ready,
// which may take a moment at the first one) and answered when the user has
// chosen. No event loop of its own: the window stays live meanwhile. One
// question at a time; another while one is open fails.
class QuickFileDialogs {
 public:
  using Answer = std::function<void(const FileDialogResult&)>;
  // The component the dialogs are made of.
  static constexpr const char* kDialogUrl = "qrc:/qt/qml/Orvanta/app/shell/SystemFileDialog.qml";

  ~QuickFileDialogs();
  // `answer` is called exactly once, at once when no dialog can be shown.
  void show(FileDialogKind kind, const std::u16string& suggestedName, Answer answer);
  bool showing() const { return static_cast<bool>(pending_); }

 private:
  void create(FileDialogKind kind, const std::u16string& suggestedName);
  void finish(const FileDialogResult& result);

  Answer pending_;
  QPointer<QObject> component_;
  QPointer<QObject> dialog_;
};

// The host side of the Linux program: answers the app's calls on the tray,
// backup and adhan channels with the same handlers as the Windows host. The
// adhan player runs over Linux seams and plays through Qt Multimedia where
// the system has an audio output (see system_sound_device.h).
class StandinHost {
 public:
  // `adhanFolder`: the folder of the sound clips, ending in a separator;
  // empty: "adhan/" next to the program. `sound`: none plays through the
  // system (SystemSoundDevice); tests pass a silent one.
  StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode,
              std::u16string adhanFolder = {}, std::unique_ptr<SoundDevice> sound = nullptr);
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
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<QtWindowTimers> timers_;
  std::unique_ptr<AdhanPlayer> player_;
  std::unique_ptr<AdhanChannelHost> adhan_;
};

}  // namespace orvanta::runner
