/*
 * Words the player's status map for the screens, as one line about the next playback and as a
 * report with recent history. The map is loosely typed, so the values go through small readers
 * that turn a missing key or an unexpected type into nothing, an empty string or zero. Templates
 * come from the localisations and their {field} marks are filled in here. No state is kept: the
 * current time, zones and mode come in as arguments.
 */
#include "features/prayer/application/playback_texts.h"

#include <cmath>

#include <QVariantList>

#include "core/prayer/prayer_time.h"
#include "core/prayer/zoned_times.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {
namespace {

// A whole number of the map, or nothing for a missing key or another kind.
std::optional<std::int64_t> wholeNumber(const QVariantMap& map, const QString& key) {
  const QVariant value = map.value(key);
  // Tests the stored type instead of converting, so a bool or a numeric string such as "5" counts
  // as no number.
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double: {
      const double d = value.toDouble();
      // Beyond any instant an int64 of milliseconds can hold: not a time.
      if (!std::isfinite(d) || std::fabs(d) > 9.0e15) return std::nullopt;
      // The cast drops the fraction: 1500.9 gives 1500. The test above comes first because casting
      // NaN or a value beyond int64 is undefined.
      return static_cast<std::int64_t>(d);
    }
    default: return std::nullopt;
  }
}

std::string text(const QVariantMap& map, const QString& key) {
  const QVariant value = map.value(key);
  // A value of another type gives an empty string, not its converted text, so callers need to test
  // only for empty.
  return value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
}

Instant instantOfMs(std::int64_t ms) { return Instant(std::chrono::milliseconds(ms)); }

std::string replaced(std::string text, std::string_view field, const std::string& value) {
  // Fills just the first occurrence; a template without the field comes back unchanged.
  if (const auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
  return text;
}

// The time of day, with the weekday when it is not today's (before it, or
// after it when the hour comes first).
std::string timeForm(Instant at, Instant now, const std::string& zone, bool hourFirst,
                     const CalendarDateFormatter& formatter) {
  const ZonedDateTime local = ZonedTimes::localDateTime(at, zone);
  const ZonedDateTime today = ZonedTimes::localDateTime(now, zone);
  const std::string t = formatter.time(local.hour, local.minute);
  // Compares calendar dates in the given zone, not the distance in time: at 23:50 a playback at
  // 00:10 is 20 minutes away but still gets its weekday.
  if (local.year == today.year && local.month == today.month && local.day == today.day) return t;
  const std::string weekday = formatter.weekday(local.weekday);
  return hourFirst ? t + " · " + weekday : weekday + " · " + t;
}

std::string scheduledText(const QVariantMap& status, const PlaybackStatusLineInput& in, Instant next,
                          const CalendarDateFormatter& formatter) {
  const AppLocalizations& texts = formatter.localizations();
  const std::string time = timeForm(next, in.now, in.zone, in.clockLine, formatter);
  if (in.clockLine) return replaced(std::string(texts.text("playbackStatusNextChime")), "{time}", time);
  const std::int64_t lead = wholeNumber(status, QStringLiteral("nextPrayerLeadMinutes")).value_or(0);
  // The advance-reminder wording needs the kind "pre", a positive lead and a prayer name that can
  // be parsed. If one is missing, control falls through to the plain title line below.
  if (text(status, QStringLiteral("nextPrayerKind")) == "pre" && lead > 0) {
    if (const auto prayer = prayerTimeFromName(text(status, QStringLiteral("nextPrayerTime")))) {
      std::string line(texts.text("playbackStatusNextPre"));
      line = replaced(line, "{minutes}", formatter.number(lead));
      // The method is part of the lookup because the key that names a prayer time can depend on
      // it.
      line = replaced(line, "{prayer}", std::string(texts.prayerTimeName(prayerTimeKey(*prayer, in.method))));
      return replaced(line, "{time}", time);
    }
  }
  std::string title = text(status, QStringLiteral("nextPrayerTitle"));
  if (title.empty()) title = std::string(texts.text("settingsPrayerTitle"));
  return replaced(replaced(std::string(texts.text("playbackStatusNextPrayer")), "{title}", title), "{time}", time);
}

// Maps a reason from the status map to a localisation key. An unlisted or empty reason gets the
// unknown text, so a new reason still shows a row.
const char* reasonKey(const std::string& reason) {
  static constexpr std::pair<const char*, const char*> kReasons[] = {
      {"played", "playbackReasonPlayed"}, {"late", "playbackReasonLate"},       {"busy", "playbackReasonBusy"},
      {"quiet", "playbackReasonQuiet"},   {"silent", "playbackReasonSilent"},   {"night", "playbackReasonNight"},
      {"overlap", "playbackReasonOverlap"}, {"missing", "playbackReasonMissing"},
  };
  for (const auto& [name, key] : kReasons) {
    if (reason == name) return key;
  }
  return "playbackReasonUnknown";
}

// Weekday · time in the zone, or a dash for no instant.
std::string reportTime(std::optional<std::int64_t> ms, const std::string& zone, const CalendarDateFormatter& formatter) {
  // Zero and negative values count as no instant, so a missing key and a stored 0 both show the
  // dash.
  if (!ms || *ms < 1) return "—";
  const ZonedDateTime local = ZonedTimes::localDateTime(instantOfMs(*ms), zone);
  return formatter.weekday(local.weekday) + " · " + formatter.time(local.hour, local.minute);
}

}  // namespace

// Chooses one text by priority: a quiet mode with a known end, then a playback without exact
// timing, then the next playback, then nothing planned. An empty status gives no line at all.
std::optional<PlaybackStatusLineText> playbackStatusLine(const QVariantMap& status, const PlaybackStatusLineInput& in,
                                                         const CalendarDateFormatter& formatter) {
  if (status.isEmpty()) return std::nullopt;
  const AppLocalizations& texts = formatter.localizations();
  const std::int64_t next =
      wholeNumber(status, in.clockLine ? QStringLiteral("nextClockPlayback") : QStringLiteral("nextPrayerPlayback"))
          .value_or(0);
  PlaybackStatusLineText line;
  // A meeting mutes both kinds of line, the night mode only the clock's. The flag is set even when
  // the mode has no end and the text comes from a later branch.
  line.muted = in.mode.mode == AudioMode::meeting || (in.clockLine && in.mode.mode == AudioMode::night);
  const QVariant exact = status.value(QStringLiteral("exact"));
  // Needs the end as well, since the text has a {time} to fill.
  if (line.muted && in.mode.until) {
    // The end of a quiet mode is the device's own time.
    line.text = replaced(std::string(texts.text("playbackStatusMuted")), "{time}",
                         timeForm(*in.mode.until, in.now, in.deviceZone, false, formatter));
  } else if (next >= 1 && exact.typeId() == QMetaType::Bool && !exact.toBool()) {
    line.text = texts.text("playbackStatusExact");
  } else if (next > 0) {
    line.text = scheduledText(status, in, instantOfMs(next), formatter);
  } else {
    line.text = texts.text("playbackStatusNothing");
  }
  return line;
}

// Collects the next playback and the history rows in the order the map lists them.
PlaybackReport playbackReport(const QVariantMap& status, const std::string& zone,
                              const CalendarDateFormatter& formatter) {
  const AppLocalizations& texts = formatter.localizations();
  PlaybackReport report;
  report.next = reportTime(wholeNumber(status, QStringLiteral("nextPlayback")), zone, formatter);
  for (const QVariant& item : status.value(QStringLiteral("playbackHistory")).toList()) {
    // Counts the rows kept, not the items read, so entries skipped for not being maps do not use
    // up the limit.
    if (int(report.rows.size()) == kPlaybackReportRows) break;
    if (item.typeId() != QMetaType::QVariantMap) continue;
    const QVariantMap entry = item.toMap();
    const std::string reason = text(entry, QStringLiteral("reason"));
    // The first field says whether it sounded, which is true for the reason "played" alone; a
    // missing title stays empty and a missing time becomes the dash.
    report.rows.push_back(PlaybackReportRow{reason == "played", text(entry, QStringLiteral("title")),
                                            std::string(texts.text(reasonKey(reason))),
                                            reportTime(wholeNumber(entry, QStringLiteral("at")), zone, formatter)});
  }
  return report;
}

}  // namespace orvanta
