/*
 * Converts between UTC instants and wall-clock readings by looking up a zone's offset and adding
 * or subtracting it. The conversions all get their zone from location(), which answers with UTC
 * for an id it can't find, so none of them handles a missing zone. knownId() is the call that
 * reports an unknown id instead of replacing it.
 */
#include "core/prayer/zoned_times.h"

#include <stdexcept>

#include "core/time/time_zone.h"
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

// The id goes on as given; only knownId() trims it first.
const TimeZone* findZone(std::string_view id) { return TimeZones::find(id); }

// The shipped "UTC" zone, or the built-in one should it be missing.
const TimeZone* utcZone() {
  // Looked up on the first call and kept for the rest of the run.
  static const TimeZone* zone = findZone("UTC") ? findZone("UTC") : &TimeZones::utc();
  return zone;
}

}  // namespace

std::optional<std::string> ZonedTimes::knownId(std::optional<std::string_view> id) {
  if (!id) return std::nullopt;
  const std::string_view trimmed = trim(*id);
  if (!findZone(trimmed)) return std::nullopt;
  return std::string(trimmed);
}

const TimeZone* ZonedTimes::location(std::string_view id) {
  const TimeZone* zone = findZone(id);
  return zone ? zone : utcZone();
}

std::chrono::sys_days ZonedTimes::localDate(Instant instant, std::string_view zoneId) {
  const auto local = location(zoneId)->toLocal(instant);
  // floor rounds towards the past, so times before 1970 also land on the right day: one hour
  // before the epoch is day -1, not day 0. The local day is then relabelled as a sys_days without
  // shifting it.
  return std::chrono::sys_days{std::chrono::floor<std::chrono::days>(local).time_since_epoch()};
}

ZonedDateTime ZonedTimes::localDateTime(Instant instant, std::string_view zoneId) {
  using namespace std::chrono;
  // The offset is looked up by whole second, while the reading below is built from the full
  // instant and so keeps its microseconds.
  const ZoneInfo info = location(zoneId)->infoAt(floor<seconds>(instant));
  const auto local = instant.time_since_epoch() + info.offset;
  const sys_days day{floor<days>(local)};
  const year_month_day ymd{day};
  // Never negative, because `day` is the floor of `local`.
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
  const local_seconds wall{day.time_since_epoch() + hours{hour} + minutes{minute}};
  // With a change from +1 to +2 that skips 02:00 to 03:00, 02:30 is read at +1 and gives 01:30
  // UTC, which the zone shows as 03:30.
  const LocalZoneInfo info = location(zoneId)->infoAt(wall);
  // `first` is the offset before a gap and the earlier reading in an overlap.
  return Instant{wall.time_since_epoch() - info.first.offset};
}

}  // namespace orvanta
