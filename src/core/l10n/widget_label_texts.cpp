// The home-widget feature's own text table: widget kinds and palettes, short
// prayer names, the texts of the widget pages and the words the previews
// show. Its order is the order of WidgetLabels::all; code without a screen
// (the widget snapshot) reads it with nothing but a language code. Several
// rows belong to widgets placed on a phone's home screen and are shown by no
// screen here, but they stay part of the table.
#include "core/l10n/text_tables.h"

namespace orvanta::text_tables {

namespace {

constexpr LocalizedText kWidgetLabels[] = {
    // Air quality.
    {"airDaily", "Daily air quality chart", "نمودار روزانهٔ کیفیت هوا", "مخطط جودة الهواء اليومي"},
    {"airSummary", "Air quality summary", "خلاصهٔ کیفیت هوا", "ملخص جودة الهواء"},
    {"airNow", "Now", "اکنون", "الآن"},
    {"airTodayMean", "Today’s average", "میانگین امروز", "متوسط اليوم"},
    {"airYesterday", "Yesterday", "دیروز", "أمس"},
    {"airNoData", "No data", "بدون داده", "لا توجد بيانات"},
    {"airFollowMap", "Use the air quality map city", "استفاده از شهر نقشهٔ کیفیت هوا",
     "استخدام مدينة خريطة جودة الهواء"},
    // Short prayer names.
    {"prayer_fajr", "Fajr", "صبح", "الفجر"},
    {"prayer_sunrise", "Sunrise", "طلوع", "الشروق"},
    {"prayer_dhuhr", "Dhuhr", "ظهر", "الظهر"},
    {"prayer_asr", "Asr", "عصر", "العصر"},
    {"prayer_sunset", "Sunset", "غروب", "الغروب"},
    {"prayer_maghrib", "Maghrib", "مغرب", "المغرب"},
    {"prayer_isha", "Isha", "عشا", "العشاء"},
    {"prayer_midnight", "Midnight", "نیمه\u200cشب", "منتصف الليل"},
    // Opacity, the sample note, refresh states and time units.
    {"opacity", "Background opacity", "شفافیت پس\u200cزمینه", "شفافية الخلفية"},
    {"opacityHint", "0% fully transparent, 100% solid background", "۰٪ کاملاً شفاف، ۱۰۰٪ پس\u200cزمینه کامل",
     "٠٪ شفافة تماماً، ١٠٠٪ خلفية كاملة"},
    {"example", "Preview with sample temperatures", "پیش\u200cنمایش با دمای نمونه", "معاينة بدرجات حرارة نموذجية"},
    {"refreshing", "Refreshing…", "در حال تازه\u200cسازی…", "جارٍ التحديث…"},
    {"refreshFailed", "Could not refresh. Try again", "دریافت تازه انجام نشد؛ دوباره تلاش کنید",
     "تعذر التحديث؛ حاول مجدداً"},
    {"until", "until", "تا", "حتى"},
    {"hourUnit", "hour", "ساعت", "ساعة"},
    {"hoursUnit", "hours", "ساعت", "ساعات"},
    {"minuteUnit", "minute", "دقیقه", "دقيقة"},
    {"minutesUnit", "minutes", "دقیقه", "دقائق"},
    // The persistent notification.
    {"andWord", "and", "و", "و"},
    {"persistentTitle", "Notification bar settings", "تنظیمات نوار اعلان (نوتیفیکیشن)", "إعدادات شريط الإشعارات"},
    {"persistentEnable", "Show persistent notification", "نمایش اعلان ثابت", "عرض الإشعار الدائم"},
    {"visibleContent", "Visible content", "موارد قابل نمایش", "المحتوى المعروض"},
    {"appearance", "Appearance", "ظاهر", "المظهر"},
    {"showPrayerTimes", "Show prayer times", "نمایش وقت\u200cها", "عرض أوقات الصلاة"},
    {"persistentIntro", "Today’s date in notifications and day number in the status bar",
     "تاریخ امروز در اعلان\u200cها و عدد روز در نوار وضعیت گوشی", "تاريخ اليوم في الإشعارات ورقم اليوم في شريط الحالة"},
    {"persistentLockHint",
     "Lock-screen visibility is enabled; system privacy and notification settings can hide it. If you dismiss it, it "
     "comes back within about five minutes, unless notification permission or the channel is off.",
     "نمایش روی صفحه قفل فعال است؛ تنظیمات حریم خصوصی و اعلان\u200cهای گوشی می\u200cتواند آن را پنهان کند. اگر اعلان "
     "را ببندید، تا حدود پنج دقیقه بعد دوباره نشان داده می\u200cشود؛ مگر اینکه مجوز یا کانال اعلان خاموش باشد.",
     "العرض على شاشة القفل مفعّل؛ قد تخفيه إعدادات الخصوصية والإشعارات. إذا أغلقت الإشعار يُعرض من جديد خلال نحو خمس "
     "دقائق، ما لم يكن إذن الإشعارات أو القناة متوقفًا."},
    {"permissionNeeded", "Allow notifications to show the persistent calendar.",
     "برای نمایش اعلان ثابت، مجوز اعلان را فعال کنید.", "فعّل إذن الإشعارات لعرض الإشعار الدائم."},
    {"otherDates", "Show other calendars", "نمایش تاریخ\u200cهای دیگر", "عرض التواريخ الأخرى"},
    {"dayBadge", "Show day icon", "نمایش آیکن روز", "عرض أيقونة اليوم"},
    {"persistentWeather", "Weather conditions", "وضعیت آب و هوا", "حالة الطقس"},
    {"persistentPrayers", "Prayer times", "اوقات شرعی", "أوقات الصلاة"},
    {"remaining", "Time remaining until next prayer", "زمان باقی\u200cمانده تا وقت بعدی",
     "الوقت المتبقي حتى الصلاة التالية"},
    {"persistentDateFont", "Solar date text size", "اندازه قلم تاریخ شمسی", "حجم خط التاريخ الشمسي"},
    {"persistentPrayerFont", "Prayer times text size", "اندازه قلم اوقات شرعی", "حجم خط أوقات الصلاة"},
    {"persistentPrimaryColor", "Solar date color", "رنگ تاریخ شمسی", "لون التاريخ الشمسي"},
    {"persistentSecondaryColor", "Other dates color", "رنگ تاریخ\u200cهای دیگر", "لون التواريخ الأخرى"},
    {"persistentInfoColor", "Other information color", "رنگ سایر اطلاعات", "لون المعلومات الأخرى"},
    {"persistentInfoColorHint", "Time remaining, next prayer time, occasions, and Moon in Scorpio",
     "زمان باقی\u200cمانده ، عدد وقت شرعی بعدی، مناسبت و ایام قمر در عقرب",
     "الوقت المتبقي ورقم الصلاة التالية والمناسبات والقمر في العقرب"},
    // The gallery's heading.
    {"title", "Home screen widgets", "ویجت\u200cها (ابزارک\u200cها) صفحه اصلی", "أدوات الشاشة الرئيسية"},
    {"intro", "Your day at a glance", "روزتان، در یک نگاه", "يومك في لمحة"},
    {"hint", "Choose a design. Each widget has its own colors and content.",
     "طرح دلخواه را انتخاب کنید؛ رنگ و محتوای هر ویجت مستقل است.", "اختر التصميم؛ لكل أداة ألوان ومحتوى مستقل."},
    // Widget kinds.
    {"weather", "Weather & clock", "هوا و ساعت", "الطقس والساعة"},
    {"hourly", "Hourly weather", "هوای ساعتی", "الطقس كل ساعة"},
    {"daily", "Daily forecast", "پیش\u200cبینی روزانه", "التوقعات اليومية"},
    {"outlook", "Today & tomorrow", "امروز و فردا", "اليوم والغد"},
    {"calendar", "Calendar & day", "تقویم و اطلاعات روز", "التقويم ومعلومات اليوم"},
    {"prayers", "Clock & prayer times", "ساعت و اوقات شرعی", "الساعة وأوقات الصلاة"},
    {"glance", "Right now", "اکنون", "الآن"},
    {"week", "Coming days", "روزهای آینده", "الأيام القادمة"},
    {"band", "Clock & temperature", "ساعت و دما", "الساعة والحرارة"},
    {"qibla", "Qibla", "قبله\u200cنما", "القبلة"},
    {"qiblaHint",
     "Tap the compass to open Qibla. Change palette and opacity here or via the settings control on the widget.",
     "ضربه روی آیکن قطب\u200cنما صفحه قبله را باز می\u200cکند؛ پالت و شفافیت از همین صفحه و کلید تنظیم روی ویجت تغییر "
     "می\u200cکند.",
     "النقر على أيقونة البوصلة يفتح القبلة؛ غيّر اللوحة والشفافية من هنا أو من زر الإعداد على الأداة."},
    // Palettes.
    {"palette", "Color palette", "پالت رنگی", "لوحة الألوان"},
    {"emerald", "Emerald", "زمرد", "زمرد"},
    {"midnight", "Midnight", "نیمه\u200cشب", "منتصف الليل"},
    {"ocean", "Ocean", "اقیانوس", "محيط"},
    {"plum", "Plum", "ارغوان", "أرجوان"},
    {"sand", "Sand", "ماسه", "رمل"},
    // The configuration page.
    {"font", "Text size", "اندازه نوشته\u200cها", "حجم النص"},
    {"feelsLike", "Use feels-like temperature", "نمایش دمای احساسی", "عرض الحرارة المحسوسة"},
    {"feelsHint", "Feels-like for current/hourly weather; daily lows and highs are actual temperatures.",
     "دمای احساسی برای هوای فعلی و ساعتی؛ کمینه و بیشینه روزانه دمای واقعی است.",
     "المحسوسة للحالي والساعي؛ الصغرى والعظمى اليومية فعلية."},
    {"occasions", "Show occasions", "نمایش مناسبت روز", "عرض مناسبات اليوم"},
    {"scorpio", "Show Moon in Scorpio", "نمایش ایام قمر در عقرب", "عرض القمر في العقرب"},
    {"virtue", "Show Asr & Isha virtue times", "نمایش فضیلت عصر و عشا", "عرض فضيلة العصر والعشاء"},
    {"clock", "Show clock", "نمایش ساعت", "عرض الساعة"},
    {"hijriDate", "Show Hijri date", "نمایش تاریخ هجری قمری", "عرض التاريخ الهجري"},
    {"gregorianDate", "Show Gregorian date", "نمایش تاریخ میلادی", "عرض التاريخ الميلادي"},
    {"headerDate", "Date at the top", "تاریخ بالای ویجت", "التاريخ أعلى الأداة"},
    {"headerDateHint", "Today’s date above the daily forecast chart", "تاریخ امروز بالای نمودار پیش\u200cبینی روزانه",
     "تاريخ اليوم أعلى رسم التوقع اليومي"},
    {"showDate", "Show the date", "نمایش تاریخ", "عرض التاريخ"},
    {"showDateHint", "Primary-calendar day number under the weekday on the chart",
     "شماره روز تقویم اصلی زیر نام روز در نمودار", "رقم اليوم في التقويم الرئيسي تحت اسم اليوم في الرسم"},
    {"refreshEvery", "Automatic weather refresh", "بازه به\u200cروزرسانی خودکار آب\u200cوهوا",
     "فترة تحديث الطقس التلقائي"},
    {"refreshEveryHint",
     "Zero turns off automatic internet refresh. The refresh button still works. The phone may delay the interval, "
     "and all weather widgets share it.",
     "صفر به\u200cروزرسانی خودکار از اینترنت را خاموش می\u200cکند. کلید رفرش همچنان دستی کار می\u200cکند. زمان واقعی "
     "به محدودیت باتری گوشی بستگی دارد و این بازه برای همه ویجت\u200cهای هوا یکی است.",
     "الصفر يوقف التحديث التلقائي من الإنترنت. يظل زر التحديث يدويًا. الوقت الفعلي يتبع قيود البطارية، والفترة واحدة "
     "لكل أدوات الطقس."},
    {"refreshOff", "0 — off", "۰ — غیرفعال", "٠ — متوقف"},
    {"refresh15", "15 minutes", "۱۵ دقیقه", "١٥ دقيقة"},
    {"refresh30", "30 minutes", "۳۰ دقیقه", "٣٠ دقيقة"},
    {"refresh60", "1 hour", "۱ ساعت", "ساعة"},
    {"refresh120", "2 hours", "۲ ساعت", "ساعتان"},
    {"refresh180", "3 hours", "۳ ساعت", "٣ ساعات"},
    {"refresh360", "6 hours", "۶ ساعت", "٦ ساعات"},
    {"save", "Save widget", "ذخیره ویجت", "حفظ الأداة"},
    // Adding and pinning a widget.
    {"add", "Add to home screen", "افزودن به صفحه اصلی", "إضافة إلى الشاشة الرئيسية"},
    {"pinned", "Widget added to the home screen", "ویجت به صفحه اصلی افزوده شد", "أُضيفت الأداة إلى الشاشة الرئيسية"},
    {"shortcutTitle", "Allow home screen shortcuts", "اجازه افزودن به صفحه اصلی", "إذن الإضافة إلى الشاشة الرئيسية"},
    {"shortcutBody",
     "This phone has not allowed the app to add home screen shortcuts. Turn on home screen shortcuts in settings, then "
     "add the widget again.",
     "گوشی اجازه افزودن میانبر و ویجت را به این برنامه نداده است. در تنظیمات، «میانبرهای صفحه اصلی» را روشن کنید و "
     "دوباره ویجت را اضافه کنید.",
     "لم يسمح الهاتف لهذا التطبيق بإضافة اختصارات أو أدوات. فعّلوا «اختصارات الشاشة الرئيسية» في الإعدادات ثم أضيفوا "
     "الأداة مرة أخرى."},
    {"shortcutAllow", "Open settings", "باز کردن تنظیمات", "فتح الإعدادات"},
    {"shortcutLater", "Later", "بعداً", "لاحقاً"},
    {"pinHint", "Choose Orvanta from your launcher’s widget list.",
     "از فهرست ویجت\u200cهای صفحه اصلی گوشی، «اورانتا» را انتخاب کنید.", "اختر «اورانتا» من قائمة أدوات الشاشة الرئيسية."},
    // Platform note, states and the words of the previews.
    {"android", "Home screen widgets are currently available on Android.",
     "ویجت صفحه اصلی فعلاً در اندروید در دسترس است.", "أدوات الشاشة الرئيسية متاحة حالياً على أندرويد."},
    {"error", "Could not save. Please try again.", "ذخیره انجام نشد؛ دوباره تلاش کنید.", "تعذر الحفظ؛ حاول مجدداً."},
    {"empty", "Open the app to load data", "برای دریافت اطلاعات، برنامه را باز کنید", "افتح التطبيق لتحميل البيانات"},
    {"stale", "Weather needs an update", "اطلاعات هوا نیاز به به\u200cروزرسانی دارد", "بيانات الطقس تحتاج تحديثاً"},
    {"refresh", "Refresh", "به\u200cروزرسانی", "تحديث"},
    {"configure", "Configure widget", "تنظیم ویجت", "إعداد الأداة"},
    {"today", "Today", "امروز", "اليوم"},
    {"tomorrow", "Tomorrow", "فردا", "غداً"},
    {"moon", "Moon in Scorpio", "قمر در عقرب", "القمر في العقرب"},
    {"installed", "My widgets", "ویجت\u200cهای من", "أدواتي"},
    {"background", "Weather refreshes in the background within battery limits. City and calendar follow app settings.",
     "آب\u200cوهوا مطابق محدودیت باتری گوشی در پس\u200cزمینه تازه می\u200cشود. شهر و تقویم از تنظیمات برنامه خوانده "
     "می\u200cشوند.",
     "يُحدّث الطقس في الخلفية وفق قيود البطارية. المدينة والتقويم من إعدادات التطبيق."},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed here. It owns
// nothing; the array has static storage, which keeps the view valid for the whole run of the
// program.
std::span<const LocalizedText> widgetLabels() { return kWidgetLabels; }

}  // namespace orvanta::text_tables
