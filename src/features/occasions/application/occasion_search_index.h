#pragma once
// What the occasion search looks through: every (day, occasion) pair of the
// current year in one calendar, and the personal events of that year, each
// with its title already normalised for matching. Built once per calendar,
// day, converter, feed and language and then filtered on every keystroke,
// which only compares texts.
//
//   const auto range = OccasionYearRange::of(converter, CalendarSystem::hijri, today);
//   const auto index = OccasionSearchIndex::build(converter, range, occasions, AppLanguage::persian);
//   for (const OccasionSearchResult& r : index.search(normalizeSearch(query), filter, followed)) …
//
// Pure; raises the converter's range error for a year the calendar lacks.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/l10n/app_language.h"
#include "features/occasions/domain/occasion.h"
#include "features/occasions/domain/occasion_filter.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

// The year of `today` in one calendar, from its first to its last day. It
// follows today, not the month a screen shows.
struct OccasionYearRange {
  IsoDay first{};
  IsoDay last{};

  static OccasionYearRange of(const CalendarConverter& converter, CalendarSystem system, IsoDay today);
  friend bool operator==(const OccasionYearRange&, const OccasionYearRange&) = default;
};

struct OccasionSearchResult {
  enum class Kind { occasion, personalEvent };
  Kind kind = Kind::occasion;
  IsoDay day{};
  // Set for an occasion.
  OccasionRef occasion;
  // Set for a personal event; points into the index, which must outlive it.
  const Reminder* event = nullptr;
};

class OccasionSearchIndex {
 public:
  struct OccasionPair {
    IsoDay day{};
    OccasionRef occasion;
    std::string normalizedTitle;
  };
  struct EventEntry {
    IsoDay day{};
    Reminder event;
    std::string normalizedTitle;
  };

  // Pairs in day order and, within a day, in the matcher's order; holidays
  // that continue from earlier days are not pairs of their later days.
  static OccasionSearchIndex build(const CalendarConverter& converter, OccasionYearRange range,
                                   const OccasionList& occasions, AppLanguage language);
  // The personal events of the year (enabled ones are the caller's choice),
  // replacing any set before.
  void setPersonalEvents(const std::map<IsoDay, std::vector<Reminder>>& byDay);

  // Results by day; on one day occasions come before personal events. An
  // empty query matches everything; the filter applies to occasions only.
  // Personal events are listed only with `withEvents`.
  std::vector<OccasionSearchResult> search(std::string_view normalizedQuery, OccasionFilter filter,
                                           const OccasionPreferenceMap& preferences, bool withEvents) const;

  const OccasionYearRange& range() const { return range_; }
  const std::vector<OccasionPair>& pairs() const { return pairs_; }
  const std::vector<EventEntry>& events() const { return events_; }

 private:
  OccasionYearRange range_;
  std::vector<OccasionPair> pairs_;
  std::vector<EventEntry> events_;
};

}  // namespace orvanta
