#include "core/time/time_zones.h"

#include <stdexcept>
#include <string>

#include <date/tz.h>

// The zones come from the system's tzdata, never from a download.
#if !defined(USE_OS_TZDB) || !USE_OS_TZDB
#error "date-tz must be built over the system time-zone database (USE_OS_TZDB)"
#endif

namespace orvanta {

namespace {

std::size_t loadAll() {
  const date::tzdb* db = nullptr;
  try {
    db = &date::get_tzdb();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("time-zone database could not be loaded: ") + e.what());
  }
  if (db->zones.empty()) throw std::runtime_error("time-zone database is empty");
  // Zones read their transitions lazily; touch each one now so that no
  // later lookup pays for it (or fails) in the middle of a computation.
  const date::sys_seconds probe{std::chrono::seconds{0}};
  for (const auto& zone : db->zones) {
    try {
      (void)zone.get_info(probe);
    } catch (const std::exception& e) {
      throw std::runtime_error("time zone " + std::string(zone.name()) + " could not be read: " + e.what());
    }
  }
  return db->zones.size();
}

}  // namespace

std::size_t TimeZones::load() {
  static const std::size_t count = loadAll();
  return count;
}

const date::time_zone* TimeZones::find(std::string_view id) {
  if (id.empty()) return nullptr;
  try {
    return date::locate_zone(id);
  } catch (const std::runtime_error&) {
    return nullptr;  // unknown id
  }
}

const date::time_zone& TimeZones::defaultZone() {
  const date::time_zone* zone = find(kDefaultZoneId);
  if (!zone) throw std::runtime_error("time zone " + std::string(kDefaultZoneId) + " is missing from the database");
  return *zone;
}

}  // namespace orvanta
