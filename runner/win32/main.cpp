// Orvanta.exe: reads the command line, hands over to a running instance or
// creates the main window, and runs the message loop on this one thread.
#include <windows.h>

#include <cstdio>
#include <io.h>
#include <objbase.h>

#include "runner/core/launch.h"
#include "runner/win32/app_window.h"
#include "runner/win32/single_instance.h"
#include "runner/win32/standin_engine.h"
#include "runner/win32/win32_text.h"

using namespace orvanta::runner;

namespace {

// A console of its own for a debugged process without a parent console.
void OpenDebugConsole() {
  if (!::AllocConsole()) return;
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout)) _dup2(_fileno(stdout), 1);
  if (freopen_s(&unused, "CONOUT$", "w", stderr)) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
}

void UsePerMonitorDpi() {
  HMODULE user32 = ::GetModuleHandleW(L"User32.dll");
  using Fn = BOOL(WINAPI*)(HANDLE);
  auto fn = user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(
                         ::GetProcAddress(user32, "SetProcessDpiAwarenessContext")))
                   : nullptr;
  if (fn) fn(reinterpret_cast<HANDLE>(-4) /* per monitor, version 2 */);
}

}  // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  const LaunchPlan plan = planLaunch(ReadLaunchArguments());
  if (HandOverToRunningInstance(plan)) return 0;

  if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent()) OpenDebugConsole();
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  UsePerMonitorDpi();

  EngineProject project{FromU16(projectFolderFor(ToU16(ProgramPath()))), plan.entryArguments};
  auto window = std::make_unique<AppWindow>(project, plan.startup, &StandinEngine::Make);
  if (!window->Create(L"Orvanta", {10, 10}, {1280, 720})) {
    window.reset();
    return 1;
  }
  window->SetQuitOnClose(true);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::CoUninitialize();
  window.reset();
  return 0;
}
