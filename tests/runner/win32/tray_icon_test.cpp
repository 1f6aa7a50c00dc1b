// The tray icon on the real notification-area and GDI calls: the badge's
// pixels as Windows holds them, the entry added, modified and re-added, and
// the tray channel of the main window.
#include "runner/win32/tray_icon.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include "runner/win32/app_window.h"
#include "runner/win32/standin_engine.h"
#include "win32_test_support.h"

namespace orvanta::runner {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;

// A copy of an icon's pixels that stays valid after the icon is destroyed. Both arrays run row by
// row: in a 32-pixel icon, x 3 and y 2 is element 67. Coordinates must lie between 0 and size - 1.
struct IconPixels {
  int size = 0;
  std::vector<std::uint32_t> color;  // 0xAARRGGBB, top-down
  std::vector<std::uint8_t> mask;    // 1 byte per pixel: 1 = transparent
  std::uint32_t at(int x, int y) const { return color[y * size + x]; }
  bool transparent(int x, int y) const { return mask[y * size + x] != 0; }
};

IconPixels ReadIcon(HICON icon) {
  IconPixels out;
  ICONINFO info{};
  // A failed read gives size 0 and empty arrays. On success GetIconInfo hands over copies of both
  // bitmaps, which are deleted below; the icon stays with the caller.
  if (!::GetIconInfo(icon, &info)) return out;
  BITMAP bm{};
  ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
  out.size = bm.bmWidth;
  out.color.resize(out.size * out.size);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = out.size;
  // A negative height asks for the top row first; a positive one would turn the picture upside
  // down.
  bi.bmiHeader.biHeight = -out.size;
  bi.bmiHeader.biPlanes = 1;
  // At 32 bits a row needs no padding, so it fits the vector exactly.
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  HDC dc = ::GetDC(nullptr);
  ::GetDIBits(dc, info.hbmColor, 0, out.size, out.color.data(), &bi, DIB_RGB_COLORS);
  // The mask read as 32-bit too: white (set bits) means transparent.
  std::vector<std::uint32_t> mask(out.size * out.size);
  ::GetDIBits(dc, info.hbmMask, 0, out.size, mask.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, dc);
  // Only the colour bytes count, because the fourth byte of a BI_RGB pixel carries no colour.
  for (auto m : mask) out.mask.push_back((m & 0xFFFFFF) != 0);
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return out;
}

// Each channel must be above 180, so 0xB4 is not bright and 0xB5 is. Blended edge pixels of the
// digits may drop out, and alpha is not looked at.
bool Bright(std::uint32_t p) { return ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180; }

TEST(DayBadge, CornersAreTransparentTheSquareOpaqueGreenAndTheDigitsWhiteInTheMiddle) {
  const int size = 32;
  HICON icon = DrawDayBadge(L"28", size);
  ASSERT_TRUE(icon);
  const IconPixels px = ReadIcon(icon);
  ::DestroyIcon(icon);
  ASSERT_EQ(px.size, size);

  for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
    EXPECT_TRUE(px.transparent(x, y)) << x << "," << y;
    EXPECT_EQ(px.at(x, y) >> 24, 0u) << x << "," << y;
  }
  // Edge middles are inside the rounded square, the right and bottom ones too.
  const std::uint32_t green = 0xFF000000u | (kBadgeRed << 16) | (kBadgeGreen << 8) | kBadgeBlue;
  for (auto [x, y] : {std::pair{size / 2, 0}, {0, size / 2}, {size - 1, size / 2}, {size / 2, size - 1}}) {
    EXPECT_FALSE(px.transparent(x, y)) << x << "," << y;
    EXPECT_EQ(px.at(x, y), green) << x << "," << y;
  }

  // The limits start outside the picture, so the first bright pixel sets all four of them.
  int minX = size, maxX = -1, minY = size, maxY = -1, bright = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!Bright(px.at(x, y))) continue;
      ++bright;
      EXPECT_FALSE(px.transparent(x, y));
      // GDI text output can clear the alpha byte of the pixels it touches, which would leave holes
      // where the digits are.
      EXPECT_EQ(px.at(x, y) >> 24, 0xFFu);
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  // Must be fatal: without bright pixels the checks below would work on the starting limits.
  ASSERT_GT(bright, 20) << "the digits are drawn";
  // Exactly centred means that min + max + 1 equals the size: 6..25 gives 32. One pixel of shift
  // changes the sum by 2, so 3 allows one and a half pixels across and 6 allows three down.
  EXPECT_LE(std::abs((minX + maxX + 1) - size), 3) << "centred across: " << minX << ".." << maxX;
  EXPECT_LE(std::abs((minY + maxY + 1) - size), 6) << "centred down: " << minY << ".." << maxY;
  EXPECT_GE(maxY - minY + 1, size / 3) << "digits of about three quarters of the height";
  EXPECT_GE(maxX - minX + 1, size / 3) << "two digits side by side";

  HICON one = DrawDayBadge(L"1", size);
  ASSERT_TRUE(one);
  const IconPixels px1 = ReadIcon(one);
  ::DestroyIcon(one);
  int bright1 = 0;
  // Bright returns a bool, so this counts the bright pixels.
  for (auto p : px1.color) bright1 += Bright(p);
  EXPECT_LT(bright1, bright) << "the text drawn is the day's";

  HICON small = DrawDayBadge(L"&7", 16);
  ASSERT_TRUE(small) << "an ampersand is an ordinary character";
  EXPECT_EQ(ReadIcon(small).size, 16);
  ::DestroyIcon(small);
  EXPECT_EQ(DrawDayBadge(L"", 16), nullptr);
}

// Passes nothing on to the TrayIcon; the test calls HandleMessage itself and sees its return
// value.
LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ::DefWindowProcW(w, m, wp, lp); }

// The window is never shown, as its style lacks WS_VISIBLE. The result of RegisterClassW is not
// used: if the class is already registered, creating the window still works.
HWND MakeHiddenWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"ORVANTA_TRAY_TEST";
  ::RegisterClassW(&wc);
  return ::CreateWindowExW(0, wc.lpszClassName, L"tray test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

TEST(TrayIcon, AddsModifiesInPlaceAndComesBackAfterTheTaskbarRestarts) {
  HWND window = MakeHiddenWindow();
  ASSERT_TRUE(window);
  {
    // The inner block ends the tray icon while its window still exists, so the last check sees the
    // work of the destructor.
    TrayIcon tray(window);
    EXPECT_FALSE(tray.IsShown()) << "nothing until the first content";
    // The 200 characters are more than the 128 that the notification data has room for,
    // terminating zero included.
    TrayContent content{u"12", std::u16string(200, u't'), u"باز کردن", u"خروج", true};
    // The notification area may still be starting with the desktop.
    ASSERT_TRUE(testing::PumpUntil([&] { return tray.ApplyContent(content); }, 15000))
        << "the notification area took the icon";
    EXPECT_TRUE(tray.IsShown());
    HICON first = tray.Icon();
    ASSERT_TRUE(first);
    // The first mask element is the top left corner, which is transparent on the badge because of
    // its rounded square.
    EXPECT_EQ(ReadIcon(first).mask[0], 1) << "a badge, not the program icon";

    // Same number again: redrawn and modified, never added twice.
    EXPECT_TRUE(tray.ApplyContent(content));
    EXPECT_TRUE(tray.IsShown());

    // The program icon when there is no number.
    content.number.clear();
    EXPECT_TRUE(tray.ApplyContent(content));
    // The content is kept as given, with the tooltip at its full length.
    EXPECT_EQ(tray.Content(), content);

    // Windows gives the same number for the same name throughout a session, so this is the message
    // the taskbar itself broadcasts.
    const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    // Window handle and id together name an entry, so uID must equal the id that TrayIcon uses.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof(gone);
    gone.hWnd = window;
    gone.uID = 1;
    ::Shell_NotifyIconW(NIM_DELETE, &gone);  // what a taskbar restart does to the entry
    EXPECT_EQ(tray.HandleMessage(window, taskbarCreated, 0, 0), std::optional<LRESULT>(0));
    EXPECT_TRUE(tray.IsShown());
    // With no flags set, NIM_MODIFY changes nothing and succeeds only if the entry exists, which
    // makes it a test for presence.
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &gone)) << "the entry exists again";

    // nullopt means the message is not the tray's and the window should go on with it. A tray
    // callback counts as handled even when its mouse event leads to nothing.
    EXPECT_EQ(tray.HandleMessage(window, WM_MOUSEMOVE, 0, 0), std::nullopt);
    EXPECT_EQ(tray.HandleMessage(window, kTrayCallbackMessage, 0, MAKELPARAM(WM_MOUSEMOVE, 1)),
              std::optional<LRESULT>(0));
  }
  NOTIFYICONDATAW removed{};
  removed.cbSize = sizeof(removed);
  removed.hWnd = window;
  removed.uID = 1;
  EXPECT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &removed)) << "destruction removed the entry";
  ::DestroyWindow(window);
}

TEST(TrayChannel, TheMainWindowAnswersVersionAndContent) {
  AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, false, &StandinEngine::Make);
  ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {640, 360}));
  auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
  // Plays the part of the engine's side: it delivers a call on the tray channel and returns the
  // window's answer. Without arguments an empty value is sent.
  auto call = [&](const char* method, EncodableValue args = {}) {
    return engine.Recorder().deliverCall(kTrayChannelName, MethodCall{method, std::move(args)});
  };

  // Name and code are written out here, so this fails as soon as the program reports another
  // version.
  EXPECT_EQ(call("version"), MethodReply::success(EncodableMap{{"name", "1.4.0"}, {"code", EncodableValue(93)}}));
  EXPECT_FALSE(window.GetTrayIcon()->IsShown()) << "a plain launch has no icon before the first content";
  EXPECT_EQ(call("setContent", EncodableMap{{"number", "7"}, {"tooltip", "Orvanta"}, {"open", "Open"}, {"exit", "Exit"}}),
            MethodReply::success());
  EXPECT_TRUE(window.GetTrayIcon()->IsShown());
  // The argument must be a map; a bare string is refused with an error.
  EXPECT_EQ(call("setContent", "7"), MethodReply::error("invalid_arguments", "Expected tray content."));
  EXPECT_EQ(call("setStartupEnabled", "true"),
            MethodReply::error("startup_unavailable", "Windows could not update the startup entry."));
  // An unknown startup state is answered as success without a value, so the caller can tell it
  // from false.
  EXPECT_EQ(call("startupEnabled"), MethodReply::success()) << "this test program is not the installed one";

  // With the icon shown, closing hides the window and keeps it alive.
  HWND handle = window.Handle();
  ::ShowWindow(handle, SW_SHOW);
  ::SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(handle));
  EXPECT_FALSE(::IsWindowVisible(handle));
  // A click on the icon while minimised restores the window.
  ::ShowWindow(handle, SW_MINIMIZE);
  ::SendMessageW(handle, kTrayCallbackMessage, 0, MAKELPARAM(WM_LBUTTONUP, 1));
  // The same click that shows a hidden window must also restore a minimised one.
  EXPECT_FALSE(::IsIconic(handle));
  EXPECT_TRUE(::IsWindowVisible(handle));
}

}  // namespace
}  // namespace orvanta::runner
