#include "features/reminders/domain/reminder_planner.h"

#include <algorithm>
#include <stdexcept>

#include "core/prayer/zoned_times.h"
#include "core/recurrence/recurrence_engine.h"

namespace orvanta {

namespace {

// One alert found while planning, pointing into the caller's events so that
// only the alerts kept in the end are copied.
struct Candidate {
  const Reminder* event;
  Occurrence occurrence;
  Instant at;
  std::string_view zone;
};

std::string_view zoneOf(const Reminder& event, std::string_view deviceZoneId) {
  return event.timeZoneId ? std::string_view(*event.timeZoneId) : deviceZoneId;
}

class ExcludedDays {
 public:
  explicit ExcludedDays(const std::vector<IsoDay>& days) : days_(days) { std::sort(days_.begin(), days_.end()); }
  bool contains(IsoDay day) const { return std::binary_search(days_.begin(), days_.end(), day); }

 private:
  std::vector<IsoDay> days_;
};

// A rule the engine or the converter refuses: an invalid rule, or a day in a
// year outside its calendar.
bool isRejectedRule(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::invalid_argument&) {
    return true;
  } catch (const std::out_of_range&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Occurrences fall on distinct days in date order, so of those on or after
// `from` only the first horizon + 1 can have an alert day within the horizon;
// asking for more would only produce occurrences that are never looked at.
constexpr int kOccurrencesWorthExamining = std::min(ReminderPlanner::kOccurrencesPerAlert,
                                                    ReminderPlanner::kHorizonDays + 1);

void collectUpcoming(const Reminder& event, const CalendarConverter& converter, std::string_view deviceZoneId,
                     Instant now, std::vector<Candidate>& out) {
  const std::string_view zone = zoneOf(event, deviceZoneId);
  const IsoDay today = ZonedTimes::localDate(now, zone);
  const IsoDay last = IsoDates::addDays(today, ReminderPlanner::kHorizonDays);
  const auto first = out.size();
  try {
    const RecurrenceRule rule = ReminderPlanner::effectiveRule(event.rule, converter);
    const ExcludedDays excluded(event.excludedDates);
    std::vector<EventAlert> seen;
    for (const EventAlert& alert : event.alerts()) {
      if (std::find(seen.begin(), seen.end(), alert) != seen.end()) continue;
      seen.push_back(alert);
      const IsoDay from = IsoDates::addDays(today, alert.daysBefore);
      for (const Occurrence& occurrence :
           RecurrenceEngine::occurrences(rule, converter, from, kOccurrencesWorthExamining)) {
        const IsoDay alertDay = IsoDates::addDays(occurrence.isoDay, -alert.daysBefore);
        if (alertDay > last) break;
        if (excluded.contains(occurrence.isoDay)) continue;
        const Instant at = ZonedTimes::toUtc(alertDay, alert.time.hour(), alert.time.minute(), zone);
        if (at > now) out.push_back({&event, occurrence, at, zone});
      }
    }
  } catch (...) {
    if (!isRejectedRule(std::current_exception())) throw;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    return;
  }
  const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
  std::stable_sort(begin, out.end(), [](const Candidate& a, const Candidate& b) {
    if (a.at != b.at) return a.at < b.at;
    return a.occurrence.isoDay < b.occurrence.isoDay;
  });
  if (out.size() - first > static_cast<std::size_t>(ReminderPlanner::kAlertsPerEvent)) {
    out.erase(begin + ReminderPlanner::kAlertsPerEvent, out.end());
  }
}

PlannedNotification planned(const Candidate& candidate, int id) {
  return {id, *candidate.event, candidate.occurrence, candidate.at, std::string(candidate.zone)};
}

}  // namespace

std::string PlannedNotification::toString() const {
  return "PlannedNotification(" + std::to_string(id) + ", " + reminder.id + ", " + occurrence.date.toString() + ", " +
         formatReminderInstant(at) + ")";
}

std::vector<PlannedNotification> ReminderPlanner::plan(const CalendarConverter& converter,
                                                       std::string_view deviceZoneId, Instant now,
                                                       const std::vector<Reminder>& events) {
  std::vector<Candidate> candidates;
  for (const Reminder& event : events) {
    if (event.isEnabled) collectUpcoming(event, converter, deviceZoneId, now, candidates);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.at != b.at) return a.at < b.at;
    return a.event->id < b.event->id;
  });
  std::vector<PlannedNotification> result;
  const auto kept = std::min(candidates.size(), static_cast<std::size_t>(kAlertsPerPlan));
  result.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) result.push_back(planned(candidates[i], kFirstId + static_cast<int>(i)));
  return result;
}

std::vector<PlannedNotification> ReminderPlanner::upcoming(const Reminder& event, const CalendarConverter& converter,
                                                           std::string_view deviceZoneId, Instant now) {
  std::vector<Candidate> candidates;
  collectUpcoming(event, converter, deviceZoneId, now, candidates);
  std::vector<PlannedNotification> result;
  result.reserve(candidates.size());
  for (const Candidate& candidate : candidates) result.push_back(planned(candidate, 0));
  return result;
}

RecurrenceRule ReminderPlanner::effectiveRule(const RecurrenceRule& rule, const CalendarConverter& converter) {
  bool changed = false;
  const auto correct = [&](const CalendarDate& day) {
    if (converter.isValid(day)) return day;
    const int length = converter.monthLength(day.system(), day.year(), day.month()).days;
    if (day.day() <= length) return day;
    changed = true;
    return day.withDay(length);
  };
  const CalendarDate start = correct(rule.start);
  const std::optional<CalendarDate> until = rule.until ? std::optional(correct(*rule.until)) : std::nullopt;
  if (!changed) return rule;
  RecurrenceRule corrected = rule;
  corrected.start = start;
  corrected.until = until;
  return corrected;
}

RecurrenceRule ReminderPlanner::effectiveRuleOrStored(const RecurrenceRule& rule, const CalendarConverter& converter) {
  try {
    return effectiveRule(rule, converter);
  } catch (const std::out_of_range&) {
    return rule;
  } catch (const std::invalid_argument&) {
    return rule;
  }
}

std::map<IsoDay, std::vector<Reminder>> ReminderPlanner::byDate(const std::vector<Reminder>& events,
                                                                const CalendarConverter& converter, IsoDay from,
                                                                IsoDay to) {
  std::map<IsoDay, std::vector<Reminder>> days;
  const auto span = IsoDates::daysBetween(from, to);
  if (span < 0) return days;
  for (const Reminder& event : events) {
    std::vector<Occurrence> occurrences;
    try {
      const RecurrenceRule rule = effectiveRule(event.rule, converter);
      // Enough to reach `to` even when every excluded day falls in the range.
      const auto wanted = static_cast<std::int64_t>(event.excludedDates.size()) + span + 1;
      occurrences = RecurrenceEngine::occurrences(rule, converter, from,
                                                  static_cast<int>(std::min<std::int64_t>(wanted, 1 << 30)));
    } catch (...) {
      if (!isRejectedRule(std::current_exception())) throw;
      continue;
    }
    const ExcludedDays excluded(event.excludedDates);
    for (const Occurrence& occurrence : occurrences) {
      if (occurrence.isoDay > to) break;
      if (excluded.contains(occurrence.isoDay)) continue;
      days[occurrence.isoDay].push_back(event);
    }
  }
  return days;
}

std::optional<Occurrence> ReminderPlanner::nextOccurrence(const Reminder& event, const CalendarConverter& converter,
                                                          std::string_view deviceZoneId, Instant now) {
  const std::string_view zone = zoneOf(event, deviceZoneId);
  const IsoDay today = ZonedTimes::localDate(now, zone);
  std::vector<Occurrence> occurrences;
  try {
    occurrences = RecurrenceEngine::occurrences(effectiveRule(event.rule, converter), converter, today,
                                                kOccurrencesForNext);
  } catch (...) {
    if (!isRejectedRule(std::current_exception())) throw;
    return std::nullopt;
  }
  const ExcludedDays excluded(event.excludedDates);
  for (const Occurrence& occurrence : occurrences) {
    if (excluded.contains(occurrence.isoDay)) continue;
    if (!event.time) return occurrence;
    if (ZonedTimes::toUtc(occurrence.isoDay, event.time->hour(), event.time->minute(), zone) > now) return occurrence;
  }
  return std::nullopt;
}

}  // namespace orvanta
