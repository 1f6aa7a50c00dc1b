#include "runner/win32/tray_icon.h"

#include <shellapi.h>

namespace orvanta::runner {

namespace {
constexpr UINT kIconId = 1;
}

TrayIcon::TrayIcon(HWND window) : window_(window), taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() { Remove(); }

bool TrayIcon::Add() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = kIconId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
  if (!data.hIcon) data.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  lstrcpynW(data.szTip, tooltip_.c_str(), ARRAYSIZE(data.szTip));
  if (!::Shell_NotifyIconW(NIM_ADD, &data)) return false;
  data.uVersion = NOTIFYICON_VERSION_4;
  ::Shell_NotifyIconW(NIM_SETVERSION, &data);
  return true;
}

void TrayIcon::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window_;
  data.uID = kIconId;
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

bool TrayIcon::ShowInitial(const std::wstring& tooltip) {
  tooltip_ = tooltip;
  if (shown_) return true;
  shown_ = Add();
  return shown_;
}

void TrayIcon::BringBack() {
  ::ShowWindow(window_, ::IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(window_);
}

std::optional<LRESULT> TrayIcon::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE && shown_ && !exitChosen_) {
    ::ShowWindow(window, SW_HIDE);
    return 0;
  }
  if (message == kTrayCallbackMessage) {
    switch (LOWORD(lparam)) {
      case WM_LBUTTONUP:
      case NIN_SELECT:
      case NIN_KEYSELECT:
        BringBack();
        break;
    }
    return 0;
  }
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // Explorer restarted: the icon is gone and has to be added again.
    if (shown_) Add();
    return 0;
  }
  return std::nullopt;
}

}  // namespace orvanta::runner
