#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

// How one prayer time is announced: its adhan, reciter, volumes, spoken
// pre-alerts and the weekdays on which it plays.
struct PrayerAlert {
  static constexpr const char* kDefaultMuezzinId = "falnor-miras";

  bool adhan = true;
  std::string muezzinId = kDefaultMuezzinId;
  double adhanVolume = 1.0;
  int preStartMinutes = 0;   // 0 or one of 5, 10, 15, 20, 30, 45, 60
  int preRepeatMinutes = 0;  // one of 0, 5, 10, 15
  double preVolume = 0.8;
  std::set<int> weekdays = {1, 2, 3, 4, 5, 6, 7};  // ISO weekdays; may be empty

  static const PrayerAlert& defaults();

  static bool isAllowedPreStart(int minutes);
  static bool isAllowedPreRepeat(int minutes);

  // Lead times of the spoken pre-alerts, largest first (30 with a repeat of
  // 10 gives 30, 20, 10).
  std::vector<int> preAlertMinutes() const;

  PrayerAlert withAdhan(bool value) const;
  PrayerAlert withMuezzinId(std::string value) const;
  PrayerAlert withAdhanVolume(double value) const;
  PrayerAlert withPreStartMinutes(int value) const;
  PrayerAlert withPreRepeatMinutes(int value) const;
  PrayerAlert withPreVolume(double value) const;
  PrayerAlert withWeekdays(std::set<int> value) const;

  // {"adhan", "muezzin", "adhanVolume", "preStart", "preRepeat", "preVolume", "days"}
  nlohmann::ordered_json toJson() const;
  // Keeps what is valid and takes the default for the rest; throws
  // std::invalid_argument when "adhan" is not a bool or "muezzin" not a text
  // (or the value is not an object).
  static PrayerAlert fromJson(const nlohmann::ordered_json& json);
  static std::optional<PrayerAlert> tryFromJson(const nlohmann::ordered_json& json);

  std::size_t hash() const;

  friend bool operator==(const PrayerAlert&, const PrayerAlert&) = default;
};

}  // namespace orvanta
