/*
 * Builds the complete tray content in one pass from its arguments: texts and direction from the
 * language, then the day number and the date if the mode has a calendar.
 */
#include "features/desktop/domain/windows_tray_content.h"

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/l10n/app_localizations.h"

namespace orvanta {

WindowsTrayContent WindowsTrayContent::compute(WindowsTrayMode mode, AppLanguage language, IsoDay today,
                                               const CalendarConverter& converter) {
  const AppLocalizations texts = lookupAppLocalizations(languageCode(language));
  WindowsTrayContent content;
  content.open = std::string(texts.text("trayOpen"));
  content.exit = std::string(texts.text("trayExit"));
  // Persian script names the product for Arabic readers too.
  content.tooltip = language == AppLanguage::english ? "Orvanta" : "اورانتا";
  content.rtl = language != AppLanguage::english;
  // Without a calendar the number stays empty and the tooltip is the bare product name. With one,
  // day 5 gives a number of 5 in that calendar's digits, whatever the interface language.
  if (const auto calendar = windowsTrayModeCalendar(mode)) {
    const CalendarDate date = converter.fromIsoDate(today, *calendar).date;
    content.number = CalendarDigits::format(*calendar, date.day());
    content.tooltip += " · " + CalendarDateFormatter(texts).full(date, IsoDates::isoWeekday(today));
  }
  return content;
}

}  // namespace orvanta
