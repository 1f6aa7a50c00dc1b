/*
 * Keeps one notification-area entry in step with the last applied content and turns its clicks
 * into a menu or a visible window. ApplyContent stores a new image and content, and Update passes
 * them to the shell, adding the entry if it cannot be modified. HandleMessage calls Update again
 * when the taskbar restarts and uses the same shown state to decide whether closing hides the
 * window. Choosing exit in the menu sets a flag that lets the next close through.
 */
#include "runner/win32/tray_icon.h"

#include <shellapi.h>

#include <vector>

#include "runner/win32/win32_text.h"

namespace orvanta::runner {

namespace {

constexpr UINT kIconId = 1;
constexpr int kProgramIconResource = 101;

// The shell identifies the entry by window and id together, so adding, changing and deleting must
// all start from this same pair.
NOTIFYICONDATAW EntryFor(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = window;
  data.uID = kIconId;
  return data;
}

}  // namespace

HICON DrawDayBadge(const std::wstring& number, int size) {
  if (size <= 0 || number.empty()) return nullptr;
  const BadgeMetrics metrics = badgeMetrics(size);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;  // rows from top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP color = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ::ReleaseDC(nullptr, screen);
  if (!dc || !color || !bits) {
    if (color) ::DeleteObject(color);
    if (dc) ::DeleteDC(dc);
    return nullptr;
  }
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // Pixels that the rounded square does not cover, at the corners, stay zero.
  std::fill(pixels, pixels + static_cast<std::size_t>(size) * size, 0u);

  HGDIOBJ oldBitmap = ::SelectObject(dc, color);
  HBRUSH fill = ::CreateSolidBrush(RGB(kBadgeRed, kBadgeGreen, kBadgeBlue));
  HGDIOBJ oldBrush = ::SelectObject(dc, fill);
  HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
  // A null pen leaves the right and bottom edges unfilled; one more pixel
  // covers the whole square.
  ::RoundRect(dc, 0, 0, size + 1, size + 1, metrics.cornerDiameter, metrics.cornerDiameter);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldBrush);
  ::DeleteObject(fill);

  // A negative height asks for the height of the characters without the extra leading. Plain
  // antialiasing avoids the coloured edges ClearType would leave on a small icon.
  HFONT font = ::CreateFontW(-metrics.fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                             L"Segoe UI");
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(255, 255, 255));
  RECT square{0, 0, size, size};
  ::DrawTextW(dc, number.c_str(), static_cast<int>(number.size()), &square,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (font) {
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  ::GdiFlush();
  ::SelectObject(dc, oldBitmap);
  ::DeleteDC(dc);

  // GDI may batch its drawing, so it was flushed before the pixels are read here. The memory
  // belongs to the colour bitmap and stays valid after the device context is gone.
  const auto mask = applyBadgeTransparency(std::span<std::uint32_t>(pixels, static_cast<std::size_t>(size) * size), size);
  // CreateBitmap reads one bit per pixel with rows padded to 16 bits: a row of 16 pixels takes 2
  // bytes, a row of 20 takes 4.
  HBITMAP maskBitmap = ::CreateBitmap(size, size, 1, 1, mask.data());
  HICON icon = nullptr;
  if (maskBitmap) {
    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.xHotspot = 0;
    iconInfo.yHotspot = 0;
    iconInfo.hbmMask = maskBitmap;
    iconInfo.hbmColor = color;
    // The icon gets its own copies of both bitmaps, so they are deleted whether or not this
    // succeeds.
    icon = ::CreateIconIndirect(&iconInfo);
    ::DeleteObject(maskBitmap);
  }
  ::DeleteObject(color);
  return icon;
}

TrayIcon::TrayIcon(HWND window) : window_(window), taskbarCreated_(::RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
  Remove();
  if (icon_) ::DestroyIcon(icon_);
}

bool TrayIcon::ApplyContent(const TrayContent& content) {
  const int size = trayIconSize(::GetSystemMetrics(SM_CXSMICON));
  HICON icon = nullptr;
  if (trayIconKind(content) == TrayIconKind::DayBadge) icon = DrawDayBadge(FromU16(content.number), size);
  // Reached for content without a badge and also when drawing the badge failed.
  if (!icon) {
    icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIconResource),
                                           IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  }
  if (!icon) return false;
  // The old image goes only once a new one exists. If Update then fails, the new image and content
  // stay stored for the next attempt.
  if (icon_) ::DestroyIcon(icon_);
  icon_ = icon;
  content_ = content;
  return Update();
}

bool TrayIcon::Update() {
  // Before the first successful ApplyContent there is no image, so a taskbar restart adds nothing.
  if (!icon_) return false;
  NOTIFYICONDATAW data = EntryFor(window_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon_;
  const std::wstring tip = FromU16(cutTooltip(content_.tooltip));
  // The field holds 128 units, so at most 127 are copied before the terminating zero.
  lstrcpynW(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip));
  // A failed change falls through to adding the entry again, in case the shell no longer has it.
  if (shown_ && ::Shell_NotifyIconW(NIM_MODIFY, &data)) return true;
  shown_ = ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
  if (shown_) {
    data.uVersion = NOTIFYICON_VERSION_4;
    // The version must be set after each add. It decides how the shell packs callback parameters,
    // so ShowMenu passes the outcome on when it works out the menu's position.
    version4_ = ::Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
  }
  return shown_;
}

void TrayIcon::Remove() {
  if (!shown_) return;
  NOTIFYICONDATAW data = EntryFor(window_);
  ::Shell_NotifyIconW(NIM_DELETE, &data);
  shown_ = false;
}

void TrayIcon::ShowWindowFromTray() {
  ::ShowWindow(window_, ::IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  ::SetForegroundWindow(window_);
}

void TrayIcon::ShowMenu(unsigned event, WPARAM wparam) {
  const MenuAnchor anchor = trayMenuAnchor(event, wparam, version4_);
  POINT at{anchor.x, anchor.y};
  if (anchor.atCursor) ::GetCursorPos(&at);

  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  for (const TrayMenuItem& item : trayMenuItems(content_)) {
    // Zero marks a separator; it could not be a command, since TrackPopupMenuEx returns zero when
    // nothing is chosen.
    if (item.command == 0) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      const std::wstring text = FromU16(item.text);
      ::AppendMenuW(menu, MF_STRING, item.command, text.c_str());
    }
  }
  ::SetMenuDefaultItem(menu, kTrayOpenCommand, FALSE);

  ::SetForegroundWindow(window_);
  // The choice comes back as the return value, not as WM_COMMAND. The window was brought to the
  // foreground first because otherwise a click elsewhere would not close the menu; the empty
  // message posted afterwards belongs to the same Windows requirement.
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
  const TrayMenuLayout layout = trayMenuLayout(content_);
  if (layout.rightToLeft) flags |= TPM_LAYOUTRTL;
  flags |= layout.alignRightEdgeToAnchor ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  const UINT command = static_cast<UINT>(::TrackPopupMenuEx(menu, flags, at.x, at.y, window_, nullptr));
  ::DestroyMenu(menu);
  ::PostMessageW(window_, WM_NULL, 0, 0);

  if (command == kTrayExitCommand) {
    // Set before the close is posted, or HandleMessage would hide the window instead of letting it
    // close.
    exiting_ = true;
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
  } else if (command == kTrayOpenCommand) {
    ShowWindowFromTray();
  } else {
    // Nothing was chosen, so keyboard focus goes back to the notification area.
    NOTIFYICONDATAW data = EntryFor(window_);
    ::Shell_NotifyIconW(NIM_SETFOCUS, &data);
  }
}

std::optional<LRESULT> TrayIcon::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Registration returns zero on failure, which would otherwise match WM_NULL, the message
  // ShowMenu posts.
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    // The taskbar restarted: the entry is gone and is added again with the
    // last content.
    shown_ = false;
    Update();
    return 0;
  }
  if (message == WM_CLOSE) {
    // Without a shown icon a hidden window could not be brought back from the tray, so the close
    // goes on as usual.
    if (!shown_ || exiting_) return std::nullopt;
    ::ShowWindow(window, SW_HIDE);
    return 0;
  }
  if (message == kTrayCallbackMessage) {
    // In version 4 the high word holds the icon id; in the older form the event alone fits the low
    // word, so this reads both.
    const unsigned event = LOWORD(lparam);
    switch (trayEventAction(event)) {
      case TrayEventAction::ShowMenu:
        ShowMenu(event, wparam);
        break;
      case TrayEventAction::ShowWindow:
        ShowWindowFromTray();
        break;
      case TrayEventAction::Nothing:
        break;
    }
    return 0;
  }
  return std::nullopt;
}

}  // namespace orvanta::runner
