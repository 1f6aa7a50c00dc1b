/*
 * Assembles the share text line by line: three dates, the prayer times under a place heading, then
 * the closing lines. The same day value feeds both the date conversions and the prayer
 * calculation, and both use the caller's converter.
 */
#include "features/calendar/application/day_share_text.h"

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/text_template.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "features/prayer/application/prayer_providers.h"

namespace orvanta {
namespace {

std::string dateText(const CalendarDateFormatter& formatter, const CalendarDate& date) {
  return formatter.number(date.day()) + " " + formatter.monthName(date) + " " + formatter.number(date.year());
}

}  // namespace

std::string dayShareText(const CalendarConverter& converter, IsoDay day, const AppLocalizations& localizations,
                         const weather::WeatherLocation& place, const PrayerSettings& settings) {
  const CalendarDateFormatter formatter(localizations);
  const PrayerTimesDay times = computePrayerDay(day, place, settings, &converter);
  // The settings choose the zone, given the place's own, so the times below are shown in that zone
  // and not necessarily the device's.
  const std::string zone = settings.timeZoneFor(place.timeZone);
  const auto in = [&](CalendarSystem system) { return converter.fromIsoDate(day, system).date; };

  std::string text;
  // Puts the newline before a part, so the text has no trailing one. An empty part adds only the
  // newline, which makes a blank line once some text exists.
  const auto line = [&text](const std::string& part) {
    if (!text.empty()) text += '\n';
    text += part;
  };
  line("📆 " + formatter.weekday(IsoDates::isoWeekday(day)) + " | " + dateText(formatter, in(CalendarSystem::persian)));
  line("🕋 " + dateText(formatter, in(CalendarSystem::hijri)));
  line("🌍 " + dateText(formatter, in(CalendarSystem::gregorian)));
  line("");
  line("🕌 " + fillTemplate(localizations.text("dayShareHeading"), {{"place", place.name}}));
  for (const PrayerTime time : kAllPrayerTimes) {
    std::string value;
    if (const auto& instant = times[time]) {
      // Rounds the instant before splitting it into hour and minute, so a carry reaches the hour:
      // 11:59:40 rounded up reads 12:00, not 11:60.
      const ZonedDateTime local = ZonedTimes::localDateTime(PrayerTimesEngine::roundToMinute(*instant, time), zone);
      value = formatter.time(local.hour, local.minute);
    } else {
      value = std::string(localizations.text("prayerTimeUndefined"));
    }
    line("🔸 " + std::string(localizations.prayerTimeName(prayerTimeKey(time, settings.method))) + ": " + value);
  }
  line("");
  line("📱 " + std::string(localizations.text("dayShareAbout")));
  // The locale name is joined directly, which relies on the site constant ending in a slash.
  line("🔗 " + std::string(kProductSite) + std::string(localizations.localeName()));
  return text;
}

}  // namespace orvanta
