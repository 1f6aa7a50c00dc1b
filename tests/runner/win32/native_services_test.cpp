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
#include "win32_test_support.h"

namespace orvanta::runner {
namespace {

using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using channels::MethodReply;

// Reads the value straight from the registry, independent of the classes under test. RegGetValueW
// adds a missing terminating zero, so the buffer can be used as a string. A missing value, another
// type or a text that does not fit gives nullopt.
std::optional<std::wstring> RunValue() {
  wchar_t buffer[1024];
  // The size is counted in bytes: 2048 for 1024 characters.
  DWORD bytes = sizeof(buffer);
  if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Orvanta",
                     RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(buffer);
}

// `bytes` is separate from the string so that a caller can store the text without its terminating
// zero. The key lies under HKEY_LOCAL_MACHINE, which takes elevated rights to write.
void SetInstalledPath(const std::wstring& path, DWORD bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS);
  ::RegSetValueExW(key, L"InstalledExecutable", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes);
  ::RegCloseKey(key);
}

// Works from the destructor so that the values also go when an ASSERT leaves the test early.
// Declared first in the test, it runs last.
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
  // isEnabled has three answers: nullopt when this program is not the installed one, false when it
  // is but has no run value, true when the run value is there.
  EXPECT_EQ(entry.isEnabled(), std::nullopt) << "not installed";

  // Installed in other letter case, stored without its terminating zero.
  std::wstring upper = program;
  ::CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  // For a path of 30 characters this stores 60 bytes, not 62. A reader that always drops a final
  // zero would lose the last letter.
  SetInstalledPath(upper, static_cast<DWORD>(upper.size() * sizeof(wchar_t)));
  EXPECT_EQ(readRegistryString(registry, RegistryRoot::LocalMachine, kInstallKey, kInstalledExecutableValue),
            ToU16(upper))
      << "the last character survives";
  // The command keeps the letter case of the running program, not the upper case stored above.
  // That isEnabled now answers false instead of nullopt shows that the two paths are compared
  // without regard to case.
  const std::wstring command = L"\"" + program + L"\" --windows-startup";
  EXPECT_EQ(FromU16(entry.command()), command);
  EXPECT_EQ(entry.isEnabled(), false);

  ASSERT_TRUE(entry.setEnabled(true));
  EXPECT_EQ(RunValue(), command);
  EXPECT_EQ(entry.isEnabled(), true);

  // The main window's tray channel sees the same entry.
  {
    // This window builds its own access to the startup entry, so the answers agree with `entry`
    // only through the registry.
    AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, false, &StandinEngine::Make);
    ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {320, 200}));
    auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
    EXPECT_EQ(engine.Recorder().deliverCall(kTrayChannelName, MethodCall{"startupEnabled", {}}),
              MethodReply::success(true));
    EXPECT_EQ(engine.Recorder().deliverCall(kTrayChannelName, MethodCall{"setStartupEnabled", false}),
              MethodReply::success());
  }
  // Disabling deletes the value; an empty string left behind would come back as a set optional and
  // fail here.
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_EQ(entry.isEnabled(), false);
  EXPECT_TRUE(entry.setEnabled(false)) << "already absent";

  // Another value type under the installed name counts as missing.
  HKEY key = nullptr;
  ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Orvanta", 0, KEY_SET_VALUE, &key);
  // The run value is already gone, so only the type of the installed path decides the next answer.
  DWORD number = 5;
  ::RegSetValueExW(key, L"InstalledExecutable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
  ::RegCloseKey(key);
  EXPECT_EQ(entry.isEnabled(), std::nullopt);
}

TEST(MediaControl, AMissingFileIsReportedAndNothingBreaks) {
  Win32MciPort port;
  MciSoundDevice device(port);
  EXPECT_FALSE(device.open(u"C:\\no\\such\\folder\\adhan.mp3"));
  // The failed open left no alias to ask, and status turns that error into an empty string.
  EXPECT_EQ(device.status("mode"), "") << "no device was opened under the alias";
  EXPECT_FALSE(device.playFrom(0));
  // Closing after a failed open must be harmless; there is nothing to check but that it returns.
  device.close();
  std::u16string reply;
  // Goes past MciSoundDevice to the port itself: MCI answers a command for an unknown alias with a
  // non-zero error code.
  EXPECT_NE(port.send(u"status orvanta_adhan mode", &reply), 0u);
}

// A visible top-level window of this process with the given class, or null.
HWND FindOwnWindow(const wchar_t* className) {
  // EnumWindows takes a plain function pointer, so the lambda cannot capture; the criteria and the
  // result travel through the LPARAM instead.
  struct Search {
    DWORD process;
    const wchar_t* className;
    HWND found;
  } search{::GetCurrentProcessId(), className, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t name[32] = {};
        ::GetClassNameW(window, name, 32);
        // TRUE goes on to the next window, FALSE below stops at the first match. Other processes
        // have dialogs of the same class, hence the check of the owner.
        if (owner != s->process || std::wstring(name) != s->className || !::IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Finds this process's dialog window and cancels it, from another thread.
void CancelDialogSoon(std::atomic<bool>& done) {
  // Polls for up to about 15 seconds, 300 times 50 ms. `done` ends the wait early when the call
  // returned without a dialog to cancel.
  for (int i = 0; i < 300 && !done; ++i) {
    ::Sleep(50);
    // #32770 is the window class Windows gives to dialogs. The messages are posted, so this thread
    // does not wait for the dialog to handle them.
    if (HWND dialog = FindOwnWindow(L"#32770")) {
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      ::PostMessageW(dialog, WM_CLOSE, 0, 0);
      return;
    }
  }
}

// Finds this process's dialog, types `name` into its first edit field and
// presses the default button, from another thread.
void TypeNameAndSaveSoon(std::wstring name, std::atomic<bool>& done) {
  for (int i = 0; i < 300 && !done; ++i) {
    ::Sleep(50);
    HWND dialog = FindOwnWindow(L"#32770");
    if (!dialog) continue;
    // Stays null until a visible edit field exists. The dialog can be found while its controls are
    // still being made, and then the outer loop tries again.
    HWND edit = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM out) -> BOOL {
          wchar_t cls[16] = {};
          ::GetClassNameW(child, cls, 16);
          if (std::wstring(cls) != L"Edit" || !::IsWindowVisible(child)) return TRUE;
          *reinterpret_cast<HWND*>(out) = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    // The text is sent, not posted: the call returns after the field has taken it, so `name` stays
    // valid throughout and the OK posted next finds the new text.
    if (!edit) continue;
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return;
  }
}

TEST(BackupDialogs, TheSaveDialogAnswersNullWhenCancelledAndTheJsonPathOfATypedName) {
  // The shell's file dialogs need COM on the calling thread in a single-threaded apartment. The
  // block below ends the window before CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, false, &StandinEngine::Make);
    ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {320, 200}));
    auto& engine = *static_cast<StandinEngine*>(window.GetEngine());
    std::atomic<bool> done = false;
    // Has to start before deliverCall, which does not return while the modal dialog is open on
    // this thread.
    std::thread canceller(CancelDialogSoon, std::ref(done));
    const auto reply =
        engine.Recorder().deliverCall(kBackupChannelName, MethodCall{"savePath", EncodableMap{{"name", "backup"}}});
    // Ends the helper and joins it before any ASSERT can return; destroying a thread that is still
    // joinable would terminate the test program.
    done = true;
    canceller.join();
    ASSERT_TRUE(reply);
    // Cancelling is a success without a value, not an error.
    EXPECT_EQ(*reply, MethodReply::success()) << reply->debugString();

    // A name typed without extension comes back as a .json path.
    done = false;
    std::thread typer(TypeNameAndSaveSoon, std::wstring(L"orvanta-dialog-test"), std::ref(done));
    // No suggested name is passed this time, and the call must accept that.
    const auto saved = engine.Recorder().deliverCall(kBackupChannelName, MethodCall{"savePath", {}});
    done = true;
    typer.join();
    ASSERT_TRUE(saved && saved->isSuccess()) << (saved ? saved->debugString() : "no reply");
    // Points into `saved`, and is null when the result is not a string.
    const auto* path = saved->result.asString();
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->ends_with("\\orvanta-dialog-test.json")) << *path;
    EXPECT_TRUE(path->size() > 3 && (*path)[1] == ':') << "a file-system path: " << *path;
  }
  ::CoUninitialize();
}

// Opens the tray menu as a right click does and, from another thread, walks it
// with the keyboard once it is on screen.
void ChooseFromTrayMenu(HWND window, std::vector<WPARAM> keys) {
  // Opening the menu blocks the calling thread in the menu's own message loop, so the keys must
  // come from a second thread. It looks for the menu for about 5 seconds, 200 times 25 ms; if none
  // turns up, WM_CANCELMODE ends any menu mode so that the caller is not left hanging.
  std::thread chooser([window, keys] {
    for (int i = 0; i < 200; ++i) {
      ::Sleep(25);
      // #32768 is the window class of menus. The keys go to the owner window, as the menu loop
      // reads the messages of that thread.
      if (FindOwnWindow(L"#32768")) {
        for (WPARAM key : keys) ::PostMessageW(window, WM_KEYDOWN, key, 0);
        return;
      }
    }
    ::PostMessageW(window, WM_CANCELMODE, 0, 0);
  });
  ::SendMessageW(window, kTrayCallbackMessage, MAKEWPARAM(200, 200), MAKELPARAM(WM_CONTEXTMENU, 1));
  chooser.join();
}

TEST(TrayMenu, OpenShowsTheWindowAndExitEndsTheProgramThoughTheIconIsShown) {
  AppWindow window(EngineProject{L"C:\\Orvanta\\data", {}}, /*startHidden=*/true, &StandinEngine::Make);
  ASSERT_TRUE(window.Create(L"Orvanta", {10, 10}, {320, 200}));
  window.SetQuitOnClose(true);
  HWND handle = window.Handle();
  // The steps below rely on the icon: without it WM_CLOSE would destroy the window instead of
  // hiding it.
  ASSERT_TRUE(window.GetTrayIcon()->IsShown());
  ASSERT_FALSE(::IsWindowVisible(handle));

  ChooseFromTrayMenu(handle, {VK_ESCAPE});
  // A command chosen by mistake may still be queued; pumping lets it show before the check.
  testing::PumpUntil([] { return false; }, 100);
  EXPECT_FALSE(::IsWindowVisible(handle)) << "a dismissed menu changes nothing";

  // A fresh menu has nothing selected: the first Down marks the open entry, a second one the exit
  // entry.
  ChooseFromTrayMenu(handle, {VK_DOWN, VK_RETURN});
  EXPECT_TRUE(testing::PumpUntil([&] { return ::IsWindowVisible(handle) != 0; }, 3000)) << "open";
  ::SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(handle)) << "the close button only hides";

  ChooseFromTrayMenu(handle, {VK_DOWN, VK_DOWN, VK_RETURN});
  // Exit destroys the window although the icon is shown, where WM_CLOSE above only hid it.
  EXPECT_TRUE(testing::PumpUntil([&] { return !::IsWindow(handle); }, 3000)) << "exit closes the window";
  EXPECT_EQ(window.Handle(), nullptr);
  EXPECT_EQ(window.GetTrayIcon(), nullptr) << "the icon went with the window";
}

}  // namespace
}  // namespace orvanta::runner
