/*
 * Checks the pure text work done at launch with tables of inputs and exact results: splitting the
 * arguments into a plan, deriving two folders from the program path, and converting between UTF-16
 * and UTF-8. Nothing here touches a window, a process or the disk.
 */
#include "runner/core/launch.h"

#include <gtest/gtest.h>

#include "runner/core/text_utf.h"

namespace orvanta::runner {
namespace {

// The flag is matched by exact case at any position, and just its first occurrence is taken out of
// the arguments. The second field is true for an empty command line or when the flag is present.
TEST(LaunchPlan, StartupFlagAndInstanceLookup) {
  const struct {
    std::vector<std::string> args;
    LaunchPlan expected;
  } cases[] = {
      {{}, {false, true, {}}},
      {{"--windows-startup"}, {true, true, {}}},
      {{"--windows-startup", "x"}, {true, true, {"x"}}},
      {{"x"}, {false, false, {"x"}}},
      {{"--Windows-Startup"}, {false, false, {"--Windows-Startup"}}},
      {{"a", "--windows-startup", "--windows-startup"}, {true, true, {"a", "--windows-startup"}}},
      {{""}, {false, false, {""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(planLaunch(c.args), c.expected) << ::testing::PrintToString(c.args);
}

TEST(LaunchPlan, ProjectAndAdhanFolders) {
  const struct {
    std::u16string program, project, adhan;
  } cases[] = {
      {u"C:\\Program Files\\Orvanta\\Orvanta.exe", u"C:\\Program Files\\Orvanta\\data",
       u"C:\\Program Files\\Orvanta\\adhan\\"},
      {u"C:\\Orvanta.exe", u"C:\\data", u"C:\\adhan\\"},
      {u"C:/a//Orvanta.exe", u"C:/a\\data", u"C:/a/\\adhan\\"},
      {u"Orvanta.exe", u"data", u"\\adhan\\"},
      {u"", u"data", u"\\adhan\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(projectFolderFor(c.program), c.project);
    EXPECT_EQ(adhanFolderFor(c.program), c.adhan);
  }
}

TEST(TextUtf, Utf16ToUtf8) {
  EXPECT_EQ(utf16ToUtf8(u"اذان 😀"), "اذان 😀");
  // The explicit length keeps the text after the zero in the input; conversion still ends at the
  // zero.
  EXPECT_EQ(utf16ToUtf8(std::u16string(u"ab\0cd", 5)), "ab");
  // One unpaired surrogate empties the whole result, valid letters included.
  EXPECT_EQ(utf16ToUtf8(u"a\xd800"), "");   // lone high surrogate
  EXPECT_EQ(utf16ToUtf8(u"\xdc00z"), "");   // lone low surrogate
  // Each x takes one byte, so the byte count equals the number of units kept.
  EXPECT_EQ(utf16ToUtf8(std::u16string(40000, u'x')).size(), kMaxUtf16Units);
}

TEST(TextUtf, Utf8ValidationAndBack) {
  EXPECT_EQ(utf8ToUtf16("سه‌شنبه 😀"), u"سه‌شنبه 😀");
  for (std::string bad : {"\xff", "\xc0\xaf", "\xe0\x80", "\xed\xa0\x80", "a\x80"}) {
    EXPECT_FALSE(isValidUtf8(bad));
    EXPECT_EQ(utf8ToUtf16(bad), u"");
  }
}

}  // namespace
}  // namespace orvanta::runner
