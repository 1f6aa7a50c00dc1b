/*
 * Keeps cached responses as files, with an in-memory index per folder that holds each file's size
 * and last use. A folder's index is built by its first trim; until then reads and writes leave it
 * alone, and afterwards they keep it current. A write ends in a trim, which drops files by age and
 * then by least recent use. The index is touched only under mutex_, which the functions ending in
 * Locked expect to be held.
 */
#include "features/map/data/map_disk_store.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "features/map/domain/map_token.h"

namespace orvanta {

namespace {

// Usage times are file modification times, set and read through the
// standard library so that the clock's instants (virtual ones in tests) are
// stored as they are.
void setUsedAt(const QString& path, Instant instant) {
  std::error_code error;
  std::filesystem::last_write_time(std::filesystem::path(path.toStdU16String()),
                                   std::chrono::file_clock::from_sys(instant), error);
}

Instant usedAtOf(const QString& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(std::filesystem::path(path.toStdU16String()), error);
  // An unreadable time becomes the epoch, so the file sorts as the least recently used and goes
  // first.
  if (error) return Instant{};
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::file_clock::to_sys(time));
}

}  // namespace

QString MapDiskStore::directory(std::string_view folder) const {
  return root_ + QLatin1Char('/') + QString::fromUtf8(folder.data(), qsizetype(folder.size()));
}

QString MapDiskStore::fileName(std::string_view key) { return QString::fromLatin1(sha256Hex(key)) + ".tile"; }

void MapDiskStore::touchLocked(const QString& dir, const QString& path, std::int64_t size, Instant now) {
  // Without an index nothing is recorded: an entry made here would start a partial index, and
  // trimLocked would then skip its folder scan and miss the other files.
  auto index = indexes_.find(dir);
  if (index != indexes_.end()) index->second[path] = Record{size, now};
}

std::optional<QByteArray> MapDiskStore::read(std::string_view folder, std::string_view key, Instant now) {
  const QString dir = directory(folder);
  const QString path = dir + QLatin1Char('/') + fileName(key);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  // readAll can return part of a file on an error, so the error is checked before the bytes count
  // as a hit.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  file.close();
  setUsedAt(path, now);
  std::lock_guard lock(mutex_);
  touchLocked(dir, path, bytes.size(), now);
  return bytes;
}

void MapDiskStore::write(std::string_view folder, std::string_view key, const QByteArray& record,
                         std::int64_t maxBytes, std::optional<std::chrono::microseconds> unusedFor, Instant now) {
  const QString dir = directory(folder);
  const QString path = dir + QLatin1Char('/') + fileName(key);
  const QString part = path + QStringLiteral(".part");
  std::lock_guard lock(mutex_);
  if (!QDir().mkpath(dir)) return;
  {
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    if (file.write(record) != record.size() || !file.flush()) {
      file.close();
      QFile::remove(part);
      return;
    }
    file.close();
  }
  // Stamped before the rename, so the file never appears under its final name with another usage
  // time.
  setUsedAt(part, now);
  if (failWrites_) {
    QFile::remove(part);
    return;
  }
  // QFile::rename refuses to replace; the old file goes first.
  QFile::remove(path);
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    return;
  }
  touchLocked(dir, path, record.size(), now);
  // The new file has the latest usage time, so it normally goes last; a record larger than
  // maxBytes empties the folder, itself included.
  trimLocked(dir, maxBytes, unusedFor, now);
}

void MapDiskStore::remove(std::string_view folder, std::string_view key) {
  const QString dir = directory(folder);
  const QString path = dir + QLatin1Char('/') + fileName(key);
  std::lock_guard lock(mutex_);
  QFile::remove(path);
  if (auto index = indexes_.find(dir); index != indexes_.end()) index->second.erase(path);
}

void MapDiskStore::trim(std::string_view folder, std::int64_t maxBytes,
                        std::optional<std::chrono::microseconds> unusedFor, Instant now) {
  std::lock_guard lock(mutex_);
  trimLocked(directory(folder), maxBytes, unusedFor, now);
}

void MapDiskStore::trimLocked(const QString& dir, std::int64_t maxBytes,
                              std::optional<std::chrono::microseconds> unusedFor, Instant now) {
  if (!QFileInfo(dir).isDir()) return;
  auto found = indexes_.find(dir);
  if (found == indexes_.end()) {
    Index index;
    // The pattern leaves out ".part" files, so they count towards no total.
    QDirIterator it(dir, {QStringLiteral("*.tile")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
      it.next();
      const QFileInfo info = it.fileInfo();
      if (!info.isFile() || info.isSymLink()) continue;
      index[info.filePath()] = Record{info.size(), usedAtOf(info.filePath())};
    }
    found = indexes_.emplace(dir, std::move(index)).first;
  }
  Index& index = found->second;
  std::int64_t total = 0;
  for (const auto& [path, record] : index) total += record.size;
  // Without an age limit there is no cutoff, and only the size limit removes files.
  const std::optional<Instant> cutoff = unusedFor ? std::optional<Instant>(now - *unusedFor) : std::nullopt;
  const auto old = [&](const Record& record) { return cutoff && record.usedAt < *cutoff; };
  if (total <= maxBytes && std::none_of(index.begin(), index.end(), [&](const auto& e) { return old(e.second); })) {
    return;
  }
  // Works on a copy because the loop erases from the index.
  std::vector<std::pair<QString, Record>> byUse(index.begin(), index.end());
  std::stable_sort(byUse.begin(), byUse.end(),
                   [](const auto& a, const auto& b) { return a.second.usedAt < b.second.usedAt; });
  for (const auto& [path, record] : byUse) {
    // Sorted by use, so once the size fits and this record is not too old, no later one is either.
    // With a limit of 100 and sizes 50, 40 and 30 from oldest to newest, removing the 50 leaves 70
    // and the loop stops.
    if (total <= maxBytes && !old(record)) break;
    QFile file(path);
    // A file that is already gone counts as removed; one that cannot be removed makes the index
    // unreliable, so it is dropped.
    if (file.exists() && !file.remove()) {
      indexes_.erase(found);  // rebuilt by the next trim
      return;
    }
    total -= record.size;
    index.erase(path);
  }
}

}  // namespace orvanta
