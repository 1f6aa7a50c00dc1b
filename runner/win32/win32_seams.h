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

}  // namespace orvanta::runner
