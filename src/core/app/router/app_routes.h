#pragma once

#include <optional>

#include <QString>

namespace orvanta {

// Builders of the locations that features open, so that no feature spells a
// path itself. Prayer times are passed by name ("fajr" … "midnight") and
// days as ISO day text.
namespace AppRoutes {

QString alertFor(const QString& prayerTime);
QString muezzinFor(const QString& prayerTime);
QString reminderNew(const std::optional<QString>& isoDay = std::nullopt);
QString reminderEdit(const QString& id, const std::optional<QString>& occurrenceIsoDay = std::nullopt);

// encodeURIComponent: everything but A–Z a–z 0–9 - _ . ! ~ * ' ( ) is
// percent-encoded as UTF-8.
QString encodeUriComponent(const QString& text);

}  // namespace AppRoutes
}  // namespace orvanta
