#pragma once
// An occasion: a religious or national day, a public holiday or a computed
// astronomical moment, fixed in one calendar by month and day (optionally by
// year). Occasions are shared immutable objects (OccasionRef); lists of the
// same feed hand out the same objects, so a screen can tell two occasions
// apart by identity even when their fields agree.
//
// tryFromJson reads one feed item: nothing when a required field is missing
// or out of range, OccasionTypeError when an optional field has the wrong
// JSON type (the caller rejects the whole document that held it).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/calendar_system.h"

namespace orvanta {

// The solar hijri year begins 621 years after the Gregorian year's start.
inline constexpr int kSolarYearOffset = 621;

enum class OccasionMood { none, joy, mourning };

std::string_view occasionMoodName(OccasionMood mood);

class OccasionTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Occasion {
  static constexpr int kMaxHolidayDays = 15;

  long long id = 0;
  CalendarSystem calendar = CalendarSystem::persian;
  int month = 1;
  int day = 1;
  // Nothing when the occasion recurs every year.
  std::optional<int> year;
  // In a month shorter than `day` the occasion falls on its last day.
  bool useLastDayIfMissing = false;
  // Consecutive holiday days starting on the occasion's day; 0 = no holiday.
  int holidayDays = 0;
  long long sortOrder = 0;
  std::optional<std::string> backgroundColor;
  bool isBold = false;
  OccasionMood mood = OccasionMood::none;
  std::string titleFa;
  std::optional<std::string> titleAr;
  std::optional<std::string> titleEn;
  std::optional<std::string> description;
  std::optional<std::string> source;

  bool isHoliday() const { return holidayDays > 0; }

  static std::optional<Occasion> tryFromJson(const nlohmann::ordered_json& item);
  // The feed form of the fields read by tryFromJson.
  nlohmann::ordered_json toJson() const;

  friend bool operator==(const Occasion&, const Occasion&) = default;
};

using OccasionRef = std::shared_ptr<const Occasion>;
using OccasionList = std::vector<OccasionRef>;

inline OccasionRef makeOccasion(Occasion occasion) { return std::make_shared<const Occasion>(std::move(occasion)); }

}  // namespace orvanta
