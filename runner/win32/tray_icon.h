#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "runner/core/tray/tray_content.h"

namespace orvanta::runner {

// Callback message of the notification-area icon.
inline constexpr UINT kTrayCallbackMessage = WM_APP + 10;

// The day of the month (any short text) drawn as a rounded badge: an icon of
// `size` x `size` pixels, or null when it cannot be drawn. The caller owns it.
HICON DrawDayBadge(const std::wstring& number, int size);

// The program's notification-area icon. While it is shown, closing the main
// window hides it instead of ending the program, and a click brings it back.
class TrayIcon {
 public:
  explicit TrayIcon(HWND window);
  ~TrayIcon();  // removes the icon and destroys its image
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Draws the content's icon and shows it with its tooltip; true when the
  // icon is in the notification area with the new content. When no image can
  // be made, everything stays as it was.
  bool ApplyContent(const TrayContent& content);
  bool IsShown() const { return shown_; }
  bool UsesVersion4() const { return version4_; }
  HICON Icon() const { return icon_; }
  const TrayContent& Content() const { return content_; }

  // A value claims the message.
  std::optional<LRESULT> HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  bool Update();
  void Remove();
  void ShowWindowFromTray();
  void ShowMenu(unsigned event, WPARAM wparam);

  HWND window_;
  UINT taskbarCreated_;
  HICON icon_ = nullptr;
  bool shown_ = false;
  bool exiting_ = false;
  bool version4_ = false;
  TrayContent content_;
};

}  // namespace orvanta::runner
