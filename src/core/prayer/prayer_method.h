#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/prayer/prayer_time.h"

namespace orvanta {

// One calculation method. Only the constant rows of `all()` exist.
struct PrayerMethod {
  std::string_view id;
  double fajrAngle = 0;
  std::optional<double> maghribAngle;
  std::optional<double> ishaAngle;
  std::optional<int> ishaMinutes;
  MidnightDefinition midnightDefinition = MidnightDefinition::sunsetToFajr;
  // Shadow factor the method is known for; the engine always uses two sevenths.
  double asrFactor = 2.0 / 7.0;
  std::string_view note;

  // The seven rows in display order.
  static std::span<const PrayerMethod> all();
  // The row whose id equals `id` exactly; "tehran" for anything else.
  static const PrayerMethod& byId(std::optional<std::string_view> id);
  static const PrayerMethod& tehran();

  friend bool operator==(const PrayerMethod& a, const PrayerMethod& b) { return a.id == b.id; }
};

}  // namespace orvanta
