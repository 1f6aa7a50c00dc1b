#pragma once
// The Moon's passages through Scorpio as occasions of the solar hijri years
// 1380..1450: one occasion per boundary, on its Tehran-time day, with the
// clock time in the title. Ids are year × 64 + 911680 onwards (1000000 for
// 1380), so a year's ids never reach the next year's. Each year is computed
// once per process and shared.
#include <functional>
#include <optional>

#include "core/calendar/iso_dates.h"
#include "features/occasions/domain/occasion.h"

namespace orvanta {

class MoonInScorpioOccasions {
 public:
  static constexpr int kFirstYear = 1380;
  static constexpr int kLastYear = 1450;
  static constexpr long long kFirstId = 1000000;
  static constexpr long long kIdsPerYear = 64;

  // Empty outside kFirstYear..kLastYear.
  static const OccasionList& forYear(int solarYear);
  static OccasionRef byId(long long id);
  // Calls `visit` for every occasion of the solar years that the days
  // from..to touch, in order; the caller matches days itself.
  static void inVisibleYears(IsoDay from, IsoDay to, const std::function<void(const OccasionRef&)>& visit);
  // The solar years visited by inVisibleYears (first, last), or nothing.
  static std::optional<std::pair<int, int>> visibleYears(IsoDay from, IsoDay to);

  // The feed's own copies, which the computed ones replace: the English title
  // starts like a computed one.
  static bool isServerCopy(const Occasion& occasion);
  // Either title starts like a computed one.
  static bool isScorpioOccasion(const Occasion& occasion);
  // The description to show: none for Scorpio occasions.
  static std::optional<std::string> visibleDescription(const Occasion& occasion);
};

}  // namespace orvanta
