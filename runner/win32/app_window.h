#pragma once

#include <memory>

#include "core/channels/codec/method_channel.h"
#include "runner/win32/adhan_channel.h"
#include "runner/core/tray/tray_channel_handler.h"
#include "runner/win32/engine.h"
#include "runner/win32/file_dialogs.h"
#include "runner/win32/tray_icon.h"
#include "runner/win32/win32_window.h"

namespace orvanta::runner {

inline constexpr const char* kTrayChannelName = kTrayChannel;
inline constexpr const char* kBackupChannelName = kBackupChannel;

// This build's version text, answered on the tray channel.
const char* BuildVersionText();

// The main window: hosts the engine's view, owns the tray icon and the three
// channels, and routes the program's window messages.
class AppWindow : public Win32Window {
 public:
  AppWindow(EngineProject project, bool startHidden, EngineFactory engineFactory, AdhanServices adhanServices = {});
  ~AppWindow() override;

  Engine* GetEngine() const { return engine_.get(); }
  TrayIcon* GetTrayIcon() const { return tray_.get(); }
  AdhanChannel* GetAdhanChannel() const { return adhan_.get(); }
  // Replaces the backup dialogs (tests); null restores the shell's.
  void SetFileDialogs(FileDialogs* dialogs) { fileDialogs_ = dialogs; }

 protected:
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool OnCreate() override;
  void OnDestroy() override;

 private:
  EngineProject project_;
  bool startHidden_;
  EngineFactory engineFactory_;
  AdhanServices adhanServices_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<channels::BasicMethodChannel> trayChannel_;
  std::unique_ptr<channels::BasicMethodChannel> backupChannel_;
  std::unique_ptr<AdhanChannel> adhan_;
  std::unique_ptr<TrayServices> trayServices_;
  std::unique_ptr<ShellFileDialogs> shellDialogs_;
  FileDialogs* fileDialogs_ = nullptr;
};

}  // namespace orvanta::runner
