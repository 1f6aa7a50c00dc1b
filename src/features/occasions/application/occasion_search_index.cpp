/*
 * Searches the occasions of a year together with personal events by title. build() pairs every day
 * of the range with its occasions and their normalised titles, and setPersonalEvents() replaces
 * the event list separately. search() then walks both lists once, which works because both are
 * stored in day order.
 */
#include "features/occasions/application/occasion_search_index.h"

#include "features/calendar/application/month_page_facts.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/occasions/domain/search_normalization.h"

namespace orvanta {
namespace {

// An empty query matches every title. The query is compared as given, so it has to be normalised
// like the titles.
bool contains(const std::string& text, std::string_view query) {
  return query.empty() || text.find(query) != std::string::npos;
}

}  // namespace

OccasionYearRange OccasionYearRange::of(const CalendarConverter& converter, CalendarSystem system, IsoDay today) {
  const int year = converter.fromIsoDate(today, system).date.year();
  const IsoDay first = converter.toIsoDate(CalendarDate(system, year, 1, 1)).date;
  // The last day is the one before the next new year, so leap years need no special case:
  // Gregorian 2025 runs from 1 January to 31 December 2025. The following year must be convertible
  // too.
  const IsoDay next = converter.toIsoDate(CalendarDate(system, year + 1, 1, 1)).date;
  return {first, IsoDates::addDays(next, -1)};
}

OccasionSearchIndex OccasionSearchIndex::build(const CalendarConverter& converter, OccasionYearRange range,
                                               const OccasionList& occasions, AppLanguage language) {
  OccasionSearchIndex index;
  index.range_ = range;
  // A title is normalised once even when its occasion falls on several days.
  std::map<const Occasion*, std::string> titles;
  for (IsoDay day = range.first; day <= range.last; day = IsoDates::addDays(day, 1)) {
    for (OccasionRef& occasion : OccasionMatcher::on(day, converter, occasions)) {
      auto [it, added] = titles.try_emplace(occasion.get());
      if (added) it->second = normalizeSearch(occasionTitleIn(*occasion, language));
      // The pointer used as the key was read before the occasion is moved away here.
      index.pairs_.push_back({day, std::move(occasion), it->second});
    }
  }
  return index;
}

void OccasionSearchIndex::setPersonalEvents(const std::map<IsoDay, std::vector<Reminder>>& byDay) {
  events_.clear();
  // The map iterates by ascending day, which gives events_ the order search() relies on.
  for (const auto& [day, events] : byDay) {
    for (const Reminder& event : events) events_.push_back({day, event, normalizeSearch(event.title)});
  }
}

// The filter applies to occasions only. Event results point into events_, so they are valid only
// until setPersonalEvents() runs again or the index goes away.
std::vector<OccasionSearchResult> OccasionSearchIndex::search(std::string_view query, OccasionFilter filter,
                                                              const OccasionPreferenceMap& preferences,
                                                              bool withEvents) const {
  std::vector<OccasionSearchResult> out;
  auto event = events_.begin();
  // The cursor only moves forward, so no event is looked at twice, and events that do not match
  // are passed over for good.
  const auto addEventsUpTo = [&](IsoDay day, bool inclusive) {
    if (!withEvents) return;
    for (; event != events_.end() && (event->day < day || (inclusive && event->day == day)); ++event) {
      if (contains(event->normalizedTitle, query)) {
        out.push_back({OccasionSearchResult::Kind::personalEvent, event->day, nullptr, &event->event});
      }
    }
  };
  // Both lists are in day order: merging keeps occasions of a day before its
  // events without a sort.
  for (const OccasionPair& pair : pairs_) {
    // Comes before the filter tests, so an occasion that is dropped still lets earlier events
    // through. With occasions on days 3 and 5 and an event on day 3, the event is added when day 5
    // is reached.
    addEventsUpTo(pair.day, false);
    if (!occasionFilterMatches(filter, *pair.occasion, preferences)) continue;
    if (!contains(pair.normalizedTitle, query)) continue;
    out.push_back({OccasionSearchResult::Kind::occasion, pair.day, pair.occasion, nullptr});
  }
  // Adds the events that follow the last occasion, which the loop never reaches.
  addEventsUpTo(IsoDates::addDays(range_.last, 1), true);
  return out;
}

}  // namespace orvanta
