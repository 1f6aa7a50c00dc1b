// Persian texts use standard spelling with zero-width non-joiners ("\u200c")
// between the parts of compound words.
#include "app/shell/shell_texts.h"

#include <string_view>

namespace orvanta::ShellTexts {
namespace {

struct Entry {
  std::string_view key;
  std::string_view english;
  std::string_view persian;
  std::string_view arabic;
};

constexpr Entry kTexts[] = {
    {"productName", "Orvanta", "اورانتا", "اورانتا"},
    {"home", "Home", "خانه", "الرئيسية"},
    {"menu", "Menu", "منو", "القائمة"},
    {"back", "Back", "بازگشت", "رجوع"},
    {"versionLabel", "Version ", "نسخه ", "الإصدار "},
    {"themeSwitch", "Switch day and night theme", "تغییر پوسته روز و شب", "تبديل مظهر النهار والليل"},
    {"browserFailed", "Could not open the browser.", "باز کردن مرورگر ممکن نشد.", "تعذر فتح المتصفح."},
    {"comingSoon", "This page is being prepared.", "این صفحه در حال آماده\u200cسازی است.",
     "هذه الصفحة قيد الإعداد."},
    // Drawer entries.
    {"drawerSettings", "App settings", "تنظیمات برنامه", "إعدادات التطبيق"},
    {"drawerCity", "Location settings (choose city)", "تنظیمات مکان (انتخاب شهر)",
     "إعدادات المكان (اختيار المدينة)"},
    {"drawerQibla", "Qibla", "قبله\u200cنما", "القبلة"},
    {"drawerOccasions", "Occasions", "مناسبت\u200cها", "المناسبات"},
    {"drawerBackup", "Backup or restore", "پشتیبان\u200cگیری یا بازیابی", "نسخ احتياطي أو استعادة"},
    {"drawerInbox", "Inbox", "صندوق پیام", "صندوق الرسائل"},
    {"drawerUpdate", "Update app", "به\u200cروزرسانی برنامه", "تحديث التطبيق"},
    {"drawerOtherApps", "Our other apps", "سایر تولیدات ما", "تطبيقاتنا الأخرى"},
    {"drawerContact", "Contact us", "ارتباط با ما", "اتصل بنا"},
    {"drawerIranMap", "Iran map", "نقشهٔ ایران", "خريطة إيران"},
    // Titles of pages.
    {"titleMapSettings", "Map settings", "تنظیمات نقشه", "إعدادات الخريطة"},
    {"titleWidgets", "Home widgets", "ابزارک\u200cهای صفحهٔ خانه", "أدوات الشاشة الرئيسية"},
    {"titlePersistentNotification", "Persistent notification", "اعلان ماندگار", "الإشعار الدائم"},
    {"titleVoice", "Voice and speaking clock", "صدا و ساعت گویا", "الصوت والساعة الناطقة"},
    {"titleWidgetConfiguration", "Widget settings", "تنظیمات ابزارک", "إعدادات الأداة"},
    {"titleReliability", "Adhan reliability", "اطمینان از پخش اذان", "موثوقية تشغيل الأذان"},
    {"titleAirStations", "Air quality stations", "ایستگاه\u200cهای کیفیت هوا", "محطات جودة الهواء"},
    {"titlePrayerSettings", "Prayer time settings", "تنظیمات اوقات شرعی", "إعدادات أوقات الصلاة"},
    {"titleMonthlyPrayerTimes", "Monthly prayer times", "اوقات شرعی ماه", "أوقات الصلاة الشهرية"},
    {"titleWorkShiftSettings", "Work shifts", "شیفت کاری", "نوبات العمل"},
    {"titleWorkShiftSchedule", "Shift schedule", "برنامهٔ شیفت", "جدول النوبات"},
    {"titleMuezzin", "Choose muezzin", "انتخاب مؤذن", "اختيار المؤذن"},
    {"titleCalculations", "Calculation settings", "تنظیمات محاسبه", "إعدادات الحساب"},
    {"titlePrayerAlert", "Prayer alert", "اعلان وقت نماز", "تنبيه وقت الصلاة"},
    {"titleReminders", "Reminders", "یادآورها", "التذكيرات"},
    {"titleNewReminder", "New reminder", "یادآور جدید", "تذكير جديد"},
    {"titleEditReminder", "Edit reminder", "ویرایش یادآور", "تعديل التذكير"},
};

QString pick(const Entry& entry, AppLanguage language) {
  std::string_view text = entry.english;
  if (language == AppLanguage::persian) text = entry.persian;
  if (language == AppLanguage::arabic) text = entry.arabic;
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString titleKeyOf(const QString& page, const QVariantMap& arguments) {
  if (page == QLatin1String("SettingsScreen")) return QStringLiteral("drawerSettings");
  if (page == QLatin1String("CityPickerScreen")) {
    return arguments.value(QStringLiteral("mapOnly")).toBool() ? QStringLiteral("drawerIranMap")
                                                                : QStringLiteral("drawerCity");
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
  if (page == QLatin1String("QiblaScreen")) return QStringLiteral("drawerQibla");
  if (page == QLatin1String("RemindersScreen")) return QStringLiteral("titleReminders");
  if (page == QLatin1String("ReminderEditorScreen")) {
    return arguments.value(QStringLiteral("isNew")).toBool() ? QStringLiteral("titleNewReminder")
                                                              : QStringLiteral("titleEditReminder");
  }
  return QStringLiteral("productName");
}

QVariantMap crumb(const QString& key, const char* path, AppLanguage language) {
  return QVariantMap{{QStringLiteral("label"), text(key, language)}, {QStringLiteral("path"), QString::fromLatin1(path)}};
}

}  // namespace

QString text(const QString& key, AppLanguage language) {
  for (const Entry& entry : kTexts) {
    if (QLatin1String(entry.key.data(), qsizetype(entry.key.size())) == key) return pick(entry, language);
  }
  return key;
}

QVariantMap all(AppLanguage language) {
  QVariantMap texts;
  for (const Entry& entry : kTexts) {
    texts.insert(QString::fromLatin1(entry.key.data(), qsizetype(entry.key.size())), pick(entry, language));
  }
  return texts;
}

QString pageTitle(const QString& page, const QVariantMap& arguments, AppLanguage language) {
  return text(titleKeyOf(page, arguments), language);
}

QVariantList pageParents(const QString& page, const QVariantMap& arguments, AppLanguage language) {
  const auto settings = [&] { return crumb(QStringLiteral("drawerSettings"), "/settings", language); };
  const auto prayerSettings = [&] { return crumb(QStringLiteral("titlePrayerSettings"), "/prayer-settings", language); };
  if (page == QLatin1String("MapSettingsScreen") || page == QLatin1String("PersistentNotificationScreen") ||
      page == QLatin1String("VoiceSettingsScreen") || page == QLatin1String("WorkShiftSettingsScreen") ||
      page == QLatin1String("CalculationSettingsScreen") || page == QLatin1String("PrayerSettingsScreen")) {
    return {settings()};
  }
  if (page == QLatin1String("CityPickerScreen") && !arguments.value(QStringLiteral("mapOnly")).toBool()) {
    return {settings()};
  }
  if (page == QLatin1String("PrayerReliabilityScreen") || page == QLatin1String("PrayerAlertSettingsScreen")) {
    return {settings(), prayerSettings()};
  }
  if (page == QLatin1String("MuezzinPickerScreen")) {
    const QString time = arguments.value(QStringLiteral("time")).toString();
    return {settings(), prayerSettings(),
            QVariantMap{{QStringLiteral("label"), text(QStringLiteral("titlePrayerAlert"), language)},
                        {QStringLiteral("path"), QStringLiteral("/prayer-settings/time/") + time}}};
  }
  if (page == QLatin1String("HomeWidgetConfigurationScreen")) {
    return {crumb(QStringLiteral("titleWidgets"), "/widgets", language)};
  }
  if (page == QLatin1String("WorkShiftScheduleScreen")) {
    return {crumb(QStringLiteral("titleWorkShiftSettings"), "/settings/work-shifts", language)};
  }
  if (page == QLatin1String("ReminderEditorScreen")) {
    return {crumb(QStringLiteral("titleReminders"), "/reminders", language)};
  }
  return {};
}

}  // namespace orvanta::ShellTexts
