#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace orvanta::runner {

// Callback message of the notification-area icon.
inline constexpr UINT kTrayCallbackMessage = WM_APP + 10;

// The program's notification-area icon. While it is shown, closing the main
// window hides it instead of ending the program, and a click brings it back.
class TrayIcon {
 public:
  explicit TrayIcon(HWND window);
  ~TrayIcon();  // removes the icon
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Shows the icon with the program icon and `tooltip`; true when shown.
  bool ShowInitial(const std::wstring& tooltip);
  bool IsShown() const { return shown_; }
  // After this, closing the window ends the program again.
  void ChooseExit() { exitChosen_ = true; }

  // A value claims the message.
  std::optional<LRESULT> HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  bool Add();
  void Remove();
  void BringBack();

  HWND window_;
  UINT taskbarCreated_;
  std::wstring tooltip_;
  bool shown_ = false;
  bool exitChosen_ = false;
};

}  // namespace orvanta::runner
