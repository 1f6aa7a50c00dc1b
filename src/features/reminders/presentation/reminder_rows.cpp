/*
 * Builds the tile texts and the order of the reminders list. rowOf turns one event into a row by
 * asking the planner for its next occurrence and effective start, then formatting them.
 * buildReminderRows pairs each row with a QString title for sorting, orders the pairs and returns
 * the rows alone.
 */
#include "features/reminders/presentation/reminder_rows.h"

#include <algorithm>

#include <QString>

#include "features/reminders/domain/reminder_planner.h"
#include "features/reminders/presentation/reminder_format.h"

namespace orvanta {

namespace {

constexpr const char* kSeparator = " \u00B7 ";

ReminderRow rowOf(const Reminder& event, const CalendarConverter& converter, std::string_view zone, Instant now,
                  const CalendarDateFormatter& formatter) {
  const AppLocalizations& texts = formatter.localizations();
  ReminderRow row;
  row.id = event.id;
  row.title = event.title;
  row.color = ReminderColors::of(event.colorIndex);
  row.enabled = event.isEnabled;
  row.once = event.rule.frequency == RecurrenceFrequency::once;
  // Asked for even when the event is off; rank and the status line test the enabled flag first.
  row.next = ReminderPlanner::nextOccurrence(event, converter, zone, now);

  // The start shown comes from the planner's rule, while the once flag and the repeat line read
  // the stored one.
  const CalendarDate start = ReminderPlanner::effectiveRuleOrStored(event.rule, converter).start;
  row.startLine = formatter.dayMonthYear(start) + kSeparator + formatter.calendarName(start.system());
  row.repeatLine = ReminderText::repeat(event.rule, texts, formatter) + kSeparator +
                   ReminderText::time(event, texts, formatter);
  // The order of the tests matters: an event that is off and also has nothing ahead reads as off.
  if (!event.isEnabled) {
    row.statusLine = texts.text("remindersStatusOff");
  } else if (!row.next) {
    row.statusLine = texts.text("remindersStatusNothingAhead");
  } else if (!row.once) {
    std::string date = formatter.dayMonthYear(row.next->date);
    if (row.next->estimated) date += " (" + std::string(texts.text("remindersEstimated")) + ")";
    const std::string_view pattern = texts.text("remindersStatusNext");
    // The length is passed along because a string_view need not end in a null. Replacing a
    // placeholder lets each translation put the date where its grammar wants it.
    row.statusLine = QString::fromUtf8(pattern.data(), qsizetype(pattern.size()))
                         .replace(QStringLiteral("{date}"), QString::fromStdString(date))
                         .toStdString();
  }
  return row;
}

}  // namespace

std::vector<ReminderRow> buildReminderRows(const std::vector<Reminder>& events, const CalendarConverter& converter,
                                           std::string_view deviceZoneId, Instant now,
                                           const CalendarDateFormatter& formatter) {
  struct Keyed {
    ReminderRow row;
    // Converted once per event, so the comparator does not convert again on each comparison.
    QString title;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(events.size());
  for (const Reminder& event : events) {
    auto row = rowOf(event, converter, deviceZoneId, now, formatter);
    QString title = QString::fromStdString(row.title);
    keyed.push_back({std::move(row), std::move(title)});
  }
  // Two enabled events on the same day fall through to the title, where "Zoo" precedes "apple"
  // because Z has the lower code unit. Enabled events that also share a title keep their input
  // order, since the sort is stable.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.row.rank() != b.row.rank()) return a.row.rank() < b.row.rank();
    if (a.row.next && b.row.next && a.row.next->isoDay != b.row.next->isoDay) {
      return a.row.next->isoDay < b.row.next->isoDay;
    }
    return QString::compare(a.title, b.title, Qt::CaseSensitive) < 0;
  });
  std::vector<ReminderRow> rows;
  rows.reserve(keyed.size());
  for (auto& k : keyed) rows.push_back(std::move(k.row));
  return rows;
}

}  // namespace orvanta
