/*
 * Builds location text by concatenation; only the reminder id is percent-encoded, while names and
 * days go in as given.
 */
#include "core/app/router/app_routes.h"

#include <QUrl>

namespace orvanta::AppRoutes {

QString alertFor(const QString& prayerTime) { return QStringLiteral("/prayer-settings/time/") + prayerTime; }

QString muezzinFor(const QString& prayerTime) { return QStringLiteral("/prayer-settings/adhan?time=") + prayerTime; }

QString reminderNew(const std::optional<QString>& isoDay) {
  if (!isoDay) return QStringLiteral("/reminders/new");
  return QStringLiteral("/reminders/new?date=") + *isoDay;
}

QString reminderEdit(const QString& id, const std::optional<QString>& occurrenceIsoDay) {
  // A raw "/" in an id would split it into two segments and miss the ":id" route; "a/b" becomes
  // "a%2Fb", which the matcher decodes again.
  QString location = QStringLiteral("/reminders/") + encodeUriComponent(id);
  if (occurrenceIsoDay) location += QStringLiteral("?occurrence=") + *occurrenceIsoDay;
  return location;
}

QString encodeUriComponent(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

}  // namespace orvanta::AppRoutes
