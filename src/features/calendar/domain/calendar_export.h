#pragma once
// One event (an occasion or a personal event) as an iCalendar document, for
// handing to another calendar application as "Orvanta.ics".
//
//   const CalendarExport event{"occasion-12", "Nowruz", "", IsoDates::of(2025, 3, 21), true};
//   const std::string bytes = event.ics(clock.now());
//
// The document is UTF-8 with CR LF line ends; every physical line holds at
// most 75 octets and no code point is split across lines. Text that is not
// valid UTF-8 has each broken sequence replaced by U+FFFD, so the output is
// always valid UTF-8. Nothing here throws for any input text.
#include <string>
#include <string_view>

#include "core/prayer/instant.h"

namespace orvanta {

struct CalendarExport {
  // The event's stable identity ("occasion-…", "reminder-…").
  std::string uid;
  std::string title;
  // Empty: the document has no DESCRIPTION line.
  std::string description;
  // An all-day event's day key (UTC midnight of its day), or the UTC instant a
  // timed event starts.
  Instant start;
  bool allDay = false;

  // All-day events last one day, timed events one hour.
  Instant end() const;
  // `now` is the document's time stamp.
  std::string ics(Instant now) const;

  friend bool operator==(const CalendarExport&, const CalendarExport&) = default;
};

namespace ical {

inline constexpr std::size_t kMaxLineOctets = 75;

// TEXT value escaping: backslash, line breaks (CR LF, CR, LF as one "\n"),
// comma and semicolon.
std::string escapeText(std::string_view text);
// The line folded to physical lines of at most kMaxLineOctets octets joined by
// CR LF and one space, never inside a code point; no final line end.
std::string foldLine(std::string_view line);
// "YYYYMMDD" of the instant's UTC date, and with "THHMMSSZ" for date-times.
std::string dateValue(Instant instant);
std::string dateTimeValue(Instant instant);

}  // namespace ical
}  // namespace orvanta
