/*
 * Translates between the settings object and individual keys in the store. load reads each key
 * with its own default, so one missing or unreadable value does not discard the rest. Writing is
 * split: save covers the ten ordinary keys, and saveHijriOffset covers the correction with its
 * month and retires the earlier key. Failed writes go through report and come back to the caller
 * as false.
 */
#include "features/settings/data/settings_repository.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

#include "core/diagnostics/app_diagnostics.h"
#include "features/settings/data/settings_keys.h"

namespace orvanta {

namespace {

// A decimal integer with an optional sign, blanks around it allowed.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  // Text made only of blanks counts as no number. For " 12 " the first and last digits sit at 1
  // and 2, so the length kept is 2 - 1 + 1 = 2.
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // from_chars does not accept a leading plus, so it is removed here. The second sign test is
  // needed because "+-5" would otherwise be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the letter and is refused, as are a lone "+"
  // and a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<int> narrowOffset(std::optional<std::int64_t> value) {
  // A plain cast could change the value entirely: 4294967297 would become 1 in a 32-bit int and
  // pass for a real offset.
  if (!value) return std::nullopt;
  // Offsets are clamped to −3..3 afterwards; only keep the sign of huge ones.
  if (*value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (*value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(*value);
}

}  // namespace

// The store must not be null, since load and both save methods dereference it without a test.
SettingsRepository::SettingsRepository(std::shared_ptr<SettingsStore> store, FailureReporter reportFailure)
    : store_(std::move(store)), reportFailure_(std::move(reportFailure)) {}

AppSettings SettingsRepository::load() const {
  const SettingsStore& store = *store_;

  // The correction pair: valid when it has two items and the first is a
  // month index within the supported lunar years.
  const auto pair = store.getStringList(settings_keys::hijriMonthOffset);
  std::optional<int> monthIndex;
  if (pair && pair->size() == 2) {
    const auto index = parseInteger((*pair)[0]);
    // The range is checked on the 64-bit value before narrowing, so the cast cannot cut it short.
    if (index && *index >= 0 && *index <= AppSettings::kMaxHijriMonthIndex) monthIndex = static_cast<int>(*index);
  }

  const AppLanguage language = tryParseAppLanguage(store.getString(settings_keys::language)).value_or(AppLanguage::persian);
  // Gives the parsers a plain string even when the key is absent; a parser that returns nothing
  // then leads to the default.
  auto text = [&store](std::string_view key) { return store.getString(key).value_or(std::string()); };
  const CalendarSystem primaryCalendar =
      calendarSystemFromName(text(settings_keys::primaryCalendar)).value_or(CalendarSystem::persian);
  const ThemePreference theme = tryParseThemePreference(text(settings_keys::theme)).value_or(ThemePreference::system);
  const AppPaletteId palette = tryParsePaletteId(text(settings_keys::palette)).value_or(kDefaultPaletteId);
  const bool showOtherCalendars = store.getBool(settings_keys::showOtherCalendars).value_or(true);
  const double textScale = store.getDouble(settings_keys::textScale).value_or(1.0);
  const double dayNumberScale = store.getDouble(settings_keys::dayNumberScale).value_or(1.0);
  const double prayerTimeScale = store.getDouble(settings_keys::prayerTimeScale).value_or(1.0);

  std::optional<int> dayOffset;
  // A list of "17348" and "2" gives offset 2 for month 17348. A list that is present but empty or
  // malformed gives no offset and does not reach the earlier key, so a correction the user cleared
  // is not brought back by an old value.
  if (monthIndex) {
    dayOffset = narrowOffset(parseInteger((*pair)[1]));
  } else if (!pair) {
    // Nothing saved since the pair key was introduced: the earlier key, which
    // comes without a month (the settings controller binds it to the current
    // lunar month).
    dayOffset = narrowOffset(store.getInt(settings_keys::legacyHijriDayOffset));
  }

  const bool showMoonInScorpio = store.getBool(settings_keys::showMoonInScorpio).value_or(true);
  const bool autoReceive = store.getBool(settings_keys::autoReceiveOfficialCalendar).value_or(true);

  // The constructor clamps the scales and the offset.
  return AppSettings(language, primaryCalendar, showOtherCalendars, theme, palette, textScale, dayNumberScale,
                     prayerTimeScale, dayOffset, monthIndex, showMoonInScorpio, autoReceive);
}

bool SettingsRepository::save(const AppSettings& settings) {
  SettingsStore& store = *store_;
  // Every key is tried even after one fails, and the failures are gathered into a single report.
  // Holding views is enough because the keys are constants that live as long as the program.
  std::vector<std::string_view> failed;
  auto check = [&failed](std::string_view key, bool written) {
    if (!written) failed.push_back(key);
  };
  check(settings_keys::language, store.setString(settings_keys::language, languageCode(settings.language())));
  check(settings_keys::primaryCalendar,
        store.setString(settings_keys::primaryCalendar, calendarSystemName(settings.primaryCalendar())));
  check(settings_keys::showOtherCalendars,
        store.setBool(settings_keys::showOtherCalendars, settings.showOtherCalendars()));
  check(settings_keys::theme, store.setString(settings_keys::theme, themePreferenceKey(settings.theme())));
  check(settings_keys::palette, store.setString(settings_keys::palette, paletteKey(settings.palette())));
  check(settings_keys::textScale, store.setDouble(settings_keys::textScale, settings.textScale()));
  check(settings_keys::dayNumberScale, store.setDouble(settings_keys::dayNumberScale, settings.dayNumberScale()));
  check(settings_keys::prayerTimeScale, store.setDouble(settings_keys::prayerTimeScale, settings.prayerTimeScale()));
  check(settings_keys::showMoonInScorpio,
        store.setBool(settings_keys::showMoonInScorpio, settings.showMoonInScorpio()));
  check(settings_keys::autoReceiveOfficialCalendar,
        store.setBool(settings_keys::autoReceiveOfficialCalendar, settings.autoReceiveOfficialCalendar()));
  if (failed.empty()) return true;
  std::string detail = "could not write";
  for (std::size_t i = 0; i < failed.size(); ++i) {
    // Two failures read as "could not write settings.theme, settings.palette".
    detail += i == 0 ? " " : ", ";
    detail += failed[i];
  }
  report(kSaveFailedEvent, detail);
  return false;
}

bool SettingsRepository::saveHijriOffset(const AppSettings& settings) {
  SettingsStore& store = *store_;
  // Stays empty unless both halves are present. The empty list is still written rather than the
  // key removed, because load takes an absent key as leave to read the earlier one.
  std::vector<std::string> pair;
  if (settings.hijriDayOffset() && settings.hijriOffsetMonthIndex()) {
    pair = {std::to_string(*settings.hijriOffsetMonthIndex()), std::to_string(*settings.hijriDayOffset())};
  }
  // The pair is written before the earlier key is removed; in the opposite order, a failed write
  // could lose the only stored offset.
  if (!store.setStringList(settings_keys::hijriMonthOffset, pair)) {
    report(kHijriOffsetSaveFailedEvent, "could not write " + std::string(settings_keys::hijriMonthOffset));
    return false;
  }
  // The key is looked up first, so its absence is not mistaken for a failed removal. If removal
  // does fail, the pair is already stored and load prefers it; the next save of the pair tries the
  // removal again.
  if (store.containsKey(settings_keys::legacyHijriDayOffset) && !store.remove(settings_keys::legacyHijriDayOffset)) {
    report(kHijriOffsetSaveFailedEvent, "could not remove " + std::string(settings_keys::legacyHijriDayOffset));
    return false;
  }
  return true;
}

void SettingsRepository::report(const char* event, const std::string& detail) const {
  // A reporter given to the constructor takes the place of the application diagnostics, so a
  // failure goes to one of them and not to both.
  if (reportFailure_) {
    reportFailure_(event, detail);
  } else {
    AppDiagnostics::failure(QString::fromUtf8(event),
                            ReportedError{QStringLiteral("SettingsWriteError"), QString::fromStdString(detail)});
  }
}

}  // namespace orvanta
