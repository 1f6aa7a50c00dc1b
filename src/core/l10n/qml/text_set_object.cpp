/*
 * Makes the texts and number formats of one language callable from QML. Calls convert their
 * QString arguments to UTF-8, pass them to the localizations object held here, and turn the answer
 * back into a QString. Plain numbers go to LanguageNumbers instead, with the language taken from
 * that same object, so texts and digits always agree. No lookup rule lives at this level.
 */
#include "core/l10n/qml/text_set_object.h"

#include "core/l10n/language_numbers.h"
#include "core/l10n/qml/qt_text.h"

namespace orvanta {

QString TextSetObject::localeName() const { return q(localizations_.localeName()); }

// The temporary std::string lives until the end of the whole expression, so a view of the key is
// still valid while q() copies the result. Splitting this into steps would need a named string to
// keep the key alive.
QString TextSetObject::text(const QString& key) const { return q(localizations_.text(key.toStdString())); }

// Takes the group by name, for callers that choose it at run time; the named functions below each
// serve one fixed kind of text.
QString TextSetObject::select(const QString& group, const QString& key) const {
  return q(localizations_.select(group.toStdString(), key.toStdString()));
}

QString TextSetObject::prayerMethodName(const QString& methodId) const {
  return q(localizations_.prayerMethodName(methodId.toStdString()));
}
// Weekdays, and the months below, are passed as text, and their range is not checked here.
QString TextSetObject::weekday(const QString& isoWeekday) const {
  return q(localizations_.weekday(isoWeekday.toStdString()));
}
QString TextSetObject::weekdayShort(const QString& isoWeekday) const {
  return q(localizations_.weekdayShort(isoWeekday.toStdString()));
}
QString TextSetObject::persianMonth(const QString& month) const {
  return q(localizations_.persianMonth(month.toStdString()));
}
QString TextSetObject::hijriMonth(const QString& month) const {
  return q(localizations_.hijriMonth(month.toStdString()));
}
QString TextSetObject::gregorianMonth(const QString& month) const {
  return q(localizations_.gregorianMonth(month.toStdString()));
}
QString TextSetObject::prayerTimeName(const QString& key) const {
  return q(localizations_.prayerTimeName(key.toStdString()));
}
QString TextSetObject::weatherCondition(const QString& key) const {
  return q(localizations_.weatherCondition(key.toStdString()));
}
QString TextSetObject::calendarName(const QString& calendarKey) const {
  return q(localizations_.calendarName(calendarKey.toStdString()));
}
// The count is text as well, unlike the 64-bit numbers taken by the map cache functions below.
QString TextSetObject::reminderInterval(const QString& count, const QString& frequency) const {
  return q(localizations_.reminderInterval(count.toStdString(), frequency.toStdString()));
}
QString TextSetObject::mapCacheDays(qint64 days) const { return q(localizations_.mapCacheDays(days)); }
QString TextSetObject::mapCacheMb(qint64 megabytes) const { return q(localizations_.mapCacheMb(megabytes)); }
// LanguageNumbers returns UTF-8, which is what fromStdString expects, so digits outside ASCII
// arrive intact.
QString TextSetObject::integer(qint64 n) const {
  return QString::fromStdString(LanguageNumbers::integer(localizations_.language(), n));
}
// For 1234567 an English set gives "1,234,567", where integer() gives "1234567".
QString TextSetObject::grouped(qint64 n) const {
  return QString::fromStdString(LanguageNumbers::grouped(localizations_.language(), n));
}

}  // namespace orvanta
