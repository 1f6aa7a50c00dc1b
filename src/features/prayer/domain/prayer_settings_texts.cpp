/*
 * Turns prayer settings into the localized lines that the settings screens show, and holds the
 * pre-alert choices offered there. Small helpers look up a text by key and write numbers in the
 * language's digits; most functions fill a template with those pieces. The choices follow the same
 * rule as the stored alert: preAlertRepeatChoices offers repeats below the start, and
 * withPreAlertStart drops one that no longer fits. Nothing here changes its arguments; an edited
 * alert is returned as a copy.
 */
#include "features/prayer/domain/prayer_settings_texts.h"

#include <algorithm>
#include <cmath>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/text_template.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"

namespace orvanta {
namespace {

// Returns an owned string, copied while the temporary AppLocalizations still exists.
std::string text(AppLanguage language, std::string_view key) { return std::string(AppLocalizations(language).text(key)); }

std::string number(AppLanguage language, std::int64_t n) { return CalendarDateFormatter(language).number(n); }

std::string angleText(double angle, AppLanguage language) {
  const std::string value = CalendarDateFormatter(language).decimal(angle);
  return fillTemplate(text(language, "calculationAngleValue"), {{"angle", value}});
}

}  // namespace

std::string prayerAlertSummary(PrayerTime time, const PrayerAlert& alert, const std::optional<std::string>& reciterName,
                               AppLanguage language) {
  std::vector<std::string> lines;
  // The flag alone is not enough: an alert for sunrise can have adhan set, as the default does,
  // yet must not promise one.
  if (isObligatory(time) && alert.adhan) {
    const std::string reciter = reciterName ? *reciterName : text(language, "prayerSettingsReciterFallback");
    lines.push_back(fillTemplate(text(language, "prayerSettingsAdhanLine"), {{"reciter", reciter}}));
  }
  if (alert.preStartMinutes > 0) {
    const std::string minutes = number(language, alert.preStartMinutes);
    lines.push_back(fillTemplate(text(language, "prayerSettingsWarningLine"), {{"minutes", minutes}}));
  }
  // Reached with no lines when neither an adhan nor a pre-alert applies. It also guarantees that
  // lines.front() below has an element.
  if (lines.empty()) return text(language, "prayerSettingsNotificationOnly");
  std::string out = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) out += '\n' + lines[i];
  return out;
}

// For example 20 gives 4, its place in 0, 5, 10, 15, 20. The fallback keeps the result a valid
// index for a value that is not offered.
int preAlertStartIndex(int minutes) {
  const auto it = std::find(kPreAlertStartChoices.begin(), kPreAlertStartChoices.end(), minutes);
  return it == kPreAlertStartChoices.end() ? 0 : int(it - kPreAlertStartChoices.begin());
}

std::vector<int> preAlertRepeatChoices(int startMinutes) {
  std::vector<int> out;
  for (int value : {0, 5, 10, 15}) {
    // Strictly below, because a repeat equal to the start would add no further warning: 10 every
    // 10 minutes is just 10. A start of 15 offers 0, 5, 10, and a start of 0 offers just 0.
    if (value == 0 || value < startMinutes) out.push_back(value);
  }
  return out;
}

PrayerAlert withPreAlertStart(const PrayerAlert& alert, int startMinutes) {
  // Uses the same limit as preAlertRepeatChoices, so the kept repeat is still on offer: a repeat
  // of 10 survives a start of 15 but becomes 0 for 10. Turning the start off (0) clears it too.
  const int repeat = alert.preRepeatMinutes >= startMinutes ? 0 : alert.preRepeatMinutes;
  return alert.withPreStartMinutes(startMinutes).withPreRepeatMinutes(repeat);
}

std::string preAlertListText(const PrayerAlert& alert, AppLanguage language) {
  std::string list;
  for (int minutes : alert.preAlertMinutes()) {
    // The Arabic comma separates the numbers in every language, English included. An alert without
    // a pre-alert leaves the list empty, and the template is still filled.
    if (!list.empty()) list += "\u060c ";
    list += number(language, minutes);
  }
  return fillTemplate(text(language, "prayerAlertWarningList"), {{"list", list}});
}

std::string preAlertStartText(int startMinutes, AppLanguage language) {
  if (startMinutes <= 0) return text(language, "prayerAlertStartOff");
  const std::string minutes = number(language, startMinutes);
  return fillTemplate(text(language, "prayerAlertStartValue"), {{"minutes", minutes}});
}

std::string preAlertRepeatText(int repeatMinutes, AppLanguage language) {
  // Matches preAlertMinutes, where a repeat of 0 yields the start as the single lead time.
  if (repeatMinutes <= 0) return text(language, "prayerAlertRepeatOnce");
  const std::string minutes = number(language, repeatMinutes);
  return fillTemplate(text(language, "prayerAlertRepeatChip"), {{"minutes", minutes}});
}

std::string preAlertWheelText(int startMinutes, AppLanguage language) {
  if (startMinutes <= 0) return text(language, "prayerAlertStartOff");
  const std::string minutes = number(language, startMinutes);
  return fillTemplate(text(language, "prayerAlertWheelMinutes"), {{"minutes", minutes}});
}

std::string volumePercentText(double volume, AppLanguage language) {
  // std::round takes halves away from zero.
  const auto percent = static_cast<std::int64_t>(std::round(volume * 100));
  return number(language, percent) + (language == AppLanguage::english ? "%" : "\u066a");
}

std::string volumeLineText(const std::string& label, double volume, AppLanguage language) {
  return label + ": " + volumePercentText(volume, language);
}

CalculationMethodLines calculationMethodLines(const PrayerMethod& method, AppLanguage language) {
  const AppLocalizations l10n(language);
  CalculationMethodLines lines;
  lines.fajrLabel = std::string(l10n.prayerTimeName("fajr"));
  lines.fajrValue = angleText(method.fajrAngle, language);
  lines.maghribLabel = std::string(l10n.prayerTimeName("maghrib"));
  // A method without a Maghrib angle places Maghrib at sunset, which is shown as words instead of
  // a number.
  lines.maghribValue =
      method.maghribAngle ? angleText(*method.maghribAngle, language) : text(language, "calculationMaghribAtSunset");
  // The name goes through prayerTimeKey, so the label depends on the method's midnight rule, as
  // does the midnight line below.
  lines.ishaLabel = std::string(l10n.prayerTimeName(prayerTimeKey(PrayerTime::isha, method)));
  // An angle takes precedence over fixed minutes; a method that has neither is shown as 0 minutes.
  if (method.ishaAngle) {
    lines.ishaValue = angleText(*method.ishaAngle, language);
  } else {
    const std::string minutes = number(language, method.ishaMinutes.value_or(0));
    lines.ishaValue = fillTemplate(text(language, "calculationIshaMinutes"), {{"minutes", minutes}});
  }
  lines.midnightLabel = text(language, "calculationMidnightLabel");
  lines.midnightValue = text(language, method.midnightDefinition == MidnightDefinition::sunsetToFajr
                                           ? "calculationMidnightSunsetToFajr"
                                           : "calculationMidnightSunsetToSunrise");
  return lines;
}

std::optional<std::string> asrVirtueWindowText(const PrayerSettings& settings, const PrayerTimesDay& today,
                                               std::string_view zoneId, AppLanguage language) {
  const std::optional<Instant> end = settings.asrVirtueEnd(today);
  // The end is none under another Asr rule. The check on Asr itself guards the dereference that
  // gives the start.
  if (!end || !today[PrayerTime::asr]) return std::nullopt;
  const CalendarDateFormatter formatter(language);
  // Rounds first, then converts to the zone's wall clock. Both ends use Asr's rounding, so the
  // window keeps its length: 15:30:40 to 16:12:40 reads 15:31 to 16:13.
  const auto wall = [&](Instant at) {
    const ZonedDateTime local =
        ZonedTimes::localDateTime(PrayerTimesEngine::roundToMinute(at, PrayerTime::asr), zoneId);
    return formatter.time(local.hour, local.minute);
  };
  const std::string start = wall(*today[PrayerTime::asr]);
  const std::string until = wall(*end);
  return fillTemplate(text(language, "asrVirtueToday"), {{"start", start}, {"end", until}});
}

}  // namespace orvanta
