#pragma once
// ISO 8601 time stamps of the weather documents and their cache records.

#include <optional>
#include <string>
#include <string_view>

#include "core/time/clock.h"

namespace orvanta::weather {

// Reads "YYYY-MM-DD", optionally followed by "T" or a blank and a time
// "HH", "HH:MM", "HH:MM:SS" or "HH:MM:SS.fff…" (basic forms without
// colons too), and then "Z" for UTC or an offset "+HH:MM", "-HHMM", "+HH"
// (a bare date takes only "Z").
// Fractions beyond microseconds are cut. Out-of-range fields (month 13,
// 30 February, minute 60) give none, as does anything else.
std::optional<Instant> parseIsoInstant(std::string_view text);

// A time-stamp field of a weather document: the text gets a "Z" unless it
// already ends with one, so that an unzoned text is read as UTC and a text
// with an explicit offset ("…+03:30Z") does not parse.
std::optional<Instant> parseUtcStamp(std::string_view text);

// "2025-01-01T10:00:00.000Z": milliseconds always, microseconds when they
// are not zero ("…00.000250Z").
std::string formatIsoInstant(Instant instant);

// The UTC midnight of a civil day whose month and day may lie outside their
// ranges and roll over (month 13 of 2024 is January 2025, 30 February is
// 1 or 2 March); none when the day lies beyond ±100,000,000 days of
// 1970-01-01.
std::optional<Instant> rolledUtcMidnight(long long year, long long month, long long day);

}  // namespace orvanta::weather
