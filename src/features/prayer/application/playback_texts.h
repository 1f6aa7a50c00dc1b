#pragma once
// What the prayer screens say about the native player's playback status map
// (empty in this build, so both give nothing here): the one-line summary of
// the next playback under the prayer card and in the speaking-clock section,
// and the reliability screen's report of recent playbacks.
//
//   auto line = playbackStatusLine(status, {.clockLine = true, .zone = deviceZone, …});
//   if (line) show(line->text, line->muted);
//   auto report = playbackReport(status, deviceZone, formatter);   // with "playbackHistory"
//
// Instants in the map are milliseconds since the epoch; a key of another
// kind reads as absent. Times are shown in the zone given: the prayer zone
// for the prayer line, else the device's.
#include <optional>
#include <string>
#include <vector>

#include <QVariantMap>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/prayer/instant.h"
#include "core/prayer/prayer_method.h"
#include "features/prayer/domain/audio_mode.h"

namespace orvanta {

struct PlaybackStatusLineInput {
  bool clockLine = false;  // the speaking clock's line; else the prayer line
  std::string zone;        // IANA id the next playback is written in
  std::string deviceZone;  // IANA id the end of a quiet mode is written in
  AudioModeState mode;
  Instant now{};
  PrayerMethod method = PrayerMethod::tehran();
};

struct PlaybackStatusLineText {
  std::string text;
  bool muted = false;  // the mode mutes what this line announces
  friend bool operator==(const PlaybackStatusLineText&, const PlaybackStatusLineText&) = default;
};

// Nothing for an empty map: the line then takes no space.
std::optional<PlaybackStatusLineText> playbackStatusLine(const QVariantMap& status, const PlaybackStatusLineInput& in,
                                                         const CalendarDateFormatter& formatter);

struct PlaybackReportRow {
  bool played = false;  // the reason is "played"
  std::string title;
  std::string reason;  // the reason's text
  std::string time;    // weekday · time, or "—"
  friend bool operator==(const PlaybackReportRow&, const PlaybackReportRow&) = default;
};

struct PlaybackReport {
  std::string next;  // the next scheduled event's time, or "—"
  std::vector<PlaybackReportRow> rows;  // at most kPlaybackReportRows
  friend bool operator==(const PlaybackReport&, const PlaybackReport&) = default;
};

inline constexpr int kPlaybackReportRows = 8;

// From "nextPlayback" and the first eight map entries of "playbackHistory"
// (other entries are skipped).
PlaybackReport playbackReport(const QVariantMap& status, const std::string& zone,
                              const CalendarDateFormatter& formatter);

}  // namespace orvanta
