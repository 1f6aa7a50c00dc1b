#include "runner/win32/win32_window.h"

#include <dwmapi.h>

namespace orvanta::runner {

namespace {

int liveWindows = 0;
bool classRegistered = false;

// Not in every SDK's headers.
constexpr DWORD kImmersiveDarkMode = 20;
constexpr UINT kDwmColorizationChanged = 0x0320;

void EnableNonClientScaling(HWND window) {
  HMODULE user32 = ::GetModuleHandleW(L"User32.dll");
  if (!user32) return;
  using Fn = BOOL(WINAPI*)(HWND);
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (fn) fn(window);
}

}  // namespace

UINT MonitorDpi(POINT point) {
  HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  HMODULE shcore = ::LoadLibraryW(L"Shcore.dll");
  UINT dpi = 96;
  if (shcore) {
    using Fn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT x = 0, y = 0;
    if (fn && SUCCEEDED(fn(monitor, 0 /* effective DPI */, &x, &y)) && x > 0) dpi = x;
    ::FreeLibrary(shcore);
  }
  return dpi;
}

Win32Window::Win32Window() { ++liveWindows; }

Win32Window::~Win32Window() {
  --liveWindows;
  Destroy();
}

void Win32Window::RegisterWindowClass() {
  if (classRegistered) return;
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(101));
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kMainWindowClass;
  ::RegisterClassW(&wc);
  classRegistered = true;
}

void Win32Window::UnregisterWindowClassIfUnused() {
  if (liveWindows > 0 || !classRegistered) return;
  ::UnregisterClassW(kMainWindowClass, ::GetModuleHandleW(nullptr));
  classRegistered = false;
}

bool Win32Window::Create(const std::wstring& title, Point origin, Size size) {
  Destroy();
  RegisterWindowClass();
  const double scale = MonitorDpi(POINT{origin.x, origin.y}) / 96.0;
  HWND window = ::CreateWindowExW(0, kMainWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW,
                                  static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                                  static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  if (!window) return false;
  ApplyTitleBarTheme();
  return OnCreate();
}

bool Win32Window::Show() {
  if (!window_) return false;
  return ::ShowWindow(window_, SW_SHOWNORMAL) != 0;
}

void Win32Window::Destroy() {
  OnDestroy();
  if (window_) {
    HWND window = window_;
    window_ = nullptr;
    ::DestroyWindow(window);
  }
  UnregisterWindowClassIfUnused();
}

void Win32Window::AttachContent(HWND content) {
  content_ = content;
  ::SetParent(content, window_);
  const RECT frame = ClientRect();
  ::MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  ::SetFocus(content);
}

RECT Win32Window::ClientRect() const {
  RECT frame{};
  if (window_) ::GetClientRect(window_, &frame);
  return frame;
}

void Win32Window::ApplyTitleBarTheme() {
  DWORD light = 1;
  DWORD bytes = sizeof(light);
  const LSTATUS status =
      ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &bytes);
  if (status != ERROR_SUCCESS) return;
  BOOL dark = light == 0;
  ::DwmSetWindowAttribute(window_, kImmersiveDarkMode, &dark, sizeof(dark));
}

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    EnableNonClientScaling(window);
    self->window_ = window;
    return ::DefWindowProcW(window, message, wparam, lparam);
  }
  if (auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
    return self->HandleMessage(window, message, wparam, lparam);
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      window_ = nullptr;
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      OnDestroy();
      UnregisterWindowClassIfUnused();
      if (quitOnClose_) ::PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      if (content_) {
        RECT frame{};
        ::GetClientRect(window, &frame);
        ::MoveWindow(content_, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
      }
      return 0;
    case WM_ACTIVATE:
      if (content_) ::SetFocus(content_);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case kDwmColorizationChanged:
      ApplyTitleBarTheme();
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvanta::runner
