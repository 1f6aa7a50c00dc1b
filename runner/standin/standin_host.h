#pragma once

#include <cstdint>
#include <string>

#include "core/channels/codec/method_channel.h"
#include "runner/core/backup/backup_call_handler.h"
#include "runner/core/tray/tray_channel_handler.h"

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

// The host side of the Linux program: answers the app's calls on the tray
// and backup channels with the same handlers as the Windows host.
class StandinHost {
 public:
  StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode);
  ~StandinHost();

  const StandinTrayServices& tray() const { return trayServices_; }

 private:
  channels::BasicMethodChannel tray_;
  channels::BasicMethodChannel backup_;
  BuildVersion version_;
  StandinTrayServices trayServices_;
  QuickFileDialogs dialogs_;
};

}  // namespace orvanta::runner
