#pragma once
// The occasions feed as the application reads it: the official lunar hijri
// corrections, the clock shift and the occasions, with the instant at which
// the backend last gave or confirmed this content. Shared as
// std::shared_ptr<const OccasionFeed>: a feed never changes once built.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "core/calendar/hijri_month_offsets.h"
#include "core/time/clock.h"
#include "features/occasions/domain/occasion.h"

namespace orvanta {

struct OccasionFeed {
  static constexpr int kMaxHijriDayOffset = 3;
  static constexpr int kMaxClockShiftHours = 1;

  int hijriDayOffset = 0;   // -3..3
  int clockShiftHours = 0;  // -1..1
  HijriMonthOffsets hijriMonthOffsets;
  OccasionList occasions;
  Instant fetchedAt{};

  // Lenient about the corrections (a wrong type reads as none) and skips
  // items that fail the required checks; throws OccasionTypeError for a
  // "revision" that is not an integer and for wrongly typed optional fields
  // of an item.
  static OccasionFeed fromJson(const nlohmann::ordered_json& document, Instant fetchedAt);
};

using OccasionFeedRef = std::shared_ptr<const OccasionFeed>;

}  // namespace orvanta
