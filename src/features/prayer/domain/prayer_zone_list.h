#pragma once
// The time zones of the prayer zone picker: "Asia/Tehran" first, then every
// id of the shipped database in code-unit order, each with its UTC offset
// at one instant; and the texts that name a zone on screen. Offsets are
// written in ASCII digits in every language ("UTC+03:30", "UTC-04:00").
//
//   const PrayerZoneList zones = PrayerZoneList::build(now, AppLanguage::en);
//   for (std::size_t i : zones.filter(PrayerZoneList::normalizeQuery("  new york"))) zones.at(i).id;
//
// An id the database does not hold reads as UTC, as everywhere else.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/l10n/app_language.h"
#include "core/prayer/instant.h"

namespace orvanta {

struct PrayerZone {
  std::string id;
  std::string offset;  // "UTC+03:30"
  friend bool operator==(const PrayerZone&, const PrayerZone&) = default;
};

// "Asia/Tehran" by its name in the language; any other id with each "_" as a
// space ("America/New York").
std::string prayerZoneName(std::string_view id, AppLanguage language);
// "UTC", the sign ("-" only below zero), hours and minutes on two digits; the
// minutes are whole minutes cut toward zero.
std::string utcOffsetText(std::chrono::microseconds offset);
std::string prayerZoneOffsetText(std::string_view id, Instant at);
// The name, " · " and the offset isolated left to right (U+2066 … U+2069), so
// that it keeps its order inside Persian and Arabic text.
std::string prayerZoneSummary(std::string_view id, Instant at, AppLanguage language);

class PrayerZoneList {
 public:
  static constexpr std::string_view kFirstZoneId = "Asia/Tehran";

  static PrayerZoneList build(Instant at, AppLanguage language);

  // The query as the list compares it: trimmed and lower-cased.
  static std::string normalizeQuery(std::string_view text);

  std::size_t size() const { return zones_.size(); }
  const PrayerZone& at(std::size_t index) const { return zones_[index]; }
  const std::vector<PrayerZone>& zones() const { return zones_; }
  // The positions of the zones whose id, name and offset (lower-cased,
  // joined by spaces) contain the normalised query; all of them for an empty
  // one.
  std::vector<std::size_t> filter(std::string_view normalizedQuery) const;

 private:
  std::vector<PrayerZone> zones_;
  std::vector<std::string> haystacks_;
};

}  // namespace orvanta
