// The shell's texts live with all the others in the plain text table of the
// interface languages; this file adds what is particular to routed pages:
// their titles and logical parents.
#include "app/shell/shell_texts.h"

#include <string>
#include <string_view>

#include "core/l10n/app_localizations.h"
#include "core/l10n/text_tables.h"

namespace orvanta::ShellTexts {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString pick(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Returns a key of the text table, not a text, so that the choice of title stays independent of
// the language. An argument missing from the map reads as false: CityPickerScreen without
// "mapOnly" gets "pickerTitle", and ReminderEditorScreen without "isNew" gets the title for
// editing.
QString titleKeyOf(const QString& page, const QVariantMap& arguments) {
  if (page == QLatin1String("SettingsScreen")) return QStringLiteral("drawerSettings");
  if (page == QLatin1String("CityPickerScreen")) {
    return arguments.value(QStringLiteral("mapOnly")).toBool() ? QStringLiteral("drawerIranMap")
                                                                : QStringLiteral("pickerTitle");
  }
  if (page == QLatin1String("MapSettingsScreen")) return QStringLiteral("titleMapSettings");
  if (page == QLatin1String("BackupScreen")) return QStringLiteral("drawerBackup");
  if (page == QLatin1String("InboxScreen")) return QStringLiteral("drawerInbox");
  if (page == QLatin1String("HomeWidgetGallery")) return QStringLiteral("titleWidgets");
  if (page == QLatin1String("PersistentNotificationScreen")) return QStringLiteral("titlePersistentNotification");
  if (page == QLatin1String("VoiceSettingsScreen")) return QStringLiteral("titleVoice");
  if (page == QLatin1String("HomeWidgetConfigurationScreen")) return QStringLiteral("titleWidgetConfiguration");
  if (page == QLatin1String("PrayerReliabilityScreen")) return QStringLiteral("titleReliability");
  if (page == QLatin1String("StationAirQualityScreen")) return QStringLiteral("titleAirStations");
  if (page == QLatin1String("PrayerSettingsScreen")) return QStringLiteral("titlePrayerSettings");
  if (page == QLatin1String("MonthlyPrayerTimesScreen")) return QStringLiteral("titleMonthlyPrayerTimes");
  if (page == QLatin1String("WorkShiftSettingsScreen")) return QStringLiteral("titleWorkShiftSettings");
  if (page == QLatin1String("WorkShiftScheduleScreen")) return QStringLiteral("titleWorkShiftSchedule");
  if (page == QLatin1String("MuezzinPickerScreen")) return QStringLiteral("titleMuezzin");
  if (page == QLatin1String("CalculationSettingsScreen")) return QStringLiteral("titleCalculations");
  if (page == QLatin1String("PrayerAlertSettingsScreen")) return QStringLiteral("titlePrayerAlert");
  if (page == QLatin1String("QiblaScreen")) return QStringLiteral("qiblaTitle");
  if (page == QLatin1String("RemindersScreen")) return QStringLiteral("titleReminders");
  if (page == QLatin1String("ReminderEditorScreen")) {
    return arguments.value(QStringLiteral("isNew")).toBool() ? QStringLiteral("titleNewReminder")
                                                              : QStringLiteral("titleEditReminder");
  }
  // Pages with no case above, such as DashboardScreen, are titled with the product's name.
  return QStringLiteral("productName");
}

// Builds one breadcrumb in the {label, path} form that Router::openCrumb() takes. The path must be
// one the route table knows, as a tap navigates by it.
QVariantMap crumb(const QString& key, const char* path, AppLanguage language) {
  return QVariantMap{{QStringLiteral("label"), text(key, language)}, {QStringLiteral("path"), QString::fromLatin1(path)}};
}

}  // namespace

// A key without a text comes back as itself, so a misspelt key shows up on screen instead of
// leaving a blank.
QString text(const QString& key, AppLanguage language) {
  const std::string_view found = AppLocalizations(language).text(key.toStdString());
  return found.empty() ? key : pick(found);
}

// Builds the whole map anew on each call. Unlike text(), it puts no key in place of an empty
// entry.
QVariantMap all(AppLanguage language) {
  QVariantMap texts;
  for (const LocalizedText& entry : text_tables::plainTexts()) {
    texts.insert(QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())), pick(entry.in(language)));
  }
  return texts;
}

QString pageTitle(const QString& page, const QVariantMap& arguments, AppLanguage language) {
  return text(titleKeyOf(page, arguments), language);
}

// Lists the logical parents from the outermost to the nearest, whatever pages the user really came
// through. The first matching case returns, so a page belongs in one case only. The page itself is
// not in the list.
QVariantList pageParents(const QString& page, const QVariantMap& arguments, AppLanguage language) {
  // The two crumbs shared by several pages are lambdas, so their labels are looked up only for a
  // page that uses them.
  const auto settings = [&] { return crumb(QStringLiteral("drawerSettings"), "/settings", language); };
  const auto prayerSettings = [&] { return crumb(QStringLiteral("titlePrayerSettings"), "/prayer-settings", language); };
  if (page == QLatin1String("MapSettingsScreen") || page == QLatin1String("PersistentNotificationScreen") ||
      page == QLatin1String("VoiceSettingsScreen") || page == QLatin1String("WorkShiftSettingsScreen") ||
      page == QLatin1String("CalculationSettingsScreen") || page == QLatin1String("PrayerSettingsScreen")) {
    return {settings()};
  }
  // The picker leads back to the settings only when they opened it.
  if (page == QLatin1String("CityPickerScreen") && !arguments.value(QStringLiteral("mapOnly")).toBool() &&
      arguments.value(QStringLiteral("openedFromSettings")).toBool()) {
    return {settings()};
  }
  // These pages sit one level deeper, so the prayer settings follow the general settings in the
  // row.
  if (page == QLatin1String("PrayerReliabilityScreen") || page == QLatin1String("PrayerAlertSettingsScreen")) {
    return {settings(), prayerSettings()};
  }
  // The third crumb leads to the alert page of the same prayer time, so its path carries the
  // "time" argument: "asr" gives "/prayer-settings/time/asr". crumb() is not used for it because
  // that takes a fixed path.
  if (page == QLatin1String("MuezzinPickerScreen")) {
    const QString time = arguments.value(QStringLiteral("time")).toString();
    return {settings(), prayerSettings(),
            QVariantMap{{QStringLiteral("label"), text(QStringLiteral("titlePrayerAlert"), language)},
                        {QStringLiteral("path"), QStringLiteral("/prayer-settings/time/") + time}}};
  }
  if (page == QLatin1String("HomeWidgetConfigurationScreen")) {
    return {crumb(QStringLiteral("titleWidgets"), "/widgets", language)};
  }
  // Gives the work shift settings as the only parent; the general settings are not repeated above
  // them, although that page lists them as its own parent.
  if (page == QLatin1String("WorkShiftScheduleScreen")) {
    return {crumb(QStringLiteral("titleWorkShiftSettings"), "/settings/work-shifts", language)};
  }
  if (page == QLatin1String("ReminderEditorScreen")) {
    return {crumb(QStringLiteral("titleReminders"), "/reminders", language)};
  }
  // An empty list means the page has no logical parent. Pages unknown to this function end here
  // too.
  return {};
}

}  // namespace orvanta::ShellTexts
