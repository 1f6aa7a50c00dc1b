#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/l10n/app_language.h"

namespace orvanta {

// The texts of one interface language. A cheap value: create one wherever
// texts are built (screens, tray, notifications) and share it freely.
//
// Keyed members select their text by the key itself, else by the part of the
// key after its last '.' (so "PrayerTime.fajr" finds "fajr"), else give the
// empty text.
class AppLocalizations {
 public:
  explicit AppLocalizations(AppLanguage language = kDefaultAppLanguage) : language_(language) {}

  AppLanguage language() const { return language_; }
  // "fa", "ar" or "en".
  std::string_view localeName() const { return languageCode(language_); }
  TextDirection textDirection() const { return orvanta::textDirection(language_); }

  // A plain text by its name; empty when there is none.
  std::string_view text(std::string_view key) const;
  // Any keyed group by its name (see text_groups), with the key rules above.
  std::string_view select(std::string_view group, std::string_view key) const;

  std::string_view prayerMethodName(std::string_view methodId) const;
  std::string_view weekday(std::string_view isoWeekday) const;
  std::string_view weekdayShort(std::string_view isoWeekday) const;
  std::string_view persianMonth(std::string_view month) const;
  std::string_view hijriMonth(std::string_view month) const;
  std::string_view gregorianMonth(std::string_view month) const;
  std::string_view prayerTimeName(std::string_view key) const;
  std::string_view weatherCondition(std::string_view key) const;
  std::string_view calendarName(std::string_view calendarKey) const;

  // "Every 3 weeks", "Every 1 week": `count` comes already formatted (in
  // the language's digits); an unknown frequency
  // leaves the unit empty (the text then ends in a blank).
  std::string reminderInterval(std::string_view count, std::string_view frequency) const;
  // The number in the language's grouped decimal format and the unit.
  std::string mapCacheDays(std::int64_t days) const;
  std::string mapCacheMb(std::int64_t megabytes) const;

  friend bool operator==(const AppLocalizations&, const AppLocalizations&) = default;

 private:
  AppLanguage language_;
};

struct UnsupportedLocaleError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// True when the locale's language code (before '-' or '_', any case) is one
// of "fa", "ar", "en"; region and script are ignored.
bool isSupportedLocale(std::string_view localeName);

// The text set of a locale by its language code alone ("en_GB" gives the
// English set). Any other language throws UnsupportedLocaleError naming the
// locale; the application itself only builds locales from AppLanguage.
AppLocalizations lookupAppLocalizations(std::string_view localeName);

}  // namespace orvanta
