#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/codec/binary_messenger.h"

namespace orvanta::runner {

// What the engine starts from: the `data` folder beside the program and the
// arguments the application library receives.
struct EngineProject {
  std::wstring folder;
  std::vector<std::string> entryArguments;
};

// The UI engine as the host window uses it. The real program embeds the
// toolkit's engine; tests and this build use the stand-in engine.
class Engine {
 public:
  virtual ~Engine() = default;

  // False when the engine or its view could not be made (the window then
  // fails to create).
  virtual bool HasEngineAndView() const = 0;
  // The view's window, made a child of the main window.
  virtual HWND ViewWindow() const = 0;
  // The messenger of the named channels between the host and the app.
  virtual channels::BinaryMessenger& Messenger() = 0;
  virtual void RegisterPlugins() = 0;
  // Calls `callback` once, after the next frame is on screen.
  virtual void OnNextFrame(std::function<void()> callback) = 0;
  virtual void ForceRedraw() = 0;
  // Top-level window messages the engine wants; a value claims the message.
  virtual std::optional<LRESULT> HandleTopLevelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) = 0;
  virtual void ReloadSystemFonts() = 0;
};

// Makes the engine and its view at the given client size; may return null.
using EngineFactory = std::function<std::unique_ptr<Engine>(int width, int height, const EngineProject& project)>;

}  // namespace orvanta::runner
