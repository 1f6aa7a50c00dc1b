/*
 * Checks the iCalendar text of an exported event. The first test builds whole documents with
 * ics(), passing a fixed moment so that DTSTAMP can be compared exactly, and looks up complete
 * lines in them. The others call ical::escapeText and ical::foldLine directly, so that line
 * breaks, octet limits and broken UTF-8 can be tried without a document around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calendar/iso_dates.h"
#include "features/calendar/domain/calendar_export.h"

namespace orvanta {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

// When the search fails, start stands just past the last CR LF: for "a\r\nb\r\n" that is 6, the
// size of the text. A trailing fragment leaves start short of the size and fails the check.
std::vector<std::string> physicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the document must end with CR LF";
  return lines;
}

// Needing CR LF on both sides stops a match on part of a longer line; it also means the very first
// line of a text cannot match.
bool hasLine(const std::string& text, const std::string& line) {
  return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

const Instant kNow = Instant(IsoDates::of(2026, 12, 17)) + hours(7) + minutes(5);

TEST(CalendarExportIcs, TimedAndAllDayEventsWriteTheirSpanInUtc) {
  // 08:30 in Tehran (UTC+3:30) is 05:00 UTC.
  const CalendarExport timed{"reminder-7", "Meeting", "", Instant(IsoDates::of(2025, 3, 21)) + hours(5), false};
  const std::string ics = timed.ics(kNow);
  EXPECT_TRUE(ics.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvanta//Calendar//EN\r\n"
                              "CALSCALE:GREGORIAN\r\nBEGIN:VEVENT\r\nUID:reminder-7@orvanta\r\n"
                              "DTSTAMP:20261217T070500Z\r\n"));
  EXPECT_TRUE(hasLine(ics, "DTSTART:20250321T050000Z"));
  // The event carries no end of its own; a timed one is written as lasting an hour.
  EXPECT_TRUE(hasLine(ics, "DTEND:20250321T060000Z"));
  EXPECT_TRUE(ics.ends_with("SUMMARY:Meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
  // An empty description leaves its property out altogether.
  EXPECT_EQ(ics.find("DESCRIPTION"), std::string::npos);

  const CalendarExport lastDay{"occasion-1", "Year end", "Notes", Instant(IsoDates::of(2024, 12, 31)), true};
  const std::string allDay = lastDay.ics(kNow);
  EXPECT_TRUE(hasLine(allDay, "DTSTART;VALUE=DATE:20241231"));
  // DTEND is exclusive for all-day events, so 31 December ends on 1 January of the next year.
  EXPECT_TRUE(hasLine(allDay, "DTEND;VALUE=DATE:20250101"));
  EXPECT_TRUE(hasLine(allDay, "DESCRIPTION:Notes"));
}

TEST(CalendarExportIcs, TextValuesAreEscaped) {
  struct Case {
    std::string in;
    std::string out;
  };
  // CR LF, a lone CR and a lone LF each become one \n, so two CR LF pairs give two. A backslash
  // already in the text is doubled, which keeps a typed \n apart from a real line break.
  const Case cases[] = {
      {"a,b;c\\d\n", "a\\,b\\;c\\\\d\\n"},
      {"one\r\ntwo\rthree\nfour", "one\\ntwo\\nthree\\nfour"},
      {"\\n stays text", "\\\\n stays text"},
      {"\r\n\r\n", "\\n\\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ical::escapeText(c.in), c.out) << c.in;
}

TEST(CalendarExportIcs, FoldingKeepsLinesWithinSeventyFiveOctetsAndCodePointsWhole) {
  std::string title;
  for (int i = 0; i < 60; ++i) title += "\xD8\xA8";  // ب, two octets
  const std::string folded = ical::foldLine("SUMMARY:" + title);
  const std::vector<std::string> lines = physicalLines(folded + "\r\n");
  ASSERT_EQ(lines.size(), 2u);
  // "SUMMARY:" is 8 octets; 33 letters fill 74, the 34th would pass 75.
  EXPECT_EQ(lines[0].size(), 74u);
  // The remaining 27 letters take 54 octets, plus the blank that marks a continuation: 55.
  EXPECT_EQ(lines[1].size(), 1u + 27 * 2);
  EXPECT_EQ(lines[1][0], ' ');

  // Four-octet emoji and three-octet letters never straddle a fold, and
  // continuation lines carry at most 74 octets after their blank.
  std::string mixed;
  // Even steps add a three-octet letter and an x, odd steps a four-octet emoji. After 18 steps (72
  // octets) the next letter fits a 75-octet line exactly.
  for (int i = 0; i < 50; ++i) mixed += i % 2 ? "\xF0\x9F\x95\x8C" : "\xE6\xBC\xA2x";
  for (const std::string& line : physicalLines(ical::foldLine(mixed) + "\r\n")) {
    EXPECT_LE(line.size(), ical::kMaxLineOctets);
    // The last octet must be ASCII or a continuation octet (10xxxxxx); a lead octet there would
    // mean its code point was cut.
    const auto lead = static_cast<unsigned char>(line.back());
    EXPECT_TRUE(lead < 0x80 || (lead & 0xC0) == 0x80) << "line ends inside a code point";
  }
}

TEST(CalendarExportIcs, BrokenUtf8BecomesReplacementCharacters) {
  // A stray continuation, a cut sequence, an encoded surrogate and an
  // overlong slash each give U+FFFD; the folded text is valid UTF-8.
  const std::string in = std::string("a\x80") + "b\xE6\xBC" + "c\xED\xA0\x80" + "d\xC0\xAF";
  const std::string folded = ical::foldLine(in);
  // One U+FFFD stands for each bad octet: one, two, three and two. The literals are split before
  // b, c and d because those letters are hex digits and would extend the preceding escape.
  EXPECT_EQ(folded, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                    "d\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orvanta
