/*
 * Runs soundReferencePath over a table of references and checks that each gives the exact file
 * path or no path.
 */
#include "runner/core/adhan/sound_references.h"

#include <gtest/gtest.h>

namespace orvanta::runner {
namespace {

// A raw name may hold letters, digits and underscores and becomes folder + name + ".mp3"; a space,
// dot, backslash or quote rules it out. A file path passes unchanged, also with non-Latin letters,
// unless it is empty or holds a quote or line break. Prefixes are case-sensitive.
TEST(SoundReferences, ResolvesOnlySafeRawNamesAndQuotableFiles) {
  // Ends in a backslash because the name is appended directly.
  const std::u16string folder = u"C:\\Orvanta\\adhan\\";
  const struct {
    const char* reference;
    std::optional<std::u16string> path;
  } cases[] = {
      {"raw:adhan_falnor_miras", u"C:\\Orvanta\\adhan\\adhan_falnor_miras.mp3"},
      {"raw:voice_middle_clock_0730", u"C:\\Orvanta\\adhan\\voice_middle_clock_0730.mp3"},
      {"raw:", std::nullopt},
      {"raw:..\\..\\Windows\\x", std::nullopt},
      {"raw:a b", std::nullopt},
      {"raw:a\" type waveaudio alias x", std::nullopt},
      {"RAW:a", std::nullopt},
      {"file:C:\\Users\\u\\AppData\\adhan\\r-1.mp3", u"C:\\Users\\u\\AppData\\adhan\\r-1.mp3"},
      {"file:D:\\اذان\\صبح.mp3", u"D:\\اذان\\صبح.mp3"},
      {"file:C:\\a.mp3\" alias orvanta_adhan wait", std::nullopt},
      {"file:C:\\a\r\n.mp3", std::nullopt},
      {"file:", std::nullopt},
      {"url:https://example.invalid/a.mp3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(soundReferencePath(c.reference, folder), c.path) << c.reference;
}

}  // namespace
}  // namespace orvanta::runner
