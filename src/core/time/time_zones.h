#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class TimeZone;

// The IANA time zones, read from the compiled zone files shipped in the
// folder "zoneinfo" next to the program (copied from Debian's tzdata at build
// time), so every platform reads the same data.
class TimeZones {
 public:
  static constexpr std::string_view kDefaultZoneId = "Asia/Tehran";
  static constexpr std::string_view kFolderName = "zoneinfo";

  // The folder the zones are read from.
  static std::string directory();

  // Reads every zone file of the folder into memory; returns how many zones
  // there are. Throws std::runtime_error with a clear message when the
  // folder is missing, empty or holds a broken file. Cheap after the first
  // call.
  static std::size_t load();

  // The zone of an IANA id or link name (exact spelling); null when unknown.
  // Loads the zones first when that has not happened yet.
  static const TimeZone* find(std::string_view id);

  // The zone of kDefaultZoneId.
  static const TimeZone& defaultZone();

  // Coordinated Universal Time; built in, so always there.
  static const TimeZone& utc();

  // Every id, sorted.
  static std::vector<std::string> ids();
};

}  // namespace orvanta
