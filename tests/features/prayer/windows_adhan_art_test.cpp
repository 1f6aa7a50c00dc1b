/*
 * Tests the parsers on text held in memory, from the smallest unit upwards: path data, colours,
 * whole pattern files, the hadith list and the random pick. Input that is merely unusable gives an
 * empty optional, while path data that ends in the middle of a command throws, and the pattern
 * parser turns that into the loss of the whole file. WindowsAdhanArt::read joins the parts: the
 * hadith text must be readable JSON, but a broken pattern is just left out.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "features/prayer/domain/windows_adhan_art.h"

namespace orvanta {
namespace {

using Kind = VectorPathCommand::Kind;

VectorPathCommand move(double x, double y) { return {Kind::moveTo, {VectorPoint{x, y}}}; }
VectorPathCommand line(double x, double y) { return {Kind::lineTo, {VectorPoint{x, y}}}; }
VectorPathCommand cubic(VectorPoint a, VectorPoint b, VectorPoint c) { return {Kind::cubicTo, {a, b, c}}; }
VectorPathCommand close() { return {Kind::close, {}}; }

// The attributes go into the vector tag and the paths inside it, so a case can spoil one of the
// two and keep the other valid.
std::string patternFile(const std::string& vectorAttributes, const std::string& paths) {
  return "<?xml version=\"1.0\"?>\n<vector xmlns:android=\"x\" " + vectorAttributes + ">\n" + paths + "</vector>\n";
}

// A path that is valid by itself: where a file holding it is refused, the cause lies elsewhere in
// that file.
const std::string kSquare = R"(<path android:pathData="M0 0H10V10H0Z" android:fillColor="#FF0000"/>)";

TEST(AdhanArtPathData, ReadsAbsoluteAndRelativeCommands) {
  struct Case {
    const char* data;
    std::vector<VectorPathCommand> commands;
  };
  // Pairs left over after a move become lines, relative ones for a small m: "m10 20 5 5" ends at
  // 15,25. Each set of six numbers after c is measured from the end of the set before, so the
  // second curve starts at 4,4 and its offset 1,0 gives 5,4. Numbers need no separator where a
  // sign or a second dot starts a new one, as in "1.5.5", and an e without digits is ignored, so
  // "4e 5" reads as 4 and 5.
  const Case cases[] = {
      {"M10 20 30 40", {move(10, 20), line(30, 40)}},
      {"m10 20 5 5", {move(10, 20), line(15, 25)}},
      {"M1-2+3 4", {move(1, -2), line(3, 4)}},
      {"M0 0 h5 v5 H1 V2", {move(0, 0), line(5, 0), line(5, 5), line(1, 5), line(1, 2)}},
      {"M1 1 c1 1 2 2 3 3 1 0 1 0 1 0",
       {move(1, 1), cubic({2, 2}, {3, 3}, {4, 4}), cubic({5, 4}, {5, 4}, {5, 4})}},
      // Z returns to the start of the subpath; the next relative command starts there.
      {"m1 1 l4 0 z l2 2", {move(1, 1), line(5, 1), close(), line(3, 3)}},
      // Other commands are dropped and their numbers extend the command before them.
      {"M0 0 L1 1 Q2 2 3 3", {move(0, 0), line(1, 1), line(2, 2), line(3, 3)}},
      {"M1.5.5 2e1,3E-1 4e 5", {move(1.5, 0.5), line(20, 0.3), line(4, 5)}},
      {"M.5 -.5", {move(0.5, -0.5)}},
  };
  for (const Case& c : cases) {
    const auto path = parseVectorPathData(c.data);
    ASSERT_TRUE(path) << c.data;
    EXPECT_EQ(path->commands, c.commands) << c.data;
  }
}

TEST(AdhanArtPathData, InvalidDataIsDroppedAndShortDataIsAFormatError) {
  // These give no path, without an exception: nothing to draw, a number before the first command
  // or after Z, and values beyond the range of a double. In the last case both numbers fit, but
  // their sum 2e308 does not.
  for (const char* invalid : {"", "   ", "5 M0 0", "M0 0L10 0Z 5", "M1e400 0", "M0 0 L1e308 0 l1e308 0"}) {
    EXPECT_FALSE(parseVectorPathData(invalid)) << invalid;
  }
  // A command with too few numbers throws instead. The last case also holds an overflowing number,
  // and the missing parameter still wins.
  for (const char* shortData : {"M0 0C1 2 3 4 5", "M10", "M0 0 L Z", "M0 0 H", "M1e400 0 L1"}) {
    EXPECT_THROW(parseVectorPathData(shortData), VectorPathFormatError) << shortData;
  }
}

TEST(AdhanArtColor, ReadsSixAndEightDigitForms) {
  // Eight digits are alpha first, then red, green and blue. Six digits get the alpha FF, and the
  // space around the text is ignored.
  EXPECT_EQ(parseAdhanArtColor("#80FF0000"), 0x80FF0000u);
  EXPECT_EQ(parseAdhanArtColor(" #00ff00 "), 0xFF00FF00u);
  // The signed forms have the right length, and a general number parser could accept the sign, so
  // each character has to be a hex digit.
  for (const char* none : {"#F00", "", "FF0000", "#GG0000", "#-FFFFF", "#+FFFFF", "#123456789"}) {
    EXPECT_FALSE(parseAdhanArtColor(none)) << none;
  }
}

TEST(AdhanArtPattern, KeepsPathsWithAColourOrAVisibleStroke) {
  // Of the seven paths only the square and the last one stay. The others fall out one by one: a
  // stroke without a width, a three-digit colour as the only paint, a number after Z, empty path
  // data and no path data at all. None of them costs the file its good paths.
  const std::string file = patternFile(R"(android:viewportWidth="100" android:viewportHeight="50")",
                                       kSquare +
                                           R"(<path android:pathData="M0 0L1 1" android:strokeColor="#FFFFFF"/>)"
                                           R"(<path android:pathData="M0 0L1 1" android:fillColor="#F00"/>)"
                                           R"(<path android:pathData="M0 0L10 0Z 5" android:fillColor="#FF0000"/>)"
                                           R"(<path android:pathData="" android:fillColor="#FF0000"/>)"
                                           R"(<path android:fillColor="#FF0000"/>)"
                                           R"(<path android:pathData="M0 0L2 2" android:strokeColor="#FFFFFF" )"
                                           R"(android:strokeWidth="1.5" android:strokeWidth="2.5"/>)");
  const auto pattern = parseAdhanPattern(file);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->viewportWidth, 100);
  EXPECT_EQ(pattern->viewportHeight, 50);
  ASSERT_EQ(pattern->paths.size(), 2u);
  EXPECT_EQ(pattern->paths[0].fillColor, 0xFFFF0000u);
  EXPECT_FALSE(pattern->paths[0].strokeColor);
  EXPECT_EQ(pattern->paths[1].strokeWidth, 2.5);  // the last of a repeated attribute
  EXPECT_FALSE(pattern->paths[1].fillColor);
}

TEST(AdhanArtPattern, FilesWithoutAPatternAreSkipped) {
  // This size is valid, so the cases that use it fail because of their paths alone. The first
  // three cases do the reverse: a good path under a zero, missing or non-numeric width.
  const std::string sized = R"(android:viewportWidth="24" android:viewportHeight="24")";
  const std::string cases[] = {
      patternFile(R"(android:viewportWidth="0" android:viewportHeight="24")", kSquare),
      patternFile(R"(android:viewportHeight="24")", kSquare),
      patternFile(R"(android:viewportWidth="wide" android:viewportHeight="24")", kSquare),
      patternFile(sized, ""),
      // A path that runs out of parameters discards the whole file.
      patternFile(sized, kSquare + R"(<path android:pathData="M0 0C1 2 3 4 5" android:fillColor="#FF0000"/>)"),
      // Text matching is case-sensitive and needs a word boundary after the name.
      patternFile(sized, R"(<Path android:pathData="M0 0H1V1Z" android:fillColor="#FF0000"/>)"),
      patternFile(sized, R"(<pathway android:pathData="M0 0H1V1Z" android:fillColor="#FF0000"/>)"),
  };
  for (const std::string& file : cases) EXPECT_FALSE(parseAdhanPattern(file)) << file;
}

TEST(AdhanArtPattern, ReadsTagsByTextMatchingIncludingCommentsAndTheLastVector) {
  // No XML tree is built, so a path inside a comment counts like any other, and neither the nested
  // vector nor the unclosed last path is an error. The size comes from the second vector, 30 by
  // 40, although the first path stands before it.
  const std::string file =
      "<vector android:viewportWidth=\"10\" android:viewportHeight=\"10\">"
      "<group android:rotation=\"45\"><!-- <path android:pathData=\"M1 1H2V2Z\" android:fillColor=\"#FF112233\"/> -->"
      "</group><vector android:viewportWidth=\"30\" android:viewportHeight=\"40\"/>"
      "<path android:pathData=\"M0 0H1V1Z\" android:fillColor=\"#FF000000\"\n   android:strokeColor=\"#FFFFFFFF\">";
  const auto pattern = parseAdhanPattern(file);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->viewportWidth, 30);
  EXPECT_EQ(pattern->viewportHeight, 40);
  ASSERT_EQ(pattern->paths.size(), 2u);
  EXPECT_EQ(pattern->paths[0].fillColor, 0xFF112233u);
}

TEST(AdhanArtHadiths, KeepsOnlyEntriesWithFourTexts) {
  // Only the first and the last entry stay. A blank, missing or non-text field drops its entry,
  // and an item that is no object is skipped without failing the list. Unknown keys such as
  // "extra" do no harm, and inner spaces survive the trimming, as in "S 12".
  const auto hadiths = parseAdhanHadiths(R"([
    {"narrator": "  N1 ", "arabic": "A1", "translation": "T1", "source": "S 12"},
    {"narrator": "N2", "arabic": "A2", "translation": "T2", "source": "   "},
    {"narrator": "N3", "arabic": "A3", "translation": "T3", "source": " "},
    {"narrator": "N4", "arabic": "A4", "translation": 5, "source": "S4"},
    {"narrator": "N5", "arabic": "A5", "source": "S5"},
    "not an object",
    {"narrator": "N6", "arabic": "A6", "translation": "T6", "source": "S6", "extra": [1]}
  ])");
  ASSERT_TRUE(hadiths);
  ASSERT_EQ(hadiths->size(), 2u);
  EXPECT_EQ((*hadiths)[0], (WindowsAdhanHadith{"N1", "A1", "T1", "S 12"}));
  EXPECT_EQ((*hadiths)[1].narrator, "N6");
}

TEST(AdhanArtHadiths, AnObjectGivesNoHadithsButBrokenJsonGivesNoArt) {
  // An optional holding an empty list is not the same as an empty optional: the first still allows
  // art with patterns, the second means no art.
  EXPECT_EQ(parseAdhanHadiths(R"({"narrator": "N"})"), std::vector<WindowsAdhanHadith>{});
  EXPECT_FALSE(parseAdhanHadiths("[{\"narrator\": "));
  // The byte FF can never occur in UTF-8, so the text is refused even though its brackets and
  // quotes match.
  EXPECT_FALSE(parseAdhanHadiths("[\"\xff\"]"));
  // The brackets are balanced, so it is the depth of 100 that gets this refused.
  EXPECT_FALSE(parseAdhanHadiths(std::string(100, '[') + std::string(100, ']')));

  const std::string pattern = patternFile(R"(android:viewportWidth="1" android:viewportHeight="1")", kSquare);
  // The same rule one level up: an object as hadith text keeps the art alive, and the unreadable
  // second pattern is dropped beside the good one.
  const auto fromObject = WindowsAdhanArt::read("{}", {pattern, "broken"});
  ASSERT_TRUE(fromObject);
  EXPECT_TRUE(fromObject->hadiths.empty());
  EXPECT_EQ(fromObject->patterns.size(), 1u);
  EXPECT_FALSE(WindowsAdhanArt::read("not json", {pattern}));
}

TEST(AdhanArtHadiths, UnicodeWhiteSpaceIsTrimmed) {
  const auto hadiths =
      parseAdhanHadiths("[{\"narrator\": \"\xC2\xA0N\xE3\x80\x80\", \"arabic\": \"\xEF\xBB\xBF\xD8\xA7\", "
                        "\"translation\": \"T\", \"source\": \"\xE2\x80\x83\"}]");
  ASSERT_TRUE(hadiths);
  EXPECT_TRUE(hadiths->empty());  // the source is only an em space
  // The same narrator with a real source is kept. Its multi-byte spaces must go as whole
  // characters, since a trim by single bytes would leave broken UTF-8 around the N.
  const auto kept = parseAdhanHadiths("[{\"narrator\": \"\xC2\xA0N\xE3\x80\x80\", \"arabic\": \"\xD8\xA7 \", "
                                      "\"translation\": \"T\", \"source\": \"S\"}]");
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1u);
  EXPECT_EQ((*kept)[0].narrator, "N");
  EXPECT_EQ((*kept)[0].arabic, "\xD8\xA7");
}

TEST(AdhanArtPick, PicksUniformlyAndNothingFromEmptyLists) {
  WindowsAdhanArt art;
  // A fixed seed makes the counts below repeatable from run to run.
  std::mt19937 rng(7);
  EXPECT_EQ(art.pickHadith(rng), nullptr);
  EXPECT_EQ(art.pickPattern(rng), nullptr);
  art.hadiths = {{"a", "a", "a", "a"}, {"b", "b", "b", "b"}, {"c", "c", "c", "c"}};
  int counts[3] = {};
  // The pick points into the art's own vector, so subtracting data() gives the index. The pointer
  // is good only while the list is left unchanged.
  for (int i = 0; i < 3000; ++i) ++counts[art.pickHadith(rng) - art.hadiths.data()];
  // An even pick gives about 1000 each with a standard deviation near 26, so 850 leaves wide room
  // for chance but catches a skewed pick.
  for (int count : counts) EXPECT_GT(count, 850);
}

}  // namespace
}  // namespace orvanta
