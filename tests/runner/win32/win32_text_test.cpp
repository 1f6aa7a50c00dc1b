/*
 * Checks the conversion from wide text to UTF-8 and the path of the running program.
 */
#include "runner/win32/win32_text.h"

#include <gtest/gtest.h>

namespace orvanta::runner {
namespace {

TEST(Win32Text, WideToUtf8) {
  EXPECT_EQ(WideToUtf8(nullptr), "");
  EXPECT_EQ(WideToUtf8(L"اذان"), "اذان");
  // A high surrogate without its partner makes the whole result empty, the valid letter before it
  // included.
  const wchar_t unpaired[] = {L'a', 0xd800, 0};
  EXPECT_EQ(WideToUtf8(unpaired), "");
}

TEST(Win32Text, ProgramPathNamesThisExecutable) {
  const std::wstring path = ProgramPath();
  ASSERT_GT(path.size(), 4u);
  EXPECT_EQ(path.substr(path.size() - 4), L".exe");
}

}  // namespace
}  // namespace orvanta::runner
