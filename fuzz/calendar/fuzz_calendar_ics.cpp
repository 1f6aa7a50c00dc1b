// The iCalendar encoder given arbitrary text as title, description and uid:
// every physical line holds at most 75 octets, no line ends inside a UTF-8
// sequence, the whole document is valid UTF-8 and ends with CR LF. Any
// breach aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/calendar/iso_dates.h"
#include "features/calendar/domain/calendar_export.h"

using namespace orvanta;

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t validAt(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  }
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
  if (c == 0xED && b(i + 1) > 0x9F) return 0;
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;
  if (c == 0xF4 && b(i + 1) > 0x8F) return 0;
  return n;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\0');
  const std::string title(text.substr(0, cut));
  const std::string description(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1));
  const Instant start = Instant(IsoDates::of(2025, 3, 21)) + std::chrono::seconds(size * 7919 % 86400);
  const CalendarExport event{title.substr(0, 40), title, description, start, size % 2 == 0};
  const std::string ics = event.ics(start);

  check(ics.size() >= 2 && ics.ends_with("\r\n"));
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < ics.size();) {
    if (ics.compare(i, 2, "\r\n") == 0) {
      check(i - lineStart <= ical::kMaxLineOctets);
      i += 2;
      lineStart = i;
      continue;
    }
    const std::size_t n = validAt(ics, i);
    check(n != 0);
    // A sequence never runs into the line end.
    check(ics.compare(i, n, "\r\n") != 0 || n == 1);
    i += n;
  }
  check(lineStart == ics.size());
  return 0;
}
