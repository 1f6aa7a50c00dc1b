/*
 * Loads the adhan art from disk in two steps: small files are read whole into memory, then handed
 * as text views to the parser. The hadith file is required, the patterns are optional, and the
 * result is shared and read-only.
 */
#include "features/prayer/data/windows_adhan_art_loader.h"

#include <optional>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orvanta {
namespace {

std::optional<QByteArray> readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  if (file.size() > kMaxAdhanArtFileBytes) return std::nullopt;
  // Asks for one byte more than allowed, so a file that holds more than its reported size is still
  // noticed.
  QByteArray bytes = file.read(kMaxAdhanArtFileBytes + 1);
  if (bytes.size() > kMaxAdhanArtFileBytes) return std::nullopt;
  return bytes;
}

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

}  // namespace

std::shared_ptr<const WindowsAdhanArt> loadWindowsAdhanArt(const QString& folder) {
  const QDir dir(folder);
  const auto hadiths = readSmallFile(dir.filePath(QStringLiteral("hadiths_namaz.json")));
  if (!hadiths) return nullptr;
  std::vector<QByteArray> patternFiles;
  for (const char* name : {"adhan_hadith_pattern.xml", "adhan_hadith_pattern_b.xml", "adhan_hadith_pattern_e.xml"}) {
    if (auto bytes = readSmallFile(dir.filePath(QLatin1String(name)))) patternFiles.push_back(std::move(*bytes));
  }
  // The views point into the arrays of patternFiles, which must stay unchanged until read returns.
  std::vector<std::string_view> patterns;
  for (const QByteArray& bytes : patternFiles) patterns.push_back(view(bytes));
  auto art = WindowsAdhanArt::read(view(*hadiths), patterns);
  if (!art) return nullptr;
  return std::make_shared<const WindowsAdhanArt>(std::move(*art));
}

std::shared_ptr<const WindowsAdhanArt> windowsAdhanArtOfThisRun() {
  // Needs the application object to exist at the first call, since the program folder comes from
  // it.
  static const std::shared_ptr<const WindowsAdhanArt> art =
      loadWindowsAdhanArt(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("adhan")));
  return art;
}

}  // namespace orvanta
