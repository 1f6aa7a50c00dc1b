/*
 * Builds the main window's contents around an engine and takes them apart again. OnCreate makes
 * the engine first, because its view fills the window and its messenger carries the tray, adhan
 * and backup channels. HandleMessage then offers window messages to the tray icon, the adhan
 * timers and the engine before the base window. OnDestroy and the destructor release the same
 * members, with the engine last because the channels are built on its messenger.
 */
#include "runner/win32/app_window.h"

#include "runner/core/backup/backup_call_handler.h"
#include "runner/core/startup/startup_entry.h"
#include "runner/win32/win32_registry.h"
#include "runner/win32/win32_text.h"

#ifndef ORVANTA_BUILD_VERSION
#error "ORVANTA_BUILD_VERSION must name this build's version"
#endif

namespace orvanta::runner {

const char* BuildVersionText() { return ORVANTA_BUILD_VERSION; }

namespace {

// The tray channel's services: the window's tray icon and the run-at-startup
// entry of the running program.
class AppTrayServices : public TrayServices {
 public:
  explicit AppTrayServices(TrayIcon& tray) : tray_(tray) {}
  bool applyContent(const TrayContent& content) override { return tray_.ApplyContent(content); }
  std::optional<bool> startupEnabled() override { return Entry().isEnabled(); }
  bool setStartupEnabled(bool enabled) override { return Entry().setEnabled(enabled); }

 private:
  // Built anew for each call from the current program path, so no startup state is kept between
  // calls.
  StartupEntry Entry() { return StartupEntry(registry_, ToU16(ProgramPath())); }
  TrayIcon& tray_;
  Win32Registry registry_;
};

}  // namespace

AppWindow::AppWindow(EngineProject project, bool startHidden, EngineFactory engineFactory,
                     AdhanServices adhanServices)
    : project_(std::move(project)),
      startHidden_(startHidden),
      engineFactory_(std::move(engineFactory)),
      adhanServices_(std::move(adhanServices)) {}

// After OnDestroy has run these members are already null and the resets do nothing; otherwise the
// order here keeps the engine alive until its users are gone.
AppWindow::~AppWindow() {
  adhan_.reset();
  backupChannel_.reset();
  shellDialogs_.reset();
  trayChannel_.reset();
  trayServices_.reset();
  tray_.reset();
  engine_.reset();
}

bool AppWindow::OnCreate() {
  if (!Win32Window::OnCreate()) return false;
  const RECT frame = ClientRect();
  // A client area of 1264 by 681 pixels asks for a view of that size. An empty factory counts as a
  // failed engine and the window is not created.
  engine_ = engineFactory_ ? engineFactory_(frame.right - frame.left, frame.bottom - frame.top, project_) : nullptr;
  if (!engine_ || !engine_->HasEngineAndView()) return false;
  engine_->RegisterPlugins();
  AttachContent(engine_->ViewWindow());

  tray_ = std::make_unique<TrayIcon>(Handle());
  trayServices_ = std::make_unique<AppTrayServices>(*tray_);
  trayChannel_ = std::make_unique<channels::BasicMethodChannel>(engine_->Messenger(), kTrayChannelName);
  // The version is parsed once, here, and copied into the handler. The services are looked up at
  // each call instead, because OnDestroy drops them before it clears this handler.
  trayChannel_->setMethodCallHandler(
      [this, version = parseBuildVersion(BuildVersionText())](const channels::MethodCall& call,
                                                               channels::MethodResponder out) {
        if (!trayServices_) return out.notImplemented();
        out.reply(handleTrayCall(call, *trayServices_, version));
      });
  adhan_ = std::make_unique<AdhanChannel>(engine_->Messenger(), Handle(), adhanServices_);
  shellDialogs_ = std::make_unique<ShellFileDialogs>(Handle());
  backupChannel_ = std::make_unique<channels::BasicMethodChannel>(engine_->Messenger(), kBackupChannelName);
  backupChannel_->setMethodCallHandler([this](const channels::MethodCall& call, channels::MethodResponder out) {
    // Chosen at each call, so SetFileDialogs takes effect even though the channel already exists.
    FileDialogs* dialogs = fileDialogs_ ? fileDialogs_ : shellDialogs_.get();
    if (!dialogs) return out.notImplemented();
    out.reply(handleBackupCall(call, *dialogs));
  });

  // The window stays hidden only if its tray icon really appeared; otherwise the user could not
  // reach it, and the start goes on as a visible one.
  if (startHidden_ && tray_->ApplyContent(defaultTrayContent())) {
    engine_->ForceRedraw();
    return true;
  }
  // Registered before the redraw is requested, so the window is shown in answer to a frame and not
  // while still empty.
  engine_->OnNextFrame([this] { Show(); });
  engine_->ForceRedraw();
  return true;
}

void AppWindow::OnDestroy() {
  adhan_.reset();
  trayServices_.reset();
  tray_.reset();
  if (backupChannel_) backupChannel_->setMethodCallHandler(nullptr);
  backupChannel_.reset();
  shellDialogs_.reset();
  if (trayChannel_) trayChannel_->setMethodCallHandler(nullptr);
  trayChannel_.reset();
  engine_.reset();
}

LRESULT AppWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Windows closing this program (sign-out, shutdown, an installer).
  if ((message == WM_QUERYENDSESSION || message == WM_ENDSESSION) && (lparam & ENDSESSION_CLOSEAPP)) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    // Destroys the window directly, since WM_CLOSE would only hide it while the tray icon is
    // shown. A zero wparam means the session goes on, and the window stays.
    if (wparam) ::DestroyWindow(window);
    return 0;
  }
  if (tray_) {
    if (auto result = tray_->HandleMessage(window, message, wparam, lparam)) return *result;
  }
  if (message == WM_TIMER && adhan_ && adhan_->HandleTimer(wparam)) return 0;
  // Not claimed: the engine and the base window still receive the message after both channels have
  // been told.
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
