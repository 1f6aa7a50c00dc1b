/*
 * Builds the display texts of one language from the keyed text tables. The named members each fix
 * a group and go through select, while text reads the plain group directly. The composed texts
 * join such pieces with a number or count. Locale names are resolved by tryParseAppLanguage both
 * in the check and in the lookup, so a name that isSupportedLocale accepts does not make
 * lookupAppLocalizations throw.
 */
#include "core/l10n/app_localizations.h"

#include "core/l10n/language_numbers.h"
#include "core/l10n/localized_text.h"

namespace orvanta {

std::string_view AppLocalizations::select(std::string_view group, std::string_view key) const {
  const LocalizedText* entry = findLocalizedText(group, key);
  if (!entry) {
    // The whole key has been tried first, so an entry whose own key contains a dot wins over the
    // shortened form. Only the last dot counts: "a.b.fajr" is looked up as "fajr".
    const auto dot = key.rfind('.');
    if (dot != std::string_view::npos) entry = findLocalizedText(group, key.substr(dot + 1));
  }
  return entry ? entry->in(language_) : std::string_view{};
}

// Plain keys get no second try after a dot, unlike those in select.
std::string_view AppLocalizations::text(std::string_view key) const {
  const LocalizedText* entry = findLocalizedText(text_groups::plain, key);
  return entry ? entry->in(language_) : std::string_view{};
}

std::string_view AppLocalizations::prayerMethodName(std::string_view methodId) const {
  return select(text_groups::prayerMethodName, methodId);
}
std::string_view AppLocalizations::weekday(std::string_view isoWeekday) const {
  return select(text_groups::weekday, isoWeekday);
}
std::string_view AppLocalizations::weekdayShort(std::string_view isoWeekday) const {
  return select(text_groups::weekdayShort, isoWeekday);
}
std::string_view AppLocalizations::persianMonth(std::string_view month) const {
  return select(text_groups::persianMonth, month);
}
std::string_view AppLocalizations::hijriMonth(std::string_view month) const {
  return select(text_groups::hijriMonth, month);
}
std::string_view AppLocalizations::gregorianMonth(std::string_view month) const {
  return select(text_groups::gregorianMonth, month);
}
std::string_view AppLocalizations::prayerTimeName(std::string_view key) const {
  return select(text_groups::prayerTimeName, key);
}
std::string_view AppLocalizations::weatherCondition(std::string_view key) const {
  return select(text_groups::weatherCondition, key);
}
std::string_view AppLocalizations::calendarName(std::string_view calendarKey) const {
  return select(text_groups::calendarName, calendarKey);
}

std::string AppLocalizations::reminderInterval(std::string_view count, std::string_view frequency) const {
  std::string out(text("reminderIntervalEvery"));
  out += ' ';
  out += count;
  out += ' ';
  // "Every 1 week", never "1 weeks" (the count comes in the language's digits).
  const bool one = count == "1" || count == "\u06F1" || count == "\u0661";
  // The count is compared as text with the digit one in Latin, Persian and Arabic form, so "01"
  // would take the plural unit. The frequency goes through select, so a prefix ending in a dot is
  // accepted here too.
  out += select(one ? text_groups::reminderIntervalUnitOfOne : text_groups::reminderIntervalUnit, frequency);
  return out;
}

// The unit text is the same for every number; there is no separate form for one day.
std::string AppLocalizations::mapCacheDays(std::int64_t days) const {
  return LanguageNumbers::grouped(language_, days) + " " + std::string(text("mapCacheDaysUnit"));
}

std::string AppLocalizations::mapCacheMb(std::int64_t megabytes) const {
  return LanguageNumbers::grouped(language_, megabytes) + " " + std::string(text("mapCacheMbUnit"));
}

bool isSupportedLocale(std::string_view localeName) {
  return !localeName.empty() && tryParseAppLanguage(localeName).has_value();
}

AppLocalizations lookupAppLocalizations(std::string_view localeName) {
  if (const auto language = tryParseAppLanguage(localeName)) return AppLocalizations(*language);
  throw UnsupportedLocaleError("unsupported locale \"" + std::string(localeName) +
                               "\": the texts exist in fa, ar and en only");
}

}  // namespace orvanta
