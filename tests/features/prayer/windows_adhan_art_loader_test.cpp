/*
 * Checks the loader against real files in a temporary directory. Each test fills the directory
 * with the shipped patterns, then adds, damages or removes single files and calls
 * loadWindowsAdhanArt on the path. The hadith file decides whether there is any art, while a bad
 * or absent pattern file costs only its own pattern.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "features/prayer/data/windows_adhan_art_loader.h"

namespace orvanta {
namespace {

const char* const kPatternNames[] = {"adhan_hadith_pattern.xml", "adhan_hadith_pattern_b.xml",
                                     "adhan_hadith_pattern_e.xml"};

// WriteOnly truncates, so a second call on the same path replaces the earlier content. A short
// write counts as failure.
bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// QFile::copy refuses to overwrite, so the directory must not hold these names yet. A failed
// ASSERT leaves only this helper, not the calling test.
void copyShippedPatterns(const QDir& dir) {
  for (const char* name : kPatternNames) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/adhan/") + QLatin1String(name),
                            dir.filePath(QLatin1String(name))));
  }
}

TEST(AdhanArtLoader, ReadsTheShippedPatternsAndTheHadithFile) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  copyShippedPatterns(dir);
  ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_FIXTURES_DIR "/adhan_art/hadiths_namaz.json"),
                          dir.filePath(QStringLiteral("hadiths_namaz.json"))));
  const auto art = loadWindowsAdhanArt(temp.path());
  ASSERT_TRUE(art);
  EXPECT_EQ(art->hadiths.size(), 2u);
  ASSERT_EQ(art->patterns.size(), 3u);
  for (const auto& pattern : art->patterns) EXPECT_GE(pattern.paths.size(), 2u);
}

TEST(AdhanArtLoader, TheShippedHadithFileReadsAsAList) {
  QFile file(QStringLiteral(ORVANTA_SOURCE_DIR "/assets/adhan/hadiths_namaz.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(parseAdhanHadiths(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

TEST(AdhanArtLoader, MissingOrBrokenFilesDropWhatTheyHold) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  copyShippedPatterns(dir);
  // No hadith file: no art at all, patterns included.
  EXPECT_FALSE(loadWindowsAdhanArt(temp.path()));

  // Valid JSON of the wrong shape still yields art, with an empty hadith list. Of the three
  // patterns, one now has a zero viewport and one is gone, which leaves one.
  ASSERT_TRUE(write(dir.filePath(QStringLiteral("hadiths_namaz.json")), "{\"not\": \"a list\"}"));
  ASSERT_TRUE(write(dir.filePath(QLatin1String(kPatternNames[1])), "<vector android:viewportWidth=\"0\"/>"));
  ASSERT_TRUE(QFile::remove(dir.filePath(QLatin1String(kPatternNames[2]))));
  auto art = loadWindowsAdhanArt(temp.path());
  ASSERT_TRUE(art);
  EXPECT_TRUE(art->hadiths.empty());
  EXPECT_EQ(art->patterns.size(), 1u);

  // A file above the size cap is not read.
  ASSERT_TRUE(write(dir.filePath(QStringLiteral("hadiths_namaz.json")),
                    "[" + QByteArray(kMaxAdhanArtFileBytes, ' ') + "]"));
  // The brackets make the file two bytes larger than the cap. Its content is still a valid empty
  // list, so only the size can refuse it.
  EXPECT_FALSE(loadWindowsAdhanArt(temp.path()));
}

}  // namespace
}  // namespace orvanta
