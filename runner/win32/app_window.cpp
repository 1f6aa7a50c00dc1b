#include "runner/win32/app_window.h"

namespace orvanta::runner {

AppWindow::AppWindow(EngineProject project, bool startHidden, EngineFactory engineFactory,
                     AdhanServices adhanServices)
    : project_(std::move(project)),
      startHidden_(startHidden),
      engineFactory_(std::move(engineFactory)),
      adhanServices_(std::move(adhanServices)) {}

AppWindow::~AppWindow() {
  adhan_.reset();
  backupChannel_.reset();
  trayChannel_.reset();
  tray_.reset();
  engine_.reset();
}

bool AppWindow::OnCreate() {
  if (!Win32Window::OnCreate()) return false;
  const RECT frame = ClientRect();
  engine_ = engineFactory_ ? engineFactory_(frame.right - frame.left, frame.bottom - frame.top, project_) : nullptr;
  if (!engine_ || !engine_->HasEngineAndView()) return false;
  engine_->RegisterPlugins();
  AttachContent(engine_->ViewWindow());

  tray_ = std::make_unique<TrayIcon>(Handle());
  trayChannel_ = std::make_unique<channels::BasicMethodChannel>(engine_->Messenger(), kTrayChannelName);
  adhan_ = std::make_unique<AdhanChannel>(engine_->Messenger(), Handle(), adhanServices_);
  backupChannel_ = std::make_unique<channels::BasicMethodChannel>(engine_->Messenger(), kBackupChannelName);

  if (startHidden_ && tray_->ShowInitial(L"Orvanta")) {
    engine_->ForceRedraw();
    return true;
  }
  engine_->OnNextFrame([this] { Show(); });
  engine_->ForceRedraw();
  return true;
}

void AppWindow::OnDestroy() {
  adhan_.reset();
  tray_.reset();
  if (backupChannel_) backupChannel_->setMethodCallHandler(nullptr);
  backupChannel_.reset();
  if (trayChannel_) trayChannel_->setMethodCallHandler(nullptr);
  trayChannel_.reset();
  engine_.reset();
}

LRESULT AppWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Windows closing this program (sign-out, shutdown, an installer).
  if ((message == WM_QUERYENDSESSION || message == WM_ENDSESSION) && (lparam & ENDSESSION_CLOSEAPP)) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    if (wparam) ::DestroyWindow(window);
    return 0;
  }
  if (tray_) {
    if (auto result = tray_->HandleMessage(window, message, wparam, lparam)) return *result;
  }
  if (message == WM_TIMER && adhan_ && adhan_->HandleTimer(wparam)) return 0;
  if (message == WM_TIMECHANGE || (message == WM_POWERBROADCAST && wparam == PBT_APMRESUMEAUTOMATIC)) {
    if (trayChannel_) trayChannel_->notify("clockChanged");
    if (adhan_) adhan_->OnClockChanged();
  }
  if (engine_) {
    if (auto result = engine_->HandleTopLevelMessage(window, message, wparam, lparam)) return *result;
  }
  if (message == WM_FONTCHANGE && engine_) engine_->ReloadSystemFonts();
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

}  // namespace orvanta::runner
