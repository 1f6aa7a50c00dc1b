#pragma once
// A ByteCache with one file per key in one folder. File names are a hash of
// the key, so no outside text ever reaches a path. Writes go through a
// temporary file and a rename, so a reader sees the old bytes or the new ones,
// never a mix; a size-bounded sweep deletes the oldest files.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tilevane/cache/byte_cache.h"

namespace tilevane {

class DiskCache final : public ByteCache {
 public:
  using Clock = std::function<std::filesystem::file_time_type()>;
  using Logger = std::function<void(const std::string&)>;

  struct Settings {
    std::uint64_t maxTotalBytes = std::uint64_t{256} << 20;
    std::chrono::seconds maxAge = std::chrono::hours(24 * 14);
    std::uint64_t sweepIntervalBytes = std::uint64_t{8} << 20;
  };

  static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{64} << 20;

  // The folder must exist for writes to succeed.
  DiskCache(std::filesystem::path folder, Settings settings, Clock now = {}, Logger logger = {});

  QCoro::Task<std::optional<Bytes>> get(std::string key) override;
  QCoro::Task<std::optional<Bytes>> getStale(std::string key) override;
  QCoro::Task<void> put(std::string key, Bytes bytes) override;

  // Deletes the oldest entries until the stored total fits the maximum.
  void sweep();

  // The 64-bit FNV-1a hash of the key's UTF-16 code units, as 16 lower-case
  // hexadecimal digits.
  static std::string fileNameHash(const std::string& key);
  std::filesystem::path fileFor(const std::string& key) const;

  std::uint64_t bytesSinceSweep() const { return bytesSinceSweep_; }

 private:
  std::optional<Bytes> read(const std::filesystem::path& file) const;
  void log(const std::string& message) const;

  std::filesystem::path folder_;
  Settings settings_;
  Clock now_;
  Logger logger_;
  std::uint64_t bytesSinceSweep_ = 0;
  std::uint64_t writeSerial_ = 0;
  bool sweeping_ = false;
};

}  // namespace tilevane
