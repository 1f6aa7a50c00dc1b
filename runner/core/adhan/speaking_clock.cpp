/*
 * Decides which local quarter hours are announced and builds the event for one. Both slotAt and
 * nextChime work out a quarter-hour start from local time and leave the decision to slotChimes, so
 * they agree on a slot. Instants are UTC milliseconds, and local fields are read afresh for each
 * instant tested.
 */
#include "runner/core/adhan/speaking_clock.h"

#include <cstdio>

namespace orvanta::runner {

namespace {

// Whole seconds, rounding toward minus infinity so instants before 1970 keep
// their local minute.
std::int64_t floorSeconds(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

}  // namespace

bool slotChimes(const ClockSettings& settings, const LocalTime& local, std::int64_t slotStart) {
  const LocalFields f = local.at(floorSeconds(slotStart));
  if (!settings.minutes.count(f.minute)) return false;
  // Seven selected days cover the week, so the lookup is skipped.
  if (settings.days.size() < 7 && !settings.days.count(f.weekday)) return false;
  const int m = f.hour * 60 + f.minute;
  const int from = settings.from * 60;
  const int to = settings.to * 60;
  // Both ends are included. From 22 to 6 wraps past midnight: 23:00 (1380 >= 1320) and 6:00 (360
  // <= 360) chime, 6:15 (375) does not.
  return from <= to ? (from <= m && m <= to) : (m >= from || m <= to);
}

ChimeSlot slotAt(const ClockSettings& settings, const LocalTime& local, std::int64_t t) {
  const std::int64_t seconds = floorSeconds(t);
  const LocalFields f = local.at(seconds);
  const std::int64_t start = (seconds - (f.minute % 15) * 60 - f.second) * 1000;
  return ChimeSlot{start, slotChimes(settings, local, start)};
}

std::optional<std::int64_t> nextChime(const ClockSettings& settings, const LocalTime& local, std::int64_t from) {
  if (settings.days.empty() || settings.minutes.empty()) return std::nullopt;
  const std::int64_t seconds = floorSeconds(from);
  const LocalFields f = local.at(seconds);
  const std::int64_t b = f.minute * 60 + f.second;
  // Rounds up to a quarter: at 10:07:30 b is 450, (450 + 899) / 900 * 900 is 900, so 450 s are
  // added and c is 10:15:00. Exactly on a quarter nothing is added.
  std::int64_t c = (seconds + (b + 899) / 900 * 900 - b) * 1000;
  if (c < seconds * 1000) c += kChimeSlotMs;
  for (int i = 0; i < kChimeLookAheadSlots; ++i, c += kChimeSlotMs) {
    if (slotChimes(settings, local, c)) return c;
  }
  return std::nullopt;
}

AdhanEvent chimeEvent(const ClockSettings& settings, const LocalTime& local, std::int64_t slotStart) {
  const LocalFields f = local.at(floorSeconds(slotStart));
  const int slotMinute = f.minute - f.minute % 15;
  char buf[64];
  AdhanEvent e;
  e.id = kChimeEventId;
  e.at = slotStart;
  e.kind = adhan_kind::kClock;
  // 10:45 gives the clip ending in 1000 and then the minute clip 45; 10:30 gives the single clip
  // ending in 1030.
  std::snprintf(buf, sizeof buf, "raw:voice_middle_clock_%02d%02d", f.hour, slotMinute == 30 ? 30 : 0);
  e.sounds.emplace_back(buf);
  if (slotMinute == 15 || slotMinute == 45) {
    std::snprintf(buf, sizeof buf, "raw:voice_middle_minute_%02d", slotMinute);
    e.sounds.emplace_back(buf);
  }
  std::snprintf(buf, sizeof buf, "%d:%02d", f.hour, slotMinute);
  e.title = settings.title;
  e.body = buf;
  e.volume = settings.volume;
  e.showNotification = false;
  return e;
}

}  // namespace orvanta::runner
