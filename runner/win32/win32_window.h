#pragma once

#include <windows.h>

#include <string>

namespace orvanta::runner {

// The class name of the main window; the single-instance lookup uses it too.
inline constexpr const wchar_t* kMainWindowClass = L"ORVANTA_MAIN_WINDOW";

// A plain top-level window: class registration, creation scaled to the
// monitor's DPI, one child content window, the title bar theme.
class Win32Window {
 public:
  struct Point {
    int x;
    int y;
  };
  struct Size {
    int width;
    int height;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Origin and size are logical (96 DPI) units. The window starts hidden.
  bool Create(const std::wstring& title, Point origin, Size size);
  // Shows the window normally (restoring it when minimised); whether it was
  // visible before.
  bool Show();
  void Destroy();
  void AttachContent(HWND content);
  RECT ClientRect() const;
  HWND Handle() const { return window_; }
  void SetQuitOnClose(bool quit) { quitOnClose_ = quit; }

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool OnCreate() { return true; }
  virtual void OnDestroy() {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterWindowClass();
  static void UnregisterWindowClassIfUnused();
  void ApplyTitleBarTheme();

  HWND window_ = nullptr;
  HWND content_ = nullptr;
  bool quitOnClose_ = false;
};

// DPI of the monitor nearest to a point (96 when the system cannot tell).
UINT MonitorDpi(POINT point);

}  // namespace orvanta::runner
