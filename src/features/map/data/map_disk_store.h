#pragma once
// The map cache's folders on disk: one file per response, named by the
// SHA-256 of its key plus ".tile", written through a ".part" file and a
// rename so that a reader sees the old or the new file, never half of one.
// Folders are kept within a size limit and an optional age limit by removing
// the least recently used files; a file's usage time is its modification
// time, renewed by every read.
//
// Thread-safe: the map cache runs these on worker threads. No operation
// throws; a failure is a miss (read), a file left behind (write, remove), or a
// dropped index (trim), and the next trim rebuilds the index.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include <QByteArray>
#include <QString>

#include "core/time/clock.h"

namespace orvanta {

class MapDiskStore {
 public:
  // `root` is <application cache folder>/orvanta-map-v1.
  explicit MapDiskStore(QString root) : root_(std::move(root)) {}

  QString directory(std::string_view folder) const;
  static QString fileName(std::string_view key);

  std::optional<QByteArray> read(std::string_view folder, std::string_view key, Instant now);
  void write(std::string_view folder, std::string_view key, const QByteArray& record, std::int64_t maxBytes,
             std::optional<std::chrono::microseconds> unusedFor, Instant now);
  void remove(std::string_view folder, std::string_view key);
  void trim(std::string_view folder, std::int64_t maxBytes, std::optional<std::chrono::microseconds> unusedFor,
            Instant now);
  void clear(std::string_view folder, Instant now) { trim(folder, 0, std::nullopt, now); }

  // Test seam: makes every write fail after its ".part" file was written.
  void setFailWritesForTesting(bool fail) { failWrites_ = fail; }

 private:
  struct Record {
    std::int64_t size;
    Instant usedAt;
  };
  using Index = std::map<QString, Record>;

  void trimLocked(const QString& dir, std::int64_t maxBytes, std::optional<std::chrono::microseconds> unusedFor,
                  Instant now);
  void touchLocked(const QString& dir, const QString& path, std::int64_t size, Instant now);

  QString root_;
  std::mutex mutex_;
  std::map<QString, Index> indexes_;  // by folder path; only folders trimmed in this run
  bool failWrites_ = false;
};

}  // namespace orvanta
