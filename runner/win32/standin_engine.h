#pragma once

#include <map>

#include "core/channels/codec/recording_messenger.h"
#include "runner/win32/engine.h"

namespace orvanta::runner {

// An engine without an application: a plain painted view and a messenger
// that records what the host sends and lets a test deliver calls to the
// host's channel handlers and read their replies.
class StandinEngine : public Engine {
 public:
  StandinEngine(int width, int height, const EngineProject& project);
  ~StandinEngine() override;

  static std::unique_ptr<Engine> Make(int width, int height, const EngineProject& project);

  bool HasEngineAndView() const override { return view_ != nullptr; }
  HWND ViewWindow() const override { return view_; }
  channels::BinaryMessenger& Messenger() override { return messenger_; }
  channels::RecordingMessenger& Recorder() { return messenger_; }
  void RegisterPlugins() override { pluginsRegistered_ = true; }
  void OnNextFrame(std::function<void()> callback) override;
  void ForceRedraw() override;
  // Claims nothing; counts what it was offered.
  std::optional<LRESULT> HandleTopLevelMessage(HWND, UINT message, WPARAM wparam, LPARAM) override {
    ++offered_[message];
    if (message == WM_TIMER) ++timersOffered_[static_cast<unsigned>(wparam)];
    return std::nullopt;
  }
  int Offered(UINT message) const { auto it = offered_.find(message); return it == offered_.end() ? 0 : it->second; }
  int TimerOffered(unsigned id) const { auto it = timersOffered_.find(id); return it == timersOffered_.end() ? 0 : it->second; }
  void ReloadSystemFonts() override { ++fontReloads_; }

  const EngineProject& Project() const { return project_; }
  bool PluginsRegistered() const { return pluginsRegistered_; }
  int FontReloads() const { return fontReloads_; }
  int FramesPainted() const { return framesPainted_; }

 private:
  static LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  EngineProject project_;
  HWND view_ = nullptr;
  channels::RecordingMessenger messenger_;
  std::vector<std::function<void()>> frameCallbacks_;
  bool pluginsRegistered_ = false;
  int fontReloads_ = 0;
  int framesPainted_ = 0;
  std::map<UINT, int> offered_;
  std::map<unsigned, int> timersOffered_;
};

}  // namespace orvanta::runner
