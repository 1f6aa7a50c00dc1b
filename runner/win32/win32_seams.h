#pragma once

#include <windows.h>

#include "runner/core/host_seams.h"

namespace orvanta::runner {

class SystemClock : public HostClock {
 public:
  std::int64_t nowMs() const override;
};

// The operating system's local time with its current zone and daylight rules.
class WindowsLocalTime : public LocalTime {
 public:
  LocalFields at(std::int64_t unixSeconds) const override;
};

// Timers of one window: WM_TIMER with the id arrives on the window.
class WindowTimersOf : public WindowTimers {
 public:
  explicit WindowTimersOf(HWND window) : window_(window) {}
  void setTimer(unsigned id, unsigned delayMs) override { ::SetTimer(window_, id, delayMs, nullptr); }
  void killTimer(unsigned id) override { ::KillTimer(window_, id); }

 private:
  HWND window_;
};

class Win32FileProbe : public FileProbe {
 public:
  bool isRegularFile(const std::u16string& path) const override;
};

// A device that opens nothing: every event ends without sound.
class NoSoundDevice : public SoundDevice {
 public:
  bool open(const std::u16string&) override { return false; }
  bool useMilliseconds() override { return false; }
  void setVolume(int) override {}
  bool playFrom(std::int64_t) override { return false; }
  bool seekTo(std::int64_t) override { return false; }
  bool pause() override { return false; }
  bool resume() override { return false; }
  std::string status(std::string_view) override { return {}; }
  void close() override {}
};

}  // namespace orvanta::runner
