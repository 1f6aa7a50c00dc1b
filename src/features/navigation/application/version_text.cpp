/*
 * Formats the app version for the drawer, converting digits last so that those of the name and of
 * the code both follow the calendar.
 */
#include "features/navigation/application/version_text.h"

#include "core/calendar/formatting/calendar_digits.h"

namespace orvanta {

QString drawerVersionText(const std::optional<AppVersion>& version, CalendarSystem primaryCalendar) {
  QString text;
  if (!version) {
    text = QStringLiteral("…");
  } else if (version->code < 1) {
    text = version->name;
  } else {
    text = QStringLiteral("%1 (%2)").arg(version->name).arg(version->code);
  }
  return QString::fromStdString(CalendarDigits::apply(primaryCalendar, text.toStdString()));
}

}  // namespace orvanta
