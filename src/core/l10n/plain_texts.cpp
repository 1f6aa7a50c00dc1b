// Plain texts, looked up by name with AppLocalizations::text (C++) or
// Localization.texts.text(name) (QML). Keep one block per area, keys in lower
// camel case, every text in all three languages; Persian in standard spelling
// with zero-width non-joiners ("\u200c") in compound words.
#include "core/l10n/text_tables.h"

namespace orvanta::text_tables {

namespace {

// The strings of a row fill LocalizedText by position: key, English, Persian, Arabic. Nothing
// checks this order, so swapped languages compile and show up only on screen. A row with too few
// strings also compiles and leaves the remaining texts empty. Keys must be unique across all
// blocks, not just within one, because the lookup index keeps the first of two equal keys.
// Adjacent literals are joined without a space, so a long text split over lines needs its space
// inside the quotes, as in "calculation by " followed by "one or two days".
constexpr LocalizedText kPlainTexts[] = {
    // Parts of composed texts.
    {"reminderIntervalEvery", "Every", "هر", "كل"},
    {"mapCacheDaysUnit", "days", "روز", "يوم"},
    {"mapCacheMbUnit", "MB", "مگابایت", "ميغابايت"},
    {"monthNumberLabel", "month", "ماه", "الشهر"},

    // Shared components.
    {"loadingLabel", "Loading…", "در حال بارگذاری…", "جارٍ التحميل…"},
    {"errorViewTitle", "Couldn't load the information", "دریافت اطلاعات ممکن نشد", "تعذّر جلب المعلومات"},
    {"errorViewRetry", "Try again", "تلاش دوباره", "إعادة المحاولة"},
    {"clockHour", "Hour", "ساعت", "الساعة"},
    {"clockMinute", "Minute", "دقیقه", "الدقيقة"},

    // Adhan playback.
    {"adhanNoSound", "This sound is not on this computer.", "این صدا روی این رایانه نیست.",
     "هذا الصوت غير موجود على هذا الحاسوب."},

    // Settings screen.
    {"settingsTitle", "Settings", "تنظیمات", "الإعدادات"},
    {"settingsChooseCity", "Choose city", "انتخاب شهر", "اختيار المدينة"},
    {"settingsVoiceTitle", "Voice settings", "تنظیمات گوینده", "إعدادات الصوت"},
    {"settingsVoiceSubtitle", "Speaking clock, volume and spoken alerts", "ساعت\u200cگو، بلندی صدا و هشدارهای گوینده",
     "الساعة الناطقة ومستوى الصوت وتنبيهات المذيع"},
    {"settingsPrayerTitle", "Prayer time settings", "تنظیمات اوقات شرعی", "إعدادات أوقات الصلاة"},
    {"settingsPrayerSubtitle", "Alerts, calculations, speaking clock", "هشدار، محاسبات، ساعت\u200cگو",
     "التنبيه، الحسابات، الساعة الناطقة"},
    {"settingsCalculationTitle", "Calculation settings", "تنظیمات محاسبات", "إعدادات الحساب"},
    {"settingsCalculationSubtitle", "Prayer-time method, official clock change and Hijri correction",
     "روش اوقات شرعی، تغییر ساعت رسمی و اصلاح تاریخ قمری",
     "طريقة الأوقات وتغيير الساعة الرسمية وتصحيح التاريخ الهجري"},
    {"settingsCalendarTitle", "Primary calendar", "تقویم اصلی", "التقويم الأساسي"},
    {"settingsCalendarSubtitle", "The primary calendar is chosen independently of the interface language.",
     "تقویم اصلی مستقل از زبان رابط انتخاب می\u200cشود.", "يُختار التقويم الأساسي بشكل مستقل عن لغة الواجهة."},
    {"settingsShowOtherCalendars", "Also show the other calendars' dates", "نمایش هم\u200cزمان تاریخ تقویم\u200cهای دیگر",
     "عرض تواريخ التقويمات الأخرى في الوقت نفسه"},
    {"settingsMoonInScorpioTitle", "Show Moon in Scorpio on the calendar", "نمایش ایام قمر در عقرب روی تقویم",
     "عرض أيام القمر في العقرب على التقويم"},
    {"settingsMoonInScorpioSubtitle",
     "When the Moon enters and leaves Scorpio, calculated astronomically in Tehran time",
     "ورود و خروج ماه از برج عقرب، با محاسبه نجومی و به وقت تهران",
     "دخول القمر برج العقرب وخروجه منه، بحساب فلكي وبتوقيت طهران"},
    {"settingsTrayTitle", "Windows notification area icon", "آیکن کنار ساعت ویندوز", "أيقونة شريط مهام ويندوز"},
    {"settingsTraySubtitle", "Choose the app logo or the day of the month to display next to the Windows clock.",
     "لوگو یا شمارهٔ روز را برای نمایش در ناحیهٔ اعلان ویندوز انتخاب کنید.",
     "اختر الشعار أو رقم اليوم لعرضه في منطقة إشعارات ويندوز."},
    {"settingsTrayLogo", "App logo", "لوگوی برنامه", "شعار التطبيق"},
    {"settingsLanguageTitle", "Interface language", "زبان رابط", "لغة الواجهة"},
    {"settingsThemeTitle", "Theme", "پوسته", "المظهر"},
    {"settingsPaletteTitle", "Color palette", "پالت رنگی", "لوحة الألوان"},
    {"settingsTextSizeTitle", "Text size", "اندازه متن", "حجم النص"},
    {"settingsTextSizePreview", "Preview: the sky is clear today and the weather will be pleasant.",
     "پیش\u200cنمایش: امروز آسمان صاف است و دمای هوا مطبوع خواهد بود.",
     "معاينة: السماء صافية اليوم والطقس سيكون معتدلًا."},
    {"settingsTextSizeReset", "Reset to default size", "بازگشت به اندازه پیش\u200cفرض", "العودة إلى الحجم الافتراضي"},
    {"settingsReadabilityTitle", "Calendar and prayer time readability", "خوانایی تقویم و اوقات شرعی",
     "وضوح التقويم وأوقات الصلاة"},
    {"settingsDayNumberSize", "Day number size", "اندازهٔ عدد روز", "حجم رقم اليوم"},
    {"settingsPrayerTimeSize", "Prayer time size", "اندازهٔ ساعت اوقات شرعی", "حجم أرقام أوقات الصلاة"},
    {"settingsMapTitle", "Map settings", "تنظیمات نقشه", "إعدادات الخرائط"},
    // Values of the settings.
    {"themeSystem", "System", "سیستم", "النظام"},
    {"themeLight", "Light", "روشن", "فاتح"},
    {"themeDark", "Dark", "تاریک", "داكن"},
    {"paletteEmerald", "Emerald", "زمردی", "زمردي"},
    {"paletteOcean", "Ocean", "اقیانوسی", "محيطي"},
    {"paletteForest", "Forest", "جنگلی", "غابي"},
    {"paletteSunset", "Sunset", "غروب", "غروب"},
    {"paletteLilac", "Lilac", "یاسی", "ليلكي"},
    {"palettePeach", "Peach", "گلبهی", "خوخي"},
    {"paletteLapis", "Lapis", "لاجوردی", "لازوردي"},
    {"paletteSaffron", "Saffron", "زعفرانی", "زعفراني"},
    // Each language is named in its own language, whatever the interface's.
    {"languageNameFa", "فارسی", "فارسی", "فارسی"},
    {"languageNameAr", "العربية", "العربية", "العربية"},
    {"languageNameEn", "English", "English", "English"},
    // The hijri date offset section.
    {"hijriOffsetTitle", "Hijri date offset", "اختلاف روز تاریخ قمری", "فرق الأيام في التاريخ الهجري"},
    {"hijriOffsetSubtitle",
     "The official Hijri date depends on the sighting of the crescent moon and may differ from the calculation by "
     "one or two days. The server sets an offset for each Hijri year and month. A manual value applies only to the "
     "current Hijri month and replaces the server value for that month.",
     "تاریخ قمری رسمی به رؤیت هلال بستگی دارد و ممکن است با محاسبه یک یا دو روز فرق داشته باشد. سرور اختلاف را "
     "به\u200cازای هر سال و ماه قمری تعیین می\u200cکند. تنظیم دستی فقط روی ماه قمری فعلی اعمال می\u200cشود و مقدار سرور همان ماه را "
     "جایگزین می\u200cکند.",
     "يعتمد التاريخ الهجري الرسمي على رؤية الهلال وقد يختلف عن الحساب بيوم أو يومين. يحدد الخادم فرقًا لكل سنة وشهر "
     "هجري. يُطبّق الإعداد اليدوي على الشهر الهجري الحالي فقط ويحل محل قيمة الخادم لهذا الشهر."},
    // "Automatic (" + value + ")".
    {"hijriOffsetAutomaticPrefix", "Automatic (", "خودکار (", "تلقائي ("},
    {"hijriOffsetToday", "Today in the Hijri calendar:", "امروز به هجری قمری:", "اليوم بالتقويم الهجري:"},

    // Application shell: product, bar, drawer, page titles.
    {"productName", "Orvanta", "اورانتا", "اورانتا"},
    {"home", "Home", "خانه", "الرئيسية"},
    {"menu", "Menu", "منو", "القائمة"},
    {"back", "Back", "بازگشت", "رجوع"},
    {"versionLabel", "Version", "نسخه", "الإصدار"},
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

    // Managed map: captions and the retry button.
    {"mapCaptionCached", "Showing cached map", "نمایش از حافظهٔ نقشه", "عرض الخريطة المحفوظة"},
    {"mapCaptionUnavailable", "Map unavailable.", "نقشه در دسترس نیست.", "الخريطة غير متاحة."},
    {"mapCaptionLoading", "Loading map", "در حال دریافت نقشه", "جارٍ تحميل الخريطة"},
    {"mapCaptionSatelliteUnavailable", "Satellite imagery is unavailable. Showing the street map.",
     "نمای ماهواره\u200cای در دسترس نیست. نقشهٔ خیابانی نمایش داده می\u200cشود.",
     "صور الأقمار الصناعية غير متاحة. تُعرض خريطة الشوارع."},
    {"mapCaptionFallback", "Street map fallback", "نقشهٔ خیابانی جایگزین", "عرض خريطة الشوارع البديلة"},
    {"mapCaptionIran", "Iran map", "نقشهٔ ایران", "خريطة إيران"},
    {"mapRetry", "Retry", "تلاش دوباره", "إعادة المحاولة"},

    // Map settings screen.
    {"mapSettingsCacheTitle", "Iran map cache", "حافظهٔ نقشهٔ ایران", "ذاكرة خريطة إيران"},
    {"mapSettingsCacheSize", "Cache size limit", "سقف حافظهٔ نقشه", "الحد الأقصى لحجم الذاكرة"},
    {"mapSettingsRetention", "Retention for unused tiles", "مدت نگهداری کاشی\u200cهای استفاده\u200cنشده",
     "مدة الاحتفاظ بالبلاطات غير المستخدمة"},
    {"mapSettingsClear", "Clear Iran map cache", "پاک کردن حافظهٔ نقشهٔ ایران", "مسح ذاكرة خريطة إيران"},
    {"mapSettingsCleared", "Iran map cache cleared.", "حافظهٔ نقشهٔ ایران پاک شد.", "مُسحت ذاكرة خريطة إيران."},
    {"mapSettingsSaveFailed", "Couldn’t save map settings.", "ذخیرهٔ تنظیمات نقشه ممکن نشد.",
     "تعذّر حفظ إعدادات الخريطة."},
};

}  // namespace

// The span takes its length from the array, so a new row is included without changing a count. The
// array lives as long as the program, which the index in localized_text.cpp depends on: it keeps
// pointers to these very rows, and findLocalizedText hands them out. Returning a span of a
// temporary or of a container that can grow would leave those pointers dangling. Row order matters
// only for repeated keys, since the search goes by hash, so blocks can be rearranged freely. These
// rows are registered as the group text_groups::plain, and a search for them has to name that
// group.
std::span<const LocalizedText> plainTexts() { return kPlainTexts; }

}  // namespace orvanta::text_tables
