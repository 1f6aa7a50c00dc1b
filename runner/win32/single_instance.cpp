/*
 * Lets a second launch end early by finding the first one's window through its class and title.
 */
#include "runner/win32/single_instance.h"

#include <windows.h>

#include "runner/win32/win32_window.h"

namespace orvanta::runner {

bool HandOverToRunningInstance(const LaunchPlan& plan) {
  // A plan can skip the search, and this process then starts regardless.
  if (!plan.lookForRunningInstance) return false;
  HWND running = ::FindWindowW(kMainWindowClass, L"Orvanta");
  if (!running) return false;
  if (!plan.startup) {
    ::ShowWindowAsync(running, ::IsIconic(running) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(running);
  }
  return true;
}

}  // namespace orvanta::runner
