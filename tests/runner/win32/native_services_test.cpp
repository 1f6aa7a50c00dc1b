// The host's services on the real system under test: the run-at-startup
// value in the registry, the media control interface with a missing file,
// and the backup save dialog, opened and cancelled.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <thread>

#include "runner/core/startup/startup_entry.h"
#include "runner/win32/app_window.h"
#include "runner/win32/mci_port.h"
#include "runner/win32/standin_engine.h"
#include "runner/win32/win32_registry.h"
#include "runner/win32/win32_text.h"

namespace orvanta::runner {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;

std::optional<std::wstring> RunValue() {
  wchar_t buffer[1024];
  DWORD bytes = sizeof(buffer);
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Orvanta",
                     RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

void SetInstalledPath(const std::wstring& path, DWORD bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(key, L"InstalledExecutable", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes);
  ::RegCloseKey(key);
}

struct RegistryCleanup {
  ~RegistryCleanup() {
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Orvanta");
    ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta");
  }
};

TEST(StartupRegistry, TheRunValueIsWrittenReadAndDeleted) {
  RegistryCleanup cleanup;
  Win32Registry registry;
  const std::wstring program = ProgramPath();
  ASSERT_FALSE(program.empty());
  StartupEntry entry(registry, ToU16(program));
  EXPECT_EQ(entry.isEnabled(), std::nullopt) << "not installed";

  // Installed in other letter case, stored without its terminating zero.
  std::wstring upper = program;
  ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  SetInstalledPath(upper, static_cast<DWORD>(upper.size() * sizeof(wchar_t)));
  EXPECT_EQ(readRegistryString(registry, RegistryRoot::LocalMachine, kInstallKey, kInstalledExecutableValue),
            ToU16(upper))
      << "the last character survives";
  const std::wstring command = L"\"" + program + L"\" --windows-startup";
  EXPECT_EQ(FromU16(entry.command()), command);
  EXPECT_EQ(entry.isEnabled(), false);

  ASSERT_TRUE(entry.setEnabled(true));
  EXPECT_EQ(RunValue(), command);
  EXPECT_EQ(entry.isEnabled(), true);

  // The main window's tray channel sees the same entry.
  {
    AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, false, &StandinEngine::Make);
    ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {320, 200}));
    auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
    EXPECT_EQ(engine.Recorder().deliverCall(kTrayChannelName, MethodCall{"startupEnabled", {}}),
              MethodReply::success(true));
    EXPECT_EQ(engine.Recorder().deliverCall(kTrayChannelName, MethodCall{"setStartupEnabled", false}),
              MethodReply::success());
  }
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_EQ(entry.isEnabled(), false);
  EXPECT_TRUE(entry.setEnabled(false)) << "already absent";

  // Another value type under the installed name counts as missing.
  HKEY key = nullptr;
  ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta", 0, KEY_SET_VALUE, &key);
  DWORD number = 5;
  ::RegSetValueExW(key, L"InstalledExecutable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
  ::RegCloseKey(key);
  EXPECT_EQ(entry.isEnabled(), std::nullopt);
}

TEST(MediaControl, AMissingFileIsReportedAndNothingBreaks) {
  Win32MciPort port;
  MciSoundDevice device(port);
  EXPECT_FALSE(device.open(u"C:\\no\\such\\folder\\adhan.mp3"));
  EXPECT_EQ(device.status("mode"), "") << "no device was opened under the alias";
  EXPECT_FALSE(device.playFrom(0));
  device.close();
  std::u16string reply;
  EXPECT_NE(port.send(u"status orvanta_adhan mode", &reply), 0u);
}

// Finds this process's dialog window and cancels it, from another thread.
void CancelDialogSoon(std::atomic<bool>& cancelled) {
  const DWORD self = ::GetCurrentProcessId();
  for (int i = 0; i < 300 && !cancelled; ++i) {
    ::Sleep(50);
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          auto* state = reinterpret_cast<std::pair<DWORD, std::atomic<bool>*>*>(param);
          DWORD owner = 0;
          ::GetWindowThreadProcessId(window, &owner);
          wchar_t name[16] = {};
          ::GetClassNameW(window, name, 16);
          if (owner == state->first && std::wstring(name) == L"#32770" && ::IsWindowVisible(window)) {
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            *state->second = true;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(new std::pair<DWORD, std::atomic<bool>*>(self, &cancelled)));
  }
}

TEST(BackupDialogs, TheSaveDialogOpensAndCancellingAnswersNull) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, false, &StandinEngine::Make);
    ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {320, 200}));
    auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
    std::atomic<bool> cancelled = false;
    std::thread canceller(CancelDialogSoon, std::ref(cancelled));
    const auto reply =
        engine.Recorder().deliverCall(kBackupChannelName, MethodCall{"savePath", EncodableMap{{"name", "backup"}}});
    cancelled = true;
    canceller.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, MethodReply::success()) << reply->debugString();
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace orvanta::runner
