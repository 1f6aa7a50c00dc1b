// Plain texts, looked up by name with AppLocalizations::text (C++) or
// Localization.texts.text(name) (QML). Keep one block per area, keys in lower
// camel case, every text in all three languages; Persian in standard spelling
// with zero-width non-joiners ("\u200c") in compound words.
#include "core/l10n/text_tables.h"

namespace orvanta::text_tables {

namespace {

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
    {"trayOpen", "Open Orvanta", "باز کردن اورانتا", "فتح اورانتا"},

    // Inbox and notice dialog.
    {"inboxTitle", "Inbox", "صندوق پیام", "صندوق الرسائل"},
    {"inboxEmpty", "Your inbox is empty.", "صندوق پیام خالی است.", "صندوق الرسائل فارغ."},
    {"inboxNew", "New", "جدید", "جديد"},
    {"inboxClose", "Close", "بستن", "إغلاق"},
    {"inboxSubmit", "Submit answers", "ثبت پاسخ\u200cها", "إرسال الإجابات"},
    {"inboxAnswerHint", "Your answer", "پاسخ شما", "إجابتك"},

    // Contact form.
    {"contactTitle", "Contact us", "ارتباط با ما", "اتصل بنا"},
    {"contactSentTitle", "Message sent", "پیام ارسال شد", "أُرسلت الرسالة"},
    {"contactMobile", "Mobile number (optional)", "شماره موبایل (اختیاری)", "رقم الهاتف المحمول (اختياري)"},
    {"contactSubject", "Subject", "عنوان پیام", "عنوان الرسالة"},
    {"contactMessage", "Message", "متن پیام", "نص الرسالة"},
    {"contactSend", "Send message", "ارسال پیام", "إرسال الرسالة"},
    {"contactSending", "Sending…", "در حال ارسال…", "جارٍ الإرسال…"},
    {"contactMobileInvalid", "Check your mobile number.", "شماره موبایل را بررسی کنید.",
     "تحقّق من رقم الهاتف المحمول."},
    {"contactSubjectInvalid", "Enter a subject on a single line.", "عنوان پیام را در یک سطر وارد کنید.",
     "أدخل عنوان الرسالة في سطر واحد."},
    {"contactMessageInvalid", "Enter a message (up to 3,000 characters).",
     "متن پیام را وارد کنید (حداکثر ۳۰۰۰ نویسه).", "أدخل نص الرسالة (٣٠٠٠ حرف كحد أقصى)."},
    {"contactResultInvalid", "Check the form and try again.", "لطفاً اطلاعات فرم را بررسی کنید.",
     "يُرجى التحقّق من معلومات النموذج."},
    {"contactResultBusy", "You’ve reached the message limit. Please try again later.",
     "تعداد پیام\u200cهای ارسالی به سقف مجاز رسیده است. کمی بعد دوباره تلاش کنید.",
     "بلغت الحدّ المسموح به لإرسال الرسائل. حاول مجددًا بعد قليل."},
    {"contactResultFailed", "Couldn't send the message. Check your connection and try again.",
     "ارسال پیام انجام نشد. اتصال اینترنت را بررسی کنید و دوباره تلاش کنید.",
     "تعذّر إرسال الرسالة. تحقّق من اتصالك بالإنترنت وحاول مجددًا."},
    {"contactAfterSending", "Support replies will appear in your Orvanta inbox.",
     "پاسخ پشتیبانی در صندوق پیام\u200cهای اورانتا نمایش داده می\u200cشود.", "سيظهر ردّ الدعم في صندوق رسائل التطبيق."},

    // Backup screen.
    {"backupTitle", "Backup or restore", "پشتیبان\u200cگیری یا بازیابی", "نسخ احتياطي أو استعادة"},
    {"backupIntro", "Reminders, city, prayer times, appearance and widget settings are kept in one file on this phone.",
     "یادآورها، شهر، اوقات شرعی، ظاهر برنامه و تنظیمات ویجت در یک فایل روی همین گوشی نگه داشته می\u200cشود.",
     "تُحفظ التذكيرات والمدينة وأوقات الصلاة والمظهر وإعدادات الويدجت في ملف واحد على هذا الهاتف."},
    {"backupSaveTitle", "Save backup", "ذخیره پشتیبان", "حفظ النسخة"},
    {"backupSaveDescription", "Choose a name and location for the backup file.",
     "نام و محل ذخیرهٔ فایل پشتیبان را انتخاب کنید.", "اختر اسم ملف النسخة الاحتياطية ومكان حفظه."},
    {"backupRestoreTitle", "Restore from file", "بازیابی از فایل", "استعادة من ملف"},
    {"backupRestoreDescription", "Choose a backup file. After you confirm, current reminders and settings are replaced.",
     "فایل پشتیبان را انتخاب کنید. پس از تأیید شما، یادآورها و تنظیمات فعلی جایگزین می\u200cشوند.",
     "اختر ملف النسخة. بعد تأكيدك تُستبدل التذكيرات والإعدادات الحالية."},
    {"backupSavedTemplate", "Backup saved: {path}", "فایل پشتیبان ذخیره شد: {path}", "حُفظت النسخة: {path}"},
    {"backupShareTitle", "Share backup file", "هم\u200cرسانی فایل پشتیبان", "مشاركة ملف النسخة"},
    {"backupDenied", "File access was not allowed.", "مجوز دسترسی به فایل داده نشد.", "لم يُمنح إذن الوصول إلى الملف."},
    {"backupFailed", "This could not be completed.", "انجام این کار ممکن نشد.", "تعذر إكمال هذا العمل."},
    {"backupNotABackup", "This file is not a Orvanta backup.", "این فایل، پشتیبان اورانتا نیست.",
     "هذا الملف ليس نسخة احتياطية من اورانتا."},
    {"backupConfirmTitle", "Restore data", "بازیابی اطلاعات", "استعادة البيانات"},
    {"backupConfirmText", "Current reminders, city, prayer times and other settings will be replaced by this file.",
     "یادآورها، شهر، اوقات شرعی و بقیه تنظیمات فعلی با این فایل جایگزین می\u200cشوند.",
     "ستُستبدل التذكيرات والمدينة وأوقات الصلاة وبقية الإعدادات الحالية بهذا الملف."},
    {"backupCancel", "Cancel", "انصراف", "إلغاء"},
    {"backupConfirm", "Confirm", "تأیید", "تأكيد"},
    {"backupRestored", "Data restored", "اطلاعات بازیابی شد", "تمت استعادة البيانات"},
    {"trayExit", "Exit Orvanta", "خروج از اورانتا", "الخروج من اورانتا"},
    {"startupTitle", "Start automatically with Windows", "اجرای خودکار با ورود به ویندوز",
     "التشغيل التلقائي عند تسجيل الدخول إلى ويندوز"},
    {"startupSubtitle", "Orvanta opens in the notification area when you sign in.",
     "اورانتا هنگام ورود به ویندوز در کنار ساعت اجرا می\u200cشود.", "يعمل اورانتا في منطقة الإشعارات عند تسجيل الدخول."},
    {"startupError", "Could not change the Windows startup setting.", "تغییر تنظیم اجرای خودکار در ویندوز ممکن نشد.",
     "تعذّر تغيير إعداد التشغيل التلقائي في ويندوز."},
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

std::span<const LocalizedText> plainTexts() { return kPlainTexts; }

}  // namespace orvanta::text_tables
