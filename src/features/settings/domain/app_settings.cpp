/*
 * Implements the settings value: its range rules, the copying helpers, the JSON form and the hash.
 * The constructor and the helpers for scales and the day offset share the same clamp functions, so
 * numbers read from JSON end in the same ranges as numbers set in code. Reading JSON is strict
 * about presence, type and enumeration texts but lenient about range. A new field has to be added
 * by hand to the constructor, both JSON directions and the hash, while the defaulted operator==
 * picks it up by itself.
 */
#include "features/settings/domain/app_settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <nlohmann/json.hpp>

namespace orvanta {

// Takes any numbers and brings them into range before they are stored. A textScale of 2.0 is kept
// as 1.6, a dayNumberScale of +∞ as 1.0 and a hijriDayOffset of 5 as 3. The month index is the one
// number stored without a range check.
AppSettings::AppSettings(AppLanguage language, CalendarSystem primaryCalendar, bool showOtherCalendars,
                         ThemePreference theme, AppPaletteId palette, double textScale, double dayNumberScale,
                         double prayerTimeScale, std::optional<int> hijriDayOffset,
                         std::optional<int> hijriOffsetMonthIndex, bool showMoonInScorpio,
                         bool autoReceiveOfficialCalendar)
    : language_(language),
      primaryCalendar_(primaryCalendar),
      showOtherCalendars_(showOtherCalendars),
      theme_(theme),
      palette_(palette),
      textScale_(clampTextScale(textScale)),
      dayNumberScale_(readingScale(dayNumberScale)),
      prayerTimeScale_(readingScale(prayerTimeScale)),
      hijriDayOffset_(clampHijriOffset(hijriDayOffset)),
      hijriOffsetMonthIndex_(hijriOffsetMonthIndex),
      showMoonInScorpio_(showMoonInScorpio),
      autoReceiveOfficialCalendar_(autoReceiveOfficialCalendar) {}

double AppSettings::clampTextScale(double value) {
  // NaN has to go first: comparisons with it are false, so std::clamp would hand it back. A stored
  // NaN would also make a settings value unequal to itself.
  if (std::isnan(value)) return 1.0;
  return std::clamp(value, kMinScale, kMaxScale);
}

double AppSettings::readingScale(double value) {
  // An infinite reading scale counts as a bad value and falls back to normal size, unlike an
  // infinite text scale, which becomes the nearest limit.
  if (!std::isfinite(value)) return 1.0;
  return std::clamp(value, kMinScale, kMaxScale);
}

std::optional<int> AppSettings::clampHijriOffset(std::optional<int> value) {
  // Empty and 0 mean different things: empty leaves the correction automatic, while 0 is a manual
  // correction of no days.
  if (!value) return std::nullopt;
  return std::clamp(*value, -kMaxHijriOffset, kMaxHijriOffset);
}

// Like the other helpers, copies the whole value and assigns one private field. The assignment
// does not go through the constructor, so a helper for a field with a range must clamp for itself.
AppSettings AppSettings::withLanguage(AppLanguage value) const {
  AppSettings copy = *this;
  copy.language_ = value;
  return copy;
}
AppSettings AppSettings::withPrimaryCalendar(CalendarSystem value) const {
  AppSettings copy = *this;
  copy.primaryCalendar_ = value;
  return copy;
}
AppSettings AppSettings::withShowOtherCalendars(bool value) const {
  AppSettings copy = *this;
  copy.showOtherCalendars_ = value;
  return copy;
}
AppSettings AppSettings::withTheme(ThemePreference value) const {
  AppSettings copy = *this;
  copy.theme_ = value;
  return copy;
}
AppSettings AppSettings::withPalette(AppPaletteId value) const {
  AppSettings copy = *this;
  copy.palette_ = value;
  return copy;
}
AppSettings AppSettings::withTextScale(double value) const {
  AppSettings copy = *this;
  // withTextScale(0.5) stores 0.85 here; a plain assignment would let 0.5 through.
  copy.textScale_ = clampTextScale(value);
  return copy;
}
AppSettings AppSettings::withDayNumberScale(double value) const {
  AppSettings copy = *this;
  copy.dayNumberScale_ = readingScale(value);
  return copy;
}
AppSettings AppSettings::withPrayerTimeScale(double value) const {
  AppSettings copy = *this;
  copy.prayerTimeScale_ = readingScale(value);
  return copy;
}
// Changes the offset alone. The month index it belongs to stays as it was, so a caller setting a
// correction for another month has to call withHijriOffsetMonthIndex as well.
AppSettings AppSettings::withHijriDayOffset(std::optional<int> value) const {
  AppSettings copy = *this;
  copy.hijriDayOffset_ = clampHijriOffset(value);
  return copy;
}
AppSettings AppSettings::withHijriOffsetMonthIndex(std::optional<int> value) const {
  AppSettings copy = *this;
  copy.hijriOffsetMonthIndex_ = value;
  return copy;
}
AppSettings AppSettings::withShowMoonInScorpio(bool value) const {
  AppSettings copy = *this;
  copy.showMoonInScorpio_ = value;
  return copy;
}
AppSettings AppSettings::withAutoReceiveOfficialCalendar(bool value) const {
  AppSettings copy = *this;
  copy.autoReceiveOfficialCalendar_ = value;
  return copy;
}

namespace {

using Json = nlohmann::ordered_json;

// Empty is written as an explicit null rather than left out, because optionalIntField rejects a
// missing key when the text is read back.
Json optionalInt(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

// The returned reference points into `json`, so it must not outlive that object.
const Json& field(const Json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) throw std::invalid_argument(std::string("settings: missing field \"") + name + "\"");
  return *it;
}

std::string textField(const Json& json, const char* name) {
  const Json& value = field(json, name);
  if (!value.is_string()) throw std::invalid_argument(std::string("settings: \"") + name + "\" is not a text");
  return value.get<std::string>();
}

bool boolField(const Json& json, const char* name) {
  const Json& value = field(json, name);
  if (!value.is_boolean()) throw std::invalid_argument(std::string("settings: \"") + name + "\" is not a bool");
  return value.get<bool>();
}

double numberField(const Json& json, const char* name) {
  const Json& value = field(json, name);
  // Whole numbers pass too, so a scale written as 1 reads as 1.0.
  if (!value.is_number()) throw std::invalid_argument(std::string("settings: \"") + name + "\" is not a number");
  return value.get<double>();
}

std::optional<int> optionalIntField(const Json& json, const char* name) {
  const Json& value = field(json, name);
  // Null reads as empty, but an absent key has already thrown in field().
  if (value.is_null()) return std::nullopt;
  // A number with a fraction part in its text, even 2.0, is not an integer to the JSON library and
  // is refused.
  if (!value.is_number_integer()) {
    throw std::invalid_argument(std::string("settings: \"") + name + "\" is not an integer or null");
  }
  // Read at 64 bits and checked before narrowing, so 3000000000 throws instead of turning into
  // some other int.
  const auto n = value.get<std::int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) throw std::invalid_argument(std::string("settings: \"") + name + "\" is too large");
  return static_cast<int>(n);
}

// Turns a parser's empty result into an exception, so one unknown enumeration text rejects the
// whole object instead of silently becoming a default.
template <typename T>
T known(std::optional<T> value, const char* name) {
  if (!value) throw std::invalid_argument(std::string("settings: unknown value of \"") + name + "\"");
  return *value;
}

}  // namespace

Json AppSettings::toJson() const {
  // Each inner pair starts with a string, which is what makes the initializer list build an object
  // and not an array; the ordered type keeps the fields in this order.
  return Json{
      {"language", std::string(languageCode(language_))},
      {"primaryCalendar", std::string(calendarSystemName(primaryCalendar_))},
      {"showOtherCalendars", showOtherCalendars_},
      {"theme", std::string(themePreferenceKey(theme_))},
      {"palette", std::string(paletteKey(palette_))},
      {"textScale", textScale_},
      {"dayNumberScale", dayNumberScale_},
      {"prayerTimeScale", prayerTimeScale_},
      {"hijriDayOffset", optionalInt(hijriDayOffset_)},
      {"hijriOffsetMonthIndex", optionalInt(hijriOffsetMonthIndex_)},
      {"showMoonInScorpio", showMoonInScorpio_},
      {"autoReceiveOfficialCalendar", autoReceiveOfficialCalendar_},
  };
}

AppSettings AppSettings::fromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("settings: not an object");
  const std::string language = textField(json, "language");
  // Exactly the stored code; the locale-like reading is only for the store.
  std::optional<AppLanguage> parsedLanguage;
  for (AppLanguage candidate : kAppLanguages) {
    if (languageCode(candidate) == language) parsedLanguage = candidate;
  }
  // The order in which these arguments are evaluated is not fixed by the language, so with several
  // bad fields the one named in the exception may vary.
  return AppSettings(known(parsedLanguage, "language"),
                     known(calendarSystemFromName(textField(json, "primaryCalendar")), "primaryCalendar"),
                     boolField(json, "showOtherCalendars"),
                     known(tryParseThemePreference(textField(json, "theme")), "theme"),
                     known(tryParsePaletteId(textField(json, "palette")), "palette"), numberField(json, "textScale"),
                     numberField(json, "dayNumberScale"), numberField(json, "prayerTimeScale"),
                     optionalIntField(json, "hijriDayOffset"), optionalIntField(json, "hijriOffsetMonthIndex"),
                     boolField(json, "showMoonInScorpio"), boolField(json, "autoReceiveOfficialCalendar"));
}

std::optional<AppSettings> AppSettings::tryFromJson(const Json& json) {
  try {
    // Catching std::exception also covers errors raised by the JSON library itself. The caller
    // gets a complete value or nothing, without the reason.
    return fromJson(json);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

double effectiveTextScale(double systemScale, double userScale) {
  // Replacing zero, negative and non-finite scales first keeps the product finite. A system scale
  // of 2.0 with a user scale of 1.6 gives 3.2, which is cut to 3.0.
  const double system = std::isfinite(systemScale) && systemScale > 0 ? systemScale : 1.0;
  return std::clamp(system * AppSettings::clampTextScale(userScale), 0.85, 3.0);
}

}  // namespace orvanta

// Mixes in the twelve fields that operator== compares, so equal settings hash alike. Multiplying
// by 31 at each step makes the position of a field count; overflow simply wraps, as the type is
// unsigned.
std::size_t std::hash<orvanta::AppSettings>::operator()(const orvanta::AppSettings& s) const noexcept {
  std::size_t h = 17;
  auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(static_cast<std::size_t>(s.language()));
  mix(static_cast<std::size_t>(s.primaryCalendar()));
  mix(std::hash<bool>{}(s.showOtherCalendars()));
  mix(static_cast<std::size_t>(s.theme()));
  mix(static_cast<std::size_t>(s.palette()));
  mix(std::hash<double>{}(s.textScale()));
  mix(std::hash<double>{}(s.dayNumberScale()));
  mix(std::hash<double>{}(s.prayerTimeScale()));
  // An empty optional mixes in a fixed constant, since there is no value to hash. A collision with
  // a real value does no harm, because equality still tells the two apart.
  mix(s.hijriDayOffset() ? std::hash<int>{}(*s.hijriDayOffset()) : 0x9e3779b9u);
  mix(s.hijriOffsetMonthIndex() ? std::hash<int>{}(*s.hijriOffsetMonthIndex()) : 0x9e3779b9u);
  mix(std::hash<bool>{}(s.showMoonInScorpio()));
  mix(std::hash<bool>{}(s.autoReceiveOfficialCalendar()));
  return h;
}
