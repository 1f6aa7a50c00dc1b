/*
 * Writes one event as iCalendar text. The logical lines are built in order with their free text
 * escaped, then each is folded, which also repairs broken UTF-8, and closed with CR LF. Escaping
 * must come before folding, because it lengthens the text and would also rewrite the line breaks
 * that folding inserts.
 */
#include "features/calendar/domain/calendar_export.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "core/calendar/civil_days.h"

namespace orvanta {
namespace {

using std::chrono::hours;

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `text[i]`, or 0 when the
// bytes there do not start one (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then compare
  // as negative.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the last
  // branch with the stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no UTF-16 surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before any later byte is read, so a sequence cut short at the end of the text causes
  // no read past it.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

std::string twoDigits(int n) {
  std::array<char, 4> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%02d", n);
  return buffer.data();
}

}  // namespace

namespace ical {

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r':
        // Steps over the LF of a CR LF pair, which would otherwise give two breaks.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string foldLine(std::string_view line) {
  std::string out;
  out.reserve(line.size() + line.size() / 24);
  std::size_t used = 0;
  const auto append = [&](std::string_view codePoint) {
    if (used + codePoint.size() > kMaxLineOctets) {
      out += kCrLf;
      out += ' ';
      // The leading space counts towards the limit: 80 ASCII letters become a line of 75, then a
      // space and the other 5.
      used = 1;
    }
    out += codePoint;
    used += codePoint.size();
  };
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = sequenceLength(line, i);
    if (length == 0) {
      append(kReplacement);
      // Moves on by one byte only, so a good character after a broken start survives: E2 82 41
      // gives two replacements, then "A".
      ++i;
    } else {
      append(line.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string dateValue(Instant instant) {
  // Rounds down, not towards zero, so an hour before the 1970 epoch still falls on 31 December
  // 1969.
  const auto day = std::chrono::floor<std::chrono::days>(instant);
  const civil::CivilFields f = civil::civilFromDays(day.time_since_epoch().count());
  std::array<char, 32> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%04lld%02d%02d", static_cast<long long>(f.year), f.month, f.day);
  return buffer.data();
}

std::string dateTimeValue(Instant instant) {
  const auto day = std::chrono::floor<std::chrono::days>(instant);
  // Always 0 to 86399, as the day was rounded down. 47109 gives 13, 05 and 09.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant - day).count();
  return dateValue(instant) + "T" + twoDigits(static_cast<int>(seconds / 3600)) +
         twoDigits(static_cast<int>(seconds / 60 % 60)) + twoDigits(static_cast<int>(seconds % 60)) + "Z";
}

}  // namespace ical

// The end is exclusive in iCalendar, so an all-day event on 21 March ends on 22 March.
Instant CalendarExport::end() const { return start + (allDay ? hours(24) : hours(1)); }

std::string CalendarExport::ics(Instant now) const {
  // Needed because iCalendar reads these values as date-times unless told otherwise.
  const std::string parameter = allDay ? ";VALUE=DATE" : "";
  const auto value = [this](Instant at) { return allDay ? ical::dateValue(at) : ical::dateTimeValue(at); };
  std::string lines[] = {
      "BEGIN:VCALENDAR",
      "VERSION:2.0",
      "PRODID:-//Orvanta//Calendar//EN",
      "CALSCALE:GREGORIAN",
      "BEGIN:VEVENT",
      "UID:" + ical::escapeText(uid) + "@orvanta",
      "DTSTAMP:" + ical::dateTimeValue(now),
      "DTSTART" + parameter + ":" + value(start),
      "DTEND" + parameter + ":" + value(end()),
      "SUMMARY:" + ical::escapeText(title),
      description.empty() ? std::string() : "DESCRIPTION:" + ical::escapeText(description),
      "END:VEVENT",
      "END:VCALENDAR",
  };
  std::string out;
  for (const std::string& line : lines) {
    // Only a missing description is empty here; writing it would put a blank line in the document.
    if (line.empty()) continue;
    out += ical::foldLine(line);
    out += kCrLf;
  }
  return out;
}

}  // namespace orvanta
