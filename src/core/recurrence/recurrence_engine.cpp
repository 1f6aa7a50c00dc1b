/*
 * Expands a rule into dated occurrences by walking candidates forward from its start and passing
 * each to a callback. occurrences() validates the rule first, because the generator divides by the
 * interval and indexes by weekday without checking them. CandidateGenerator then walks by days or
 * by months. The callback returns false to stop the walk, which is how the end day, the count and
 * the result limit take effect.
 */
#include "core/recurrence/recurrence_engine.h"

#include <algorithm>
#include <functional>

#include "core/calendar/calendar_errors.h"

namespace orvanta {

namespace {

// Feeds candidates to a sink in chronological order until the sink declines
// one or the generator runs out. A candidate past the end of the rule's
// calendar ends the walk: no later day could be converted.
class CandidateGenerator {
 public:
  using Sink = std::function<bool(const Occurrence&)>;

  CandidateGenerator(const RecurrenceRule& rule, const CalendarConverter& converter)
      : _rule(rule), _converter(converter), _system(rule.start.system()) {}

  void run(const Sink& sink) {
    switch (_rule.frequency) {
      case RecurrenceFrequency::once: runOnce(sink); break;
      case RecurrenceFrequency::daily: runDays(sink, false); break;
      case RecurrenceFrequency::weekly: runDays(sink, true); break;
      case RecurrenceFrequency::monthlyByDay: runMonths(sink, _rule.interval); break;
      // A yearly rule is a monthly one in steps of twelve, so a leap day missing from a year
      // follows the same missing-day policy.
      case RecurrenceFrequency::yearly: runMonths(sink, _rule.interval * 12); break;
    }
  }

 private:
  void runOnce(const Sink& sink) {
    // The sink's answer is ignored, as no second candidate exists.
    const auto start = _converter.toIsoDate(_rule.start);
    sink({_rule.start, start.date, start.estimated});
  }

  IsoDay lastDay() const {
    const int year = CalendarConverter::lastSupportedYear(_system);
    const int days = _converter.monthLength(_system, year, 12).days;
    return _converter.toIsoDate(CalendarDate(_system, year, 12, days)).date;
  }

  void runDays(const Sink& sink, bool weekly) {
    const IsoDay start = _converter.toIsoDate(_rule.start).date;
    const IsoDay last = lastDay();
    // Slot 0 stays unused so that ISO weekdays 1 to 7 index directly.
    std::vector<bool> weekdays(8, false);
    if (weekly) {
      if (_rule.daysOfWeek.empty()) {
        weekdays[IsoDates::isoWeekday(start)] = true;
      } else {
        for (int d : _rule.daysOfWeek) weekdays[d] = true;
      }
    }
    // For weekly rules k counts days, and the days passed over use up steps too; for daily rules
    // each step is one candidate.
    for (long long k = 0; k < RecurrenceEngine::kMaxSteps; ++k) {
      IsoDay day;
      // With interval 2, days 0-6 from the start are kept, 7-13 skipped and 14-20 kept. For a
      // Wednesday start, the following Monday (k = 5) is still in the first block.
      if (weekly) {
        // Weeks are blocks of seven days from the start, not calendar weeks.
        if ((k / 7) % _rule.interval != 0) continue;
        day = IsoDates::addDays(start, k);
        if (!weekdays[IsoDates::isoWeekday(day)]) continue;
      } else {
        day = IsoDates::addDays(start, _rule.interval * k);
      }
      // Must come before the conversion, which can't handle a later day.
      if (day > last) return;
      const auto converted = _converter.fromIsoDate(day, _system);
      if (!sink({converted.date, day, converted.estimated})) return;
    }
  }

  void runMonths(const Sink& sink, long long step) {
    const int lastYear = CalendarConverter::lastSupportedYear(_system);
    // Months are numbered from zero across years: year 1446, month 9 gives 1446 * 12 + 8 = 17360,
    // and the division below turns that back into 1446 and 9.
    const long long first = static_cast<long long>(_rule.start.year()) * 12 + _rule.start.month() - 1;
    for (long long k = 0; k < RecurrenceEngine::kMaxSteps; ++k) {
      // Counted from the start, not from the previous candidate, so a shortened day doesn't carry
      // over: the 31st becomes 28 February and then 31 March again.
      const long long n = step * k + first;
      const int year = static_cast<int>(n / 12);
      const int month = static_cast<int>(n % 12) + 1;
      if (year > lastYear) return;
      const MonthLength length = _converter.monthLength(_system, year, month);
      int day = _rule.start.day();
      if (day > length.days) {
        // A skipped month never reaches the sink, so it doesn't use up the rule's count.
        if (_rule.missingDayPolicy == MissingDayPolicy::skip) continue;
        day = length.days;
      }
      const CalendarDate date(_system, year, month, day);
      const auto iso = _converter.toIsoDate(date);
      // An estimated month length makes the date estimated too, since the day may have been fitted
      // to it.
      if (!sink({date, iso.date, iso.estimated || length.estimated})) return;
    }
  }

  // Held by reference, so both must outlive the generator.
  const RecurrenceRule& _rule;
  const CalendarConverter& _converter;
  CalendarSystem _system;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += ' ';
    text += part;
  }
  return text;
}

}  // namespace

std::vector<Occurrence> RecurrenceEngine::occurrences(const RecurrenceRule& rule, const CalendarConverter& converter,
                                                      IsoDay from, int maxResults) {
  if (maxResults < 1) throw CalendarRangeError("maxResults", maxResults, "Value not in range");
  const auto errors = rule.validate(converter);
  if (!errors.empty()) throw CalendarArgumentError("rule", joined(errors));

  // Compared as an ISO day, the form the candidates carry.
  std::optional<IsoDay> upper;
  if (rule.until) upper = converter.toIsoDate(*rule.until).date;

  std::vector<Occurrence> result;
  long long produced = 0;
  CandidateGenerator(rule, converter).run([&](const Occurrence& candidate) {
    if (upper && candidate.isoDay > *upper) return false;
    // Counted before the test against `from`: with a count of 5 and three occurrences before
    // `from`, two are returned. The sixth candidate ends the walk.
    ++produced;
    if (rule.count && produced > *rule.count) return false;
    if (candidate.isoDay < from) return true;
    result.push_back(candidate);
    return static_cast<int>(result.size()) < maxResults;
  });
  return result;
}

}  // namespace orvanta
