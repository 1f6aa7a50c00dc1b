/*
 * Keeps each entry as a .bin file whose modification time gives its age, so there is no index to
 * load or keep in step. Both kinds of read share one size-checked file reader; get() looks at the
 * age first. put() fills a temporary file, renames it over the entry and counts the bytes, and
 * once enough have gathered it runs sweep(). The coroutines await nothing, so the file work is
 * done on the calling thread. File errors in put() and sweep() are logged, not thrown.
 */
#include "tilevane/cache/disk_cache.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace tilevane {

namespace fs = std::filesystem;

namespace {

// Distinguishes the temporary files of overlapping writes of one key, within
// this process and across processes sharing the folder.
std::uint64_t processSalt() {
  static const std::uint64_t salt = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }();
  return salt;
}

}  // namespace

DiskCache::DiskCache(fs::path folder, Settings settings, Clock now, Logger logger)
    : folder_(std::move(folder)), settings_(settings), now_(std::move(now)), logger_(std::move(logger)) {
  if (!now_) now_ = [] { return fs::file_time_type::clock::now(); };
}

std::string DiskCache::fileNameHash(const std::string& key) {
  const QString text = QString::fromStdString(key);
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char16_t unit : std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size())) {
    hash ^= unit;
    hash *= 0x100000001b3ull;
  }
  // Sixteen digits and the terminating null.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
  return out;
}

fs::path DiskCache::fileFor(const std::string& key) const { return folder_ / (fileNameHash(key) + ".bin"); }

void DiskCache::log(const std::string& message) const {
  if (logger_) logger_(message);
}

std::optional<ByteCache::Bytes> DiskCache::read(const fs::path& file) const {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // Entries are tiles: a file far larger than any tile is not one of ours.
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxEntryBytes) return std::nullopt;
  in.seekg(0);
  Bytes bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and comes back as an empty array, not as none, so a stored empty
  // entry still counts as found.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

QCoro::Task<std::optional<ByteCache::Bytes>> DiskCache::get(std::string key) {
  const fs::path file = fileFor(key);
  std::error_code ec;
  const auto modified = fs::last_write_time(file, ec);
  // A missing file has no time to read, so it ends here as a miss.
  if (ec) co_return std::nullopt;
  // An entry exactly maxAge old is still fresh.
  if (now_() - modified > settings_.maxAge) co_return std::nullopt;
  co_return read(file);
}

QCoro::Task<std::optional<ByteCache::Bytes>> DiskCache::getStale(std::string key) { co_return read(fileFor(key)); }

QCoro::Task<void> DiskCache::put(std::string key, Bytes bytes) {
  const fs::path file = fileFor(key);
  fs::path temporary = file;
  // The serial changes with each put, so two writes from this object do not share a temporary
  // name, and the .tmp ending keeps the file out of sweep().
  temporary += "." + std::to_string(processSalt() ^ ++writeSerial_) + ".tmp";
  try {
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw std::runtime_error("cannot create " + temporary.filename().string());
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the
      // check below before the rename can replace the old entry.
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temporary.filename().string());
    }
    fs::rename(temporary, file);
  } catch (const std::exception& e) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    log(std::string("disk cache write failed: ") + e.what());
    co_return;
  }
  bytesSinceSweep_ += bytes.size();
  // Strictly greater: with the default interval, writes adding up to exactly 8 MiB do not sweep,
  // one more byte does.
  if (bytesSinceSweep_ > settings_.sweepIntervalBytes) {
    bytesSinceSweep_ = 0;
    sweep();
  }
}

void DiskCache::sweep() {
  if (sweeping_) return;
  sweeping_ = true;
  struct Stored {
    fs::path path;
    fs::file_time_type modified;
    std::uint64_t size;
  };
  try {
    std::vector<Stored> files;
    std::uint64_t total = 0;
    for (const auto& item : fs::directory_iterator(folder_)) {
      std::error_code ec;
      if (item.path().extension() != ".bin" || !item.is_regular_file(ec)) continue;
      const auto size = item.file_size(ec);
      if (ec) continue;
      const auto modified = item.last_write_time(ec);
      if (ec) continue;
      files.push_back({item.path(), modified, size});
      total += size;
    }
    if (total > settings_.maxTotalBytes) {
      std::sort(files.begin(), files.end(),
                [](const Stored& a, const Stored& b) { return a.modified < b.modified; });
      for (const auto& f : files) {
        // With a maximum of 100 and three files of 40, the total of 120 drops to 80 once the
        // oldest goes, and the loop stops.
        if (total <= settings_.maxTotalBytes) break;
        std::error_code ignored;  // a file that cannot go still counts as gone
        fs::remove(f.path, ignored);
        total -= f.size;
      }
    }
  } catch (const std::exception& e) {
    log(std::string("disk cache sweep failed: ") + e.what());
  }
  sweeping_ = false;
}

}  // namespace tilevane
