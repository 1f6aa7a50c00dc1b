// Texts of the members that select their text by a key. Persian texts are
// written in standard spelling: a zero-width non-joiner ("\u200c") separates
// the parts of compound words ("سه\u200cشنبه"), except in "پنجشنبه" and
// "یکشنبه", which are spelt without one.
#include "core/l10n/text_tables.h"

namespace orvanta::text_tables {

namespace {

// After the key, each row holds English, Persian and Arabic, in that order. AppLanguage lists
// Persian, Arabic, English, so a row must not be filled in by the order of the enum. The key is
// what callers pass as the method id, and changing one makes prayerMethodName return an empty text
// for it.
constexpr LocalizedText kPrayerMethodNames[] = {
    {"tehran", "Institute of Geophysics, University of Tehran", "مؤسسه ژئوفیزیک دانشگاه تهران",
     "معهد الجيوفيزياء بجامعة طهران"},
    {"leva", "Leva Institute, Qom (Shia Ithna-Ashari)", "مؤسسه لواء قم (اثنی\u200cعشری)",
     "مؤسسة لواء في قم (الشيعة الاثنا عشرية)"},
    {"mwl", "Muslim World League", "رابطه جهان اسلام", "رابطة العالم الإسلامي"},
    {"isna", "Islamic Society of North America", "انجمن اسلامی آمریکای شمالی",
     "الجمعية الإسلامية لأمريكا الشمالية"},
    {"egypt", "Egyptian General Authority of Survey", "سازمان نقشه\u200cبرداری مصر",
     "الهيئة المصرية العامة للمساحة"},
    {"karachi", "University of Islamic Sciences, Karachi", "دانشگاه علوم اسلامی کراچی",
     "جامعة العلوم الإسلامية بكراتشي"},
    {"ummAlQura", "Umm al-Qura, Makkah", "ام\u200cالقری مکه", "أم القرى، مكة"},
};

// Days are numbered from Monday as 1 to Sunday as 7, so Friday is "5" and Saturday, the first day
// of the Persian week, is "6". A day number that starts at 0 or on Sunday must be converted first.
constexpr LocalizedText kWeekdays[] = {
    {"1", "Monday", "دوشنبه", "الاثنين"},
    {"2", "Tuesday", "سه\u200cشنبه", "الثلاثاء"},
    {"3", "Wednesday", "چهارشنبه", "الأربعاء"},
    {"4", "Thursday", "پنجشنبه", "الخميس"},
    {"5", "Friday", "جمعه", "الجمعة"},
    {"6", "Saturday", "شنبه", "السبت"},
    {"7", "Sunday", "یکشنبه", "الأحد"},
};

// Same keys as kWeekdays. Persian uses the first letter of each name. Arabic cannot, since after
// the article several names start with alef, so a distinguishing later letter stands for those
// days. A letter has meaning only within its language: "س" is Tuesday in Persian and Saturday in
// Arabic.
constexpr LocalizedText kWeekdaysShort[] = {
    {"1", "Mon", "د", "ن"}, {"2", "Tue", "س", "ث"}, {"3", "Wed", "چ", "ر"}, {"4", "Thu", "پ", "خ"},
    {"5", "Fri", "ج", "ج"}, {"6", "Sat", "ش", "س"}, {"7", "Sun", "ی", "ح"},
};

// The three month tables share the keys "1" to "12", written without a leading zero, and only the
// group tells them apart: "9" is Azar here, Ramadan in kHijriMonths and September in
// kGregorianMonths. The Arabic column spells the Persian names in Arabic letters.
constexpr LocalizedText kPersianMonths[] = {
    {"1", "Farvardin", "فروردین", "فروردين"},
    {"2", "Ordibehesht", "اردیبهشت", "أرديبهشت"},
    {"3", "Khordad", "خرداد", "خرداد"},
    {"4", "Tir", "تیر", "تير"},
    {"5", "Mordad", "مرداد", "مرداد"},
    {"6", "Shahrivar", "شهریور", "شهريور"},
    {"7", "Mehr", "مهر", "مهر"},
    {"8", "Aban", "آبان", "آبان"},
    {"9", "Azar", "آذر", "آذر"},
    {"10", "Dey", "دی", "دي"},
    {"11", "Bahman", "بهمن", "بهمن"},
    {"12", "Esfand", "اسفند", "إسفند"},
};

// Persian and Arabic differ in more than spelling here: months 4 and 6 use "الثانی" in Persian but
// "الآخر" and "الآخرة" in Arabic, so one column cannot be copied from the other.
constexpr LocalizedText kHijriMonths[] = {
    {"1", "Muharram", "محرم", "محرم"},
    {"2", "Safar", "صفر", "صفر"},
    {"3", "Rabi al-Awwal", "ربیع\u200cالاول", "ربيع الأول"},
    {"4", "Rabi al-Thani", "ربیع\u200cالثانی", "ربيع الآخر"},
    {"5", "Jumada al-Ula", "جمادی\u200cالاول", "جمادى الأولى"},
    {"6", "Jumada al-Thani", "جمادی\u200cالثانی", "جمادى الآخرة"},
    {"7", "Rajab", "رجب", "رجب"},
    {"8", "Shaban", "شعبان", "شعبان"},
    {"9", "Ramadan", "رمضان", "رمضان"},
    {"10", "Shawwal", "شوال", "شوال"},
    {"11", "Dhu al-Qadah", "ذی\u200cالقعده", "ذو القعدة"},
    {"12", "Dhu al-Hijjah", "ذی\u200cالحجه", "ذو الحجة"},
};

// The Persian text for May, "مه", is also the Persian word for fog in kWeatherConditions, so a
// text cannot be traced back to its key without knowing the group.
constexpr LocalizedText kGregorianMonths[] = {
    {"1", "January", "ژانویه", "يناير"},
    {"2", "February", "فوریه", "فبراير"},
    {"3", "March", "مارس", "مارس"},
    {"4", "April", "آوریل", "أبريل"},
    {"5", "May", "مه", "مايو"},
    {"6", "June", "ژوئن", "يونيو"},
    {"7", "July", "ژوئیه", "يوليو"},
    {"8", "August", "اوت", "أغسطس"},
    {"9", "September", "سپتامبر", "سبتمبر"},
    {"10", "October", "اکتبر", "أكتوبر"},
    {"11", "November", "نوامبر", "نوفمبر"},
    {"12", "December", "دسامبر", "ديسمبر"},
};

// "asr" and "isha" name the preferred times, the "...Standard" keys the
// standard ones.
constexpr LocalizedText kPrayerTimeNames[] = {
    {"fajr", "Fajr", "اذان صبح", "أذان الفجر"},
    {"sunrise", "Sunrise", "طلوع آفتاب", "الشروق"},
    {"dhuhr", "Dhuhr", "اذان ظهر", "أذان الظهر"},
    {"asr", "Asr (preferred time)", "فضیلت عصر", "فضيلة العصر"},
    {"asrStandard", "Asr", "عصر", "العصر"},
    {"sunset", "Sunset", "غروب آفتاب", "الغروب"},
    {"maghrib", "Maghrib", "اذان مغرب", "أذان المغرب"},
    {"isha", "Isha (preferred time)", "فضیلت عشا", "فضيلة العشاء"},
    {"ishaStandard", "Isha", "عشا", "العشاء"},
    {"midnight", "Islamic midnight", "نیمه\u200cشب شرعی", "منتصف الليل الشرعي"},
};

// "unknown" is an ordinary entry with a visible text. A key that is absent from the table gives an
// empty text instead, so a new condition needs a row here before it is shown. The Persian for
// "mostlyClear" describes the sky by its clouds, as slightly cloudy, and is not a literal
// translation.
constexpr LocalizedText kWeatherConditions[] = {
    {"clear", "Clear", "صاف", "صافٍ"},
    {"mostlyClear", "Mostly clear", "کمی ابری", "غائم جزئيًا قليلًا"},
    {"partlyCloudy", "Partly cloudy", "نیمه\u200cابری", "غائم جزئيًا"},
    {"overcast", "Overcast", "ابری", "غائم"},
    {"fog", "Fog", "مه", "ضباب"},
    {"drizzle", "Drizzle", "نم\u200cنم باران", "رذاذ"},
    {"rain", "Rain", "بارانی", "ماطر"},
    {"heavyRain", "Heavy rain", "باران شدید", "مطر غزير"},
    {"freezingRain", "Freezing rain", "باران یخ\u200cزده", "مطر متجمد"},
    {"snow", "Snow", "برفی", "ثلجي"},
    {"heavySnow", "Heavy snow", "برف سنگین", "ثلوج كثيفة"},
    {"sleet", "Sleet", "برف و باران", "مطر وثلج"},
    {"showers", "Showers", "رگبار", "زخات"},
    {"thunderstorm", "Thunderstorm", "رعدوبرق", "عواصف رعدية"},
    {"unknown", "Unknown", "نامشخص", "غير معروف"},
};

// Units of a reminder's repeat interval, by the rule's frequency key.
constexpr LocalizedText kReminderIntervalUnits[] = {
    {"daily", "days", "روز", "يوم"},
    {"weekly", "weeks", "هفته", "أسبوع"},
    {"monthlyByDay", "months", "ماه", "شهر"},
    {"yearly", "years", "سال", "سنة"},
};
// The same units after a count of one.
constexpr LocalizedText kReminderIntervalUnitsOfOne[] = {
    {"daily", "day", "روز", "يوم"},
    {"weekly", "week", "هفته", "أسبوع"},
    {"monthlyByDay", "month", "ماه", "شهر"},
    {"yearly", "year", "سال", "سنة"},
};

// The Persian and Arabic names of the first two calendars both start with the word for Hijri; only
// the second word, solar or lunar, separates them, so it must not be cut off.
constexpr LocalizedText kCalendarNames[] = {
    {"persian", "Persian (Solar Hijri)", "هجری شمسی", "الهجري الشمسي"},
    {"hijri", "Hijri (Lunar)", "هجری قمری", "الهجري القمري"},
    {"gregorian", "Gregorian", "میلادی", "الميلادي"},
};

}  // namespace

// The arrays have static storage, so these spans stay valid for the whole run. Their length is
// taken from the array, so a new row needs no count changed.
std::span<const LocalizedText> prayerMethodNames() { return kPrayerMethodNames; }
std::span<const LocalizedText> weekdays() { return kWeekdays; }
std::span<const LocalizedText> weekdaysShort() { return kWeekdaysShort; }
std::span<const LocalizedText> persianMonths() { return kPersianMonths; }
std::span<const LocalizedText> hijriMonths() { return kHijriMonths; }
std::span<const LocalizedText> gregorianMonths() { return kGregorianMonths; }
std::span<const LocalizedText> prayerTimeNames() { return kPrayerTimeNames; }
std::span<const LocalizedText> weatherConditions() { return kWeatherConditions; }
std::span<const LocalizedText> reminderIntervalUnits() { return kReminderIntervalUnits; }
// Only the English column differs from reminderIntervalUnits. A new frequency needs a row in both
// tables, or its unit is missing either for a count of one or for the other counts.
std::span<const LocalizedText> reminderIntervalUnitsOfOne() { return kReminderIntervalUnitsOfOne; }
std::span<const LocalizedText> calendarNames() { return kCalendarNames; }

}  // namespace orvanta::text_tables
