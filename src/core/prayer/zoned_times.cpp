#include "core/prayer/zoned_times.h"

#include <stdexcept>

#include <date/tz.h>

#include "core/time/time_zones.h"

namespace orvanta {

namespace {

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

const date::time_zone* findZone(std::string_view id) { return TimeZones::find(id); }

const date::time_zone* utcZone() {
  static const date::time_zone* zone = date::locate_zone("UTC");
  return zone;
}

}  // namespace

std::optional<std::string> ZonedTimes::knownId(std::optional<std::string_view> id) {
  if (!id) return std::nullopt;
  const std::string_view trimmed = trim(*id);
  if (!findZone(trimmed)) return std::nullopt;
  return std::string(trimmed);
}

const date::time_zone* ZonedTimes::location(std::string_view id) {
  const date::time_zone* zone = findZone(id);
  return zone ? zone : utcZone();
}

std::chrono::sys_days ZonedTimes::localDate(Instant instant, std::string_view zoneId) {
  const auto local = location(zoneId)->to_local(instant);
  return std::chrono::sys_days{date::floor<date::days>(local).time_since_epoch()};
}

ZonedDateTime ZonedTimes::localDateTime(Instant instant, std::string_view zoneId) {
  using namespace std::chrono;
  const date::time_zone* zone = location(zoneId);
  const date::sys_info info = zone->get_info(instant);
  const auto local = instant.time_since_epoch() + info.offset;
  const sys_days day{date::floor<days>(local)};
  const year_month_day ymd{day};
  const hh_mm_ss clock{local - day.time_since_epoch()};
  ZonedDateTime out;
  out.year = int(ymd.year());
  out.month = int(unsigned(ymd.month()));
  out.day = int(unsigned(ymd.day()));
  out.hour = int(clock.hours().count());
  out.minute = int(clock.minutes().count());
  out.second = int(clock.seconds().count());
  out.microsecond = int(clock.subseconds().count());
  out.weekday = int(weekday{day}.iso_encoding());
  out.offset = info.offset;
  out.instant = instant;
  return out;
}

Instant ZonedTimes::toUtc(std::chrono::sys_days day, int hour, int minute, std::string_view zoneId) {
  using namespace std::chrono;
  const date::local_seconds wall{day.time_since_epoch() + hours{hour} + minutes{minute}};
  const date::local_info info = location(zoneId)->get_info(wall);
  // `first` is the offset before a gap and the earlier reading in an overlap.
  return Instant{wall.time_since_epoch() - info.first.offset};
}

}  // namespace orvanta
