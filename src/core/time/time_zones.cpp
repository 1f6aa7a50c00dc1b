/*
 * Builds a map from zone id to parsed zone out of a folder beside the executable and answers
 * queries from it. load(), find(), defaultZone() and ids() go through zones(), which reads the
 * folder on first use, so the first of them to run pays for the reading and may throw. Pointers
 * and references handed out stay valid until the program's static objects are destroyed. utc()
 * does not touch the folder.
 */
#include "core/time/time_zones.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/time/time_zone.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace orvanta {

namespace {

namespace fs = std::filesystem;

using ZoneMap = std::map<std::string, std::unique_ptr<TimeZone>, std::less<>>;

fs::path programDirectory() {
#ifdef _WIN32
  std::wstring buffer(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A result equal to the buffer size means the path was cut off; that case and a failed call fall
  // through to the current directory.
  if (n > 0 && n < buffer.size()) return fs::path(buffer.substr(0, n)).parent_path();
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
#endif
  return fs::current_path();
}

std::vector<unsigned char> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool startsWithTzifMark(const std::vector<unsigned char>& bytes) {
  return bytes.size() >= 4 && bytes[0] == 'T' && bytes[1] == 'Z' && bytes[2] == 'i' && bytes[3] == 'f';
}

// Every file under the folder that carries the TZif mark, by its path
// relative to the folder ("America/New_York"); other files are skipped.
ZoneMap readAll() {
  const fs::path root = TimeZones::directory();
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    throw std::runtime_error("time-zone folder " + root.string() + " is missing; it ships next to the program");
  }
  ZoneMap zones;
  // A failed step ends the loop with error set, and the check after the loop turns that into an
  // exception rather than returning a partial map.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    // The generic form uses forward slashes, so ids have the same spelling on Windows as
    // elsewhere.
    const std::string id = it->path().lexically_relative(root).generic_string();
    const std::vector<unsigned char> bytes = readFile(it->path());
    if (!startsWithTzifMark(bytes)) continue;
    try {
      zones.emplace(id, std::make_unique<TimeZone>(TimeZone::fromTzif(id, bytes)));
    } catch (const ZoneFileError& e) {
      throw std::runtime_error("time zone " + id + " could not be read: " + e.what());
    }
  }
  if (error) throw std::runtime_error("time-zone folder " + root.string() + " could not be read: " + error.message());
  if (zones.empty()) throw std::runtime_error("time-zone folder " + root.string() + " holds no zones");
  return zones;
}

const ZoneMap& zones() {
  // Initialised once, even with several threads calling; if readAll() throws, the next call tries
  // again.
  static const ZoneMap all = readAll();
  return all;
}

}  // namespace

std::string TimeZones::directory() { return (programDirectory() / kFolderName).string(); }

std::size_t TimeZones::load() { return zones().size(); }

const TimeZone* TimeZones::find(std::string_view id) {
  const ZoneMap& all = zones();
  // The map's std::less<> compares a string_view with the keys directly, without building a
  // string.
  const auto it = all.find(id);
  return it == all.end() ? nullptr : it->second.get();
}

const TimeZone& TimeZones::defaultZone() {
  const TimeZone* zone = find(kDefaultZoneId);
  if (!zone) throw std::runtime_error("time zone " + std::string(kDefaultZoneId) + " is missing from the database");
  return *zone;
}

const TimeZone& TimeZones::utc() {
  static const TimeZone zone = TimeZone::utc();
  return zone;
}

std::vector<std::string> TimeZones::ids() {
  std::vector<std::string> out;
  for (const auto& [id, zone] : zones()) out.push_back(id);
  return out;
}

}  // namespace orvanta
