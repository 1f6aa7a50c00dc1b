/*
 * Provides a window that paints a fixed picture and runs queued callbacks where an application's
 * view would be. The constructor stores the object's address in the window, which is how the
 * static ViewProc reaches the paint counter and the callback list. OnNextFrame queues a callback
 * and posts a message, and ViewProc runs the queue when the message loop delivers it.
 */
#include "runner/win32/standin_engine.h"

namespace orvanta::runner {

namespace {
constexpr const wchar_t* kViewClass = L"ORVANTA_STANDIN_VIEW";
constexpr UINT kFramePresented = WM_APP + 1;
}  // namespace

std::unique_ptr<Engine> StandinEngine::Make(int width, int height, const EngineProject& project) {
  return std::make_unique<StandinEngine>(width, height, project);
}

StandinEngine::StandinEngine(int width, int height, const EngineProject& project) : project_(project) {
  WNDCLASSW wc{};
  // The class is registered once per process; a second engine finds it and goes straight to making
  // its window.
  if (!::GetClassInfoW(::GetModuleHandleW(nullptr), kViewClass, &wc)) {
    wc = WNDCLASSW{};
    wc.lpfnWndProc = ViewProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kViewClass;
    ::RegisterClassW(&wc);
  }
  // Made as a hidden pop-up; the main window adopts it as its child.
  view_ = ::CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  // A child window cannot be created without a parent, so the style changes only now. Messages
  // sent during creation find no object pointer, which is why ViewProc checks for null.
  if (view_) {
    ::SetWindowLongPtrW(view_, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    ::SetWindowLongPtrW(view_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
}

StandinEngine::~StandinEngine() {
  // The parent may already have destroyed the view along with itself. Clearing the pointer first
  // keeps messages sent by DestroyWindow from reaching this object during its destruction.
  if (view_ && ::IsWindow(view_)) {
    ::SetWindowLongPtrW(view_, GWLP_USERDATA, 0);
    ::DestroyWindow(view_);
  }
}

void StandinEngine::OnNextFrame(std::function<void()> callback) {
  frameCallbacks_.push_back(std::move(callback));
  // Posted, not sent, so the callback never runs inside this call.
  if (view_) ::PostMessageW(view_, kFramePresented, 0, 0);
}

void StandinEngine::ForceRedraw() {
  if (view_) ::InvalidateRect(view_, nullptr, TRUE);
}

LRESULT CALLBACK StandinEngine::ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<StandinEngine*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(window, &ps);
      RECT frame{};
      ::GetClientRect(window, &frame);
      HBRUSH brush = ::CreateSolidBrush(RGB(0x0b, 0x5d, 0x4b));
      ::FillRect(dc, &frame, brush);
      ::DeleteObject(brush);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(0xff, 0xff, 0xff));
      ::DrawTextW(dc, L"Orvanta", -1, &frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      ::EndPaint(window, &ps);
      if (self) ++self->framesPainted_;
      return 0;
    }
    case kFramePresented:
      if (self) {
        // The list is emptied before the callbacks run, so one that calls OnNextFrame queues for a
        // later message and does not change the list being walked. With two callbacks queued, the
        // first message runs both and the second finds nothing.
        auto callbacks = std::move(self->frameCallbacks_);
        self->frameCallbacks_.clear();
        for (auto& callback : callbacks) callback();
      }
      return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvanta::runner
