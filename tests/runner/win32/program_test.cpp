// Orvanta.exe as a user starts it: the window, a startup launch in the
// notification area, and the single-instance hand-over.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/win32/win32_text.h"
#include "runner/win32/win32_window.h"

namespace orvanta::runner {
namespace {

// Replaces the file name and keeps the folder with its separator: C:\\out\\tests.exe becomes
// C:\\out\\Orvanta.exe. The program must therefore lie in the same folder as the test.
std::wstring ProgramBeside() {
  std::wstring path = ProgramPath();
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"Orvanta.exe";
}

// Owns one started program and its two handles. The destructor leaves no instance running, so a
// failed test does not make the next one fail in SetUp.
struct Process {
  PROCESS_INFORMATION info{};
  bool started = false;

  explicit Process(const std::wstring& arguments) {
    // The quotes keep a folder name with spaces in one piece; arguments follow after a single
    // space.
    std::wstring command = L"\"" + ProgramBeside() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
  }
  ~Process() {
    if (!started) return;
    // A timeout of 0 only asks whether the process still runs. Exit code 9 marks one that had to
    // be killed.
    if (::WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(info.hProcess, 9);
    ::WaitForSingleObject(info.hProcess, 5000);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
  }
  // The exit code, or nothing when it is still running after `timeoutMs`.
  std::optional<DWORD> Exit(DWORD timeoutMs) {
    // Waiting first matters: GetExitCodeProcess also succeeds for a running process and then gives
    // STILL_ACTIVE, which looks like a code.
    if (::WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(info.hProcess, &code);
    return code;
  }
};

// Finds the windows of every instance by class and title. Hidden ones count too, which the startup
// launch depends on.
std::vector<HWND> MainWindows() {
  std::vector<HWND> found;
  ::EnumWindows(
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[64];
        wchar_t title[64];
        if (::GetClassNameW(window, name, 64) && std::wstring(name) == kMainWindowClass &&
            ::GetWindowTextW(window, title, 64) && std::wstring(title) == L"Orvanta") {
          reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

template <class F>
bool WaitFor(F condition, int timeoutMs) {
  // Checks before it sleeps, so a timeout of 0 still makes one check and 1000 makes 21. It pumps
  // no messages, since the windows watched belong to other processes.
  for (int waited = 0; waited <= timeoutMs; waited += 50) {
    if (condition()) return true;
    ::Sleep(50);
  }
  return false;
}

// Class and title are the same for all instances, so the process id tells them apart. Gives null
// after about 15 seconds without a match.
HWND WaitForWindow(DWORD processId) {
  HWND result = nullptr;
  WaitFor(
      [&] {
        for (HWND w : MainWindows()) {
          DWORD owner = 0;
          ::GetWindowThreadProcessId(w, &owner);
          if (owner == processId) result = w;
        }
        return result != nullptr;
      },
      15000);
  return result;
}

// Ends a running program the way Windows does at sign-out.
std::optional<DWORD> EndSession(Process& process, HWND window) {
  ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG, 5000, nullptr);
  ::PostMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  // The query is sent with a time limit and its answer is not used; the end itself is posted, so
  // this call does not depend on a window that is being destroyed. A program still running after
  // 10 seconds gives nullopt, which never equals the expected 0.
  return process.Exit(10000);
}

class OrvantaProgram : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running. Another instance would take over
  // the launches and spoil the window counts.
  void SetUp() override { ASSERT_TRUE(MainWindows().empty()) << "an earlier instance is still running"; }
};

TEST_F(OrvantaProgram, PlainLaunchShowsTheWindowAndASecondLaunchHandsOver) {
  Process first(L"");
  ASSERT_TRUE(first.started);
  HWND window = WaitForWindow(first.info.dwProcessId);
  ASSERT_TRUE(window);
  EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != 0; }, 10000));

  ::ShowWindow(window, SW_MINIMIZE);
  Process second(L"");
  ASSERT_TRUE(second.started);
  // The second launch ends by itself with code 0 and leaves the window to the first.
  EXPECT_EQ(second.Exit(15000), 0u);
  EXPECT_TRUE(WaitFor([&] { return !::IsIconic(window); }, 5000)) << "the running window is restored";
  EXPECT_EQ(MainWindows().size(), 1u);

  // With an argument a second instance starts beside the first.
  Process other(L"--open-settings");
  ASSERT_TRUE(other.started);
  HWND otherWindow = WaitForWindow(other.info.dwProcessId);
  ASSERT_TRUE(otherWindow);
  EXPECT_EQ(MainWindows().size(), 2u);
  EXPECT_EQ(EndSession(other, otherWindow), 0u);

  EXPECT_EQ(EndSession(first, window), 0u);
}

TEST_F(OrvantaProgram, StartupLaunchStartsHiddenAndAPlainLaunchBringsItBack) {
  Process first(L"--windows-startup");
  ASSERT_TRUE(first.started);
  HWND window = WaitForWindow(first.info.dwProcessId);
  ASSERT_TRUE(window);
  // The wait is meant to fail: the window must stay hidden for the whole second, not just at one
  // moment.
  EXPECT_FALSE(WaitFor([&] { return ::IsWindowVisible(window) != 0; }, 1000)) << "stays in the notification area";

  Process again(L"--windows-startup");
  ASSERT_TRUE(again.started);
  EXPECT_EQ(again.Exit(15000), 0u);
  EXPECT_FALSE(::IsWindowVisible(window)) << "a startup launch leaves the running window alone";

  Process plain(L"");
  ASSERT_TRUE(plain.started);
  EXPECT_EQ(plain.Exit(15000), 0u);
  // The plain launch may exit before the first instance has handled the request, so this polls
  // instead of checking once.
  EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != 0; }, 5000)) << "the plain launch shows it";

  EXPECT_EQ(EndSession(first, window), 0u);
}

}  // namespace
}  // namespace orvanta::runner
