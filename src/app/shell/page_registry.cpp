/*
 * Maps the page names of the route table to the QML component that shows each one. fileOf()
 * searches a fixed table, and componentUrl() turns the result into a URL inside the Orvanta
 * module. An empty answer from the search is the one signal for "not listed", and componentUrl()
 * answers it with the placeholder page. There is no mutable state, so the functions can be called
 * in any order.
 */
#include "app/shell/page_registry.h"

#include <string_view>

namespace orvanta::PageRegistry {
namespace {

// Both views point at string literals, which live as long as the program, so the table needs no
// allocation or start-up code.
struct Entry {
  std::string_view page;
  std::string_view file;  // relative to the Orvanta module's root
};

// Add a screen here once it exists.
constexpr Entry kPages[] = {
    {"DashboardScreen", "features/home/presentation/DashboardScreen.qml"},
    {"SettingsScreen", "features/settings/presentation/SettingsScreen.qml"},
    {"RemindersScreen", "features/reminders/presentation/RemindersScreen.qml"},
    {"ReminderEditorScreen", "features/reminders/presentation/ReminderEditorScreen.qml"},
    {"BackupScreen", "features/backup/presentation/BackupScreen.qml"},
    {"InboxScreen", "features/inbox/presentation/InboxScreen.qml"},
    {"MonthOccasionsScreen", "features/occasions/presentation/MonthOccasionsScreen.qml"},
    {"StationAirQualityScreen", "features/weather/presentation/StationAirQualityScreen.qml"},
    {"MapSettingsScreen", "features/map/presentation/MapSettingsScreen.qml"},
    {"HomeWidgetGallery", "features/home_widgets/presentation/HomeWidgetGallery.qml"},
    {"HomeWidgetConfigurationScreen", "features/home_widgets/presentation/HomeWidgetConfigurationScreen.qml"},
    {"PersistentNotificationScreen", "features/home_widgets/presentation/PersistentNotificationScreen.qml"},
    {"MuezzinPickerScreen", "features/prayer/presentation/MuezzinPickerScreen.qml"},
    {"PrayerReliabilityScreen", "features/prayer/presentation/PrayerReliabilityScreen.qml"},
    {"PrayerSettingsScreen", "features/prayer/presentation/PrayerSettingsScreen.qml"},
    {"CalculationSettingsScreen", "features/prayer/presentation/CalculationSettingsScreen.qml"},
    {"PrayerAlertSettingsScreen", "features/prayer/presentation/PrayerAlertSettingsScreen.qml"},
    {"VoiceSettingsScreen", "features/prayer/presentation/VoiceSettingsScreen.qml"},
    {"MonthlyPrayerTimesScreen", "features/prayer/presentation/MonthlyPrayerTimesScreen.qml"},
    {"WorkShiftSettingsScreen", "features/work_shift/presentation/WorkShiftSettingsScreen.qml"},
    {"WorkShiftScheduleScreen", "features/work_shift/presentation/WorkShiftScheduleScreen.qml"},
    {"CityPickerScreen", "features/weather/presentation/CityPickerScreen.qml"},
    {"QiblaScreen", "features/qibla/presentation/QiblaScreen.qml"},
};

// Joins by plain text, so `file` must be relative and have no leading slash.
QUrl moduleUrl(const QString& file) { return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/") + file); }

}  // namespace

// Compares the whole name with case, so "settingsscreen" finds nothing. The first match wins: a
// second entry for the same page would never be reached.
QString fileOf(const QString& page) {
  for (const Entry& entry : kPages) {
    if (QLatin1String(entry.page.data(), qsizetype(entry.page.size())) == page) {
      return QString::fromLatin1(entry.file.data(), qsizetype(entry.file.size()));
    }
  }
  return {};
}

QUrl placeholderUrl() { return moduleUrl(QStringLiteral("app/shell/ShellPlaceholderPage.qml")); }

// "QiblaScreen" gives "qrc:/qt/qml/Orvanta/features/qibla/presentation/QiblaScreen.qml"; an
// unknown name gives the placeholder's URL, so the caller gets a page to load either way.
QUrl componentUrl(const QString& page) {
  const QString file = fileOf(page);
  return file.isEmpty() ? placeholderUrl() : moduleUrl(file);
}

}  // namespace orvanta::PageRegistry
