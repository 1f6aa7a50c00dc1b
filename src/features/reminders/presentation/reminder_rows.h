#pragma once
// The rows of the reminders list: every stored event with its next
// occurrence and the texts of its tile, ordered by what happens next.
//
// Order: enabled events with a next occurrence, then enabled ones without,
// then disabled ones; among those with a next occurrence the earlier day
// first (the time of day plays no part); then the title, compared by UTF-16
// code units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/calendar_converter.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/prayer/instant.h"
#include "core/recurrence/occurrence.h"
#include "features/reminders/domain/reminder.h"

namespace orvanta {

struct ReminderRow {
  std::string id;
  std::string title;
  std::uint32_t color = 0;
  bool enabled = true;
  // The stored rule is a one-time rule (the badge shows a single event).
  bool once = false;
  std::optional<Occurrence> next;
  // "{start} · {calendar}", "{repeat} · {time}", and the status line (empty
  // for a one-time event that is still ahead).
  std::string startLine;
  std::string repeatLine;
  std::string statusLine;

  // 0 enabled with a next occurrence, 1 enabled without, 2 disabled.
  int rank() const { return !enabled ? 2 : next ? 0 : 1; }
};

std::vector<ReminderRow> buildReminderRows(const std::vector<Reminder>& events, const CalendarConverter& converter,
                                           std::string_view deviceZoneId, Instant now,
                                           const CalendarDateFormatter& formatter);

}  // namespace orvanta
