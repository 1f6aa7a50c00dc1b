#pragma once
// What the prayer times card shows at one moment: the time left until the
// next prayer time and since the previous one with the fraction of the
// interval gone, the eight tiles with today's times, which tile is next, and
// the footer naming the method.
//
//   const PrayerCard card = PrayerCard::build(inputs);   // again every 30 s
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/l10n/app_language.h"
#include "core/prayer/prayer_times_day.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

struct PrayerTile {
  PrayerTime prayer = PrayerTime::fajr;
  std::string name;
  // "hh:mm" in the language's digits, or "Undefined".
  std::string time;
  bool next = false;
  bool adjusted = false;
  bool adhanOn = false;
  // The name, "، " and the time (without the adjustment mark).
  std::string accessibleLabel;
};

struct PrayerCardInputs {
  AppLanguage language = AppLanguage::persian;
  std::string placeName;
  std::string placeZone;
  PrayerSettings settings;
  PrayerTimesDay today;
  std::vector<PrayerTimelineEntry> timeline;
  Instant now{};
};

struct PrayerCard {
  std::string title;
  // Empty when no time comes after now (no interval row).
  std::string untilText;
  // Empty when no time came before now.
  std::string sinceText;
  // The elapsed part of the interval, when both ends exist.
  std::optional<double> fraction;
  // The highlighted time: the next time when it belongs to today.
  std::optional<PrayerTime> highlighted;
  std::array<PrayerTile, kPrayerTimeCount> tiles;
  std::string footer;

  static PrayerCard build(const PrayerCardInputs& inputs);
  // Above 59 minutes "h:mm", else "n min" (in the language and its digits).
  static std::string durationLabel(std::int64_t minutes, AppLanguage language);
};

// The algorithm version the footer names.
inline constexpr int kPrayerAlgorithmVersion = 3;

}  // namespace orvanta
