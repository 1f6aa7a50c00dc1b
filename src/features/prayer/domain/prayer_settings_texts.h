#pragma once
// What the prayer settings screens write about the stored settings, as plain
// functions of the settings and the interface language: a time's alert
// summary, the pre-alert choices and warning list, volume percentages, the
// method read-out and the Asr virtue window. Numbers are in the language's
// digits.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/l10n/app_language.h"
#include "core/prayer/prayer_method.h"
#include "core/prayer/prayer_times_day.h"
#include "features/prayer/domain/prayer_alert.h"
#include "features/prayer/domain/prayer_settings.h"

namespace orvanta {

// The lines under a time on the settings hub, joined by a line feed: the
// adhan line (obligatory times with the adhan on; the reciter's name, or the
// generic word when `reciterName` is none), the warning line (a pre-alert
// set), else "Notification only".
std::string prayerAlertSummary(PrayerTime time, const PrayerAlert& alert, const std::optional<std::string>& reciterName,
                               AppLanguage language);

// Pre-alert starts the dialog offers, in minutes (0: off).
inline constexpr std::array<int, 8> kPreAlertStartChoices = {0, 5, 10, 15, 20, 30, 45, 60};
// The index of `minutes` among the choices; 0 ("Off") for a value not offered.
int preAlertStartIndex(int minutes);
// 0, then each of 5, 10, 15 below the start.
std::vector<int> preAlertRepeatChoices(int startMinutes);
// The alert with the new start; a repeat that no longer fits becomes 0.
PrayerAlert withPreAlertStart(const PrayerAlert& alert, int startMinutes);
// "Warnings: 30، 20، 10 min before".
std::string preAlertListText(const PrayerAlert& alert, AppLanguage language);
// "Off", or "{minutes} min before".
std::string preAlertStartText(int startMinutes, AppLanguage language);
// The label of a repeat chip: "Only once" or "Every {minutes} min".
std::string preAlertRepeatText(int repeatMinutes, AppLanguage language);
// The wheel's label of a start choice: "Off" or "{minutes} min".
std::string preAlertWheelText(int startMinutes, AppLanguage language);

// The whole percentage of a volume (halves away from zero) with "%", or "٪"
// in Persian and Arabic.
std::string volumePercentText(double volume, AppLanguage language);
// "{label}: {percentage}".
std::string volumeLineText(const std::string& label, double volume, AppLanguage language);

// The method card's read-out: each label is a prayer time's name, each value
// the angle or rule of the method.
struct CalculationMethodLines {
  std::string fajrLabel, fajrValue;
  std::string maghribLabel, maghribValue;
  std::string ishaLabel, ishaValue;
  std::string midnightLabel, midnightValue;
  friend bool operator==(const CalculationMethodLines&, const CalculationMethodLines&) = default;
};
CalculationMethodLines calculationMethodLines(const PrayerMethod& method, AppLanguage language);

// "Today: {start} to {end}" for the fixed Asr rule on a day with Asr, both
// ends on their nearest minute in `zoneId`; none otherwise.
std::optional<std::string> asrVirtueWindowText(const PrayerSettings& settings, const PrayerTimesDay& today,
                                               std::string_view zoneId, AppLanguage language);

}  // namespace orvanta
