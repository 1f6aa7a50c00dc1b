/*
 * Lets a test wait for a condition while its windows keep receiving messages, which a plain sleep
 * on the same thread would prevent.
 */
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

namespace orvanta::runner::testing {

// Dispatches this thread's messages until `done` holds or `timeoutMs` pass.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A quit is dropped, not posted again, so look for WM_QUIT before pumping.
      if (message.message == WM_QUIT) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

}  // namespace orvanta::runner::testing
