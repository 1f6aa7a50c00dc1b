/*
 * Drives a real AppWindow through Create and window messages, with a StandinEngine behind it, and
 * checks what the window does itself and what it passes on. Messages go out with SendMessageW, so
 * their effects can be checked as soon as the call returns; showing the window at the first frame
 * is waited for by pumping the queue. The engine ends with the window, so its recorder has to be
 * read before anything destroys the window.
 */
#include "runner/win32/app_window.h"

#include <gtest/gtest.h>

#include "runner/win32/standin_engine.h"
#include "win32_test_support.h"

namespace orvanta::runner {
namespace {

using testing::PumpUntil;

struct WindowUnderTest {
  explicit WindowUnderTest(bool startHidden = false)
      : window(EngineProject{L"C:\\Orvanta\\data", {"x"}}, startHidden, &StandinEngine::Make) {}
  // The cast holds because the constructor passes StandinEngine::Make as the factory. Call this
  // after a successful Create and before the window is destroyed, since GetEngine() is null
  // afterwards.
  StandinEngine& engine() { return *static_cast<StandinEngine*>(window.GetEngine()); }
  std::vector<std::string> trayCalls() {
    std::vector<std::string> out;
    for (const auto& c : engine().Recorder().sentCalls(kTrayChannelName)) out.push_back(c.method);
    return out;
  }
  AppWindow window;
};

// Takes the WM_QUIT out of the queue as it looks, so a second call returns false and the quit
// cannot leak into a later test on this thread.
bool QuitPosted() {
  MSG message;
  return ::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

TEST(AppWindow, CreatesTheScaledWindowWithTheEngineViewAndShowsItAtTheFirstFrame) {
  WindowUnderTest w;
  // Smaller than any test display, so the window manager keeps the size.
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {640, 360}));
  HWND handle = w.window.Handle();
  wchar_t name[64];
  ::GetClassNameW(handle, name, 64);
  EXPECT_STREQ(name, kMainWindowClass);
  ::GetWindowTextW(handle, name, 64);
  EXPECT_STREQ(name, L"Orvanta");

  // Create takes its origin and size in units of 96 DPI. At 144 DPI the scale is 1.5, so left is
  // 15, width 960 and height 540; fractions are cut off, so 10 at 125 percent gives 12.
  const double scale = MonitorDpi(POINT{10, 10}) / 96.0;
  RECT frame;
  ::GetWindowRect(handle, &frame);
  EXPECT_EQ(frame.left, static_cast<int>(10 * scale));
  EXPECT_EQ(frame.right - frame.left, static_cast<int>(640 * scale));
  EXPECT_EQ(frame.bottom - frame.top, static_cast<int>(360 * scale));

  EXPECT_EQ(::GetParent(w.engine().ViewWindow()), handle);
  EXPECT_TRUE(w.engine().PluginsRegistered());
  EXPECT_EQ(w.engine().Project().entryArguments, std::vector<std::string>{"x"});
  // This has to be checked before pumping, because the wait below is what lets the window appear.
  EXPECT_FALSE(::IsWindowVisible(handle)) << "hidden until the engine's first frame";
  EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(handle) != 0; }, 5000));
}

TEST(AppWindow, NoEngineMeansNoWindow) {
  // The factory returns a null engine, and Create must report that as failure.
  AppWindow window(EngineProject{}, false, [](int, int, const EngineProject&) { return std::unique_ptr<Engine>(); });
  EXPECT_FALSE(window.Create(L"Orvanta", {10, 10}, {1280, 720}));
}

TEST(AppWindow, TimeChangeAndResumeSendOneClockChangedEachAndReachTheEngine) {
  WindowUnderTest w;
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  HWND handle = w.window.Handle();
  ::SendMessageW(handle, WM_TIMECHANGE, 0, 0);
  ::SendMessageW(handle, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  ::SendMessageW(handle, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  // Three messages give two calls: the time change and the resume each send one, the suspend sends
  // none.
  EXPECT_EQ(w.trayCalls(), (std::vector<std::string>{"clockChanged", "clockChanged"}));
  EXPECT_FALSE(w.engine().Recorder().sent().front().onReply) << "sent without waiting for a reply";
  EXPECT_EQ(w.engine().Offered(WM_TIMECHANGE), 1);
  // The suspend is still offered to the engine, which is why this count is 2 and not 1.
  EXPECT_EQ(w.engine().Offered(WM_POWERBROADCAST), 2);
}

TEST(AppWindow, OnlyThePlayersTimersAreClaimed) {
  WindowUnderTest w;
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  HWND handle = w.window.Handle();
  ::SendMessageW(handle, WM_TIMER, 80, 0);
  ::SendMessageW(handle, WM_TIMER, 81, 0);
  ::SendMessageW(handle, WM_TIMER, 82, 0);
  // Timer 80 goes on to the engine; 81 and 82 are kept from it.
  EXPECT_EQ(w.engine().TimerOffered(80), 1);
  EXPECT_EQ(w.engine().TimerOffered(81), 0);
  EXPECT_EQ(w.engine().TimerOffered(82), 0);
  ::SendMessageW(handle, WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(w.engine().FontReloads(), 1);
}

TEST(AppWindow, WindowsClosingTheProgramIsAnsweredFirstAndEndsTheLoop) {
  WindowUnderTest w;
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  w.window.SetQuitOnClose(true);
  HWND handle = w.window.Handle();
  // TRUE tells Windows that the program agrees to close. Nothing is destroyed yet; that waits for
  // WM_ENDSESSION with a true wParam.
  EXPECT_EQ(::SendMessageW(handle, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), TRUE);
  EXPECT_EQ(w.engine().Offered(WM_QUERYENDSESSION), 0) << "answered before the engine sees it";
  ::SendMessageW(handle, WM_ENDSESSION, FALSE, ENDSESSION_CLOSEAPP);
  EXPECT_TRUE(::IsWindow(handle)) << "the session did not end after all";
  ::SendMessageW(handle, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_EQ(w.window.Handle(), nullptr);
  EXPECT_EQ(w.window.GetEngine(), nullptr) << "the engine ends with the window";
  EXPECT_TRUE(QuitPosted());
}

TEST(AppWindow, ClosingWithoutATrayIconQuits) {
  WindowUnderTest w;
  // Without startHidden and without any tray content no icon is shown, so WM_CLOSE destroys the
  // window here instead of hiding it.
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  w.window.SetQuitOnClose(true);
  HWND handle = w.window.Handle();
  ::SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(handle));
  EXPECT_TRUE(QuitPosted());
}

TEST(AppWindow, AStartupLaunchStaysHiddenBehindTheTrayIconAndCloseOnlyHides) {
  WindowUnderTest w(/*startHidden=*/true);
  ASSERT_TRUE(w.window.Create(L"Orvanta", {10, 10}, {1280, 720}));
  HWND handle = w.window.Handle();
  if (!w.window.GetTrayIcon()->IsShown()) {
    // Without a notification area the window must not stay invisible.
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(handle) != 0; }, 5000));
    GTEST_SKIP() << "no notification area on this desktop";
  }
  // The condition is never true, so this just dispatches messages for 100 ms and gives a wrongly
  // queued show the time to happen.
  PumpUntil([] { return false; }, 100);
  EXPECT_FALSE(::IsWindowVisible(handle));
  ::SendMessageW(handle, kTrayCallbackMessage, 0, MAKELPARAM(WM_LBUTTONUP, 1));
  // The callback carries the mouse event in the low word of lParam and the icon id, 1, in the high
  // word.
  EXPECT_TRUE(::IsWindowVisible(handle));
  ::SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(handle)) << "closing hides to the tray";
  EXPECT_FALSE(::IsWindowVisible(handle));
}

}  // namespace
}  // namespace orvanta::runner
