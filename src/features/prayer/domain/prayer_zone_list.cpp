/*
 * Builds the rows of a time zone picker and the texts that show one zone. The build sorts the
 * database's ids, puts one fixed zone ahead of them, and stores for each zone a row and a
 * lower-case search string at the same index of two parallel vectors. Filtering scans the search
 * strings and returns indexes into the rows of that same list. A query has to be normalised first,
 * because the filter compares bytes as they are. Names and offsets are worked out during the
 * build, so another instant or language needs a new list.
 */
#include "features/prayer/domain/prayer_zone_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/l10n/app_localizations.h"
#include "core/prayer/zoned_times.h"
#include "core/time/time_zone.h"
#include "core/time/time_zones.h"

namespace orvanta {
namespace {

// Changes A to Z only, so the bytes of Persian and Arabic names in UTF-8 pass through untouched
// whatever the locale.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), asciiLower);
  return text;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string prayerZoneName(std::string_view id, AppLanguage language) {
  if (id == PrayerZoneList::kFirstZoneId) return std::string(AppLocalizations(language).text("prayerZoneTehran"));
  std::string name(id);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

std::string utcOffsetText(std::chrono::microseconds offset) {
  // The sign is lost here and taken again from the offset below: -12,600,000,000 µs is -210
  // minutes, then 210, which prints as "UTC-03:30".
  const long long minutes = std::llabs(static_cast<long long>(offset.count() / 60'000'000));
  char text[32];
  std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld", offset.count() < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

std::string prayerZoneOffsetText(std::string_view id, Instant at) {
  const TimeZone* zone = ZonedTimes::location(id);
  // floor goes to the earlier second even before the epoch, where a plain cast would round toward
  // zero.
  const ZoneInfo info = (zone ? *zone : TimeZones::utc()).infoAt(std::chrono::floor<std::chrono::seconds>(at));
  return utcOffsetText(info.offset);
}

std::string prayerZoneSummary(std::string_view id, Instant at, AppLanguage language) {
  return prayerZoneName(id, language) + " · \u2066" + prayerZoneOffsetText(id, at) + "\u2069";
}

PrayerZoneList PrayerZoneList::build(Instant at, AppLanguage language) {
  std::vector<std::string> ids = TimeZones::ids();
  // Plain code-unit order, whatever order the database keeps.
  std::sort(ids.begin(), ids.end());
  PrayerZoneList list;
  list.zones_.reserve(ids.size() + 1);
  list.haystacks_.reserve(ids.size() + 1);
  const auto add = [&](std::string id) {
    std::string offset = prayerZoneOffsetText(id, at);
    list.haystacks_.push_back(lowered(id + ' ' + prayerZoneName(id, language) + ' ' + offset));
    // Has to stay last in the lambda: it moves from id and offset, which the search string above
    // still reads.
    list.zones_.push_back({std::move(id), std::move(offset)});
  };
  add(std::string(kFirstZoneId));
  for (std::string& id : ids) {
    // The first zone was added above; without this test it would be listed twice.
    if (id != kFirstZoneId) add(std::move(id));
  }
  return list;
}

std::string PrayerZoneList::normalizeQuery(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return lowered(std::string(text));
}

std::vector<std::size_t> PrayerZoneList::filter(std::string_view normalizedQuery) const {
  std::vector<std::size_t> out;
  out.reserve(zones_.size());
  for (std::size_t i = 0; i < haystacks_.size(); ++i) {
    if (normalizedQuery.empty() || haystacks_[i].find(normalizedQuery) != std::string::npos) out.push_back(i);
  }
  return out;
}

}  // namespace orvanta
