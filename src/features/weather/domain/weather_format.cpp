/*
 * Turns weather values into display text, icons and colours for one language, fixed at
 * construction. Most numeric methods follow the same path: round to a whole number, return
 * kMissing if there is none, write it with the language's digits and append a translated unit.
 * Times go through twoDigits, whether they come from an instant or from backend text. Condition
 * and air-quality keys are matched exactly, with a fallback for unknown ones. The methods change
 * no state, and icon and aqiColor don't depend on the language at all.
 */
#include "features/weather/domain/weather_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/l10n/language_numbers.h"
#include "features/weather/domain/fixed_point.h"
#include "features/weather/domain/weather_data.h"

namespace orvanta::weather {

namespace {

// Nearest integer, halves away from zero; none beyond the 64-bit range (a
// value no sensor reports, shown as missing rather than as garbage).
std::optional<std::int64_t> rounded(double value) {
  // The upper bound is 2^63, one more than the largest 64-bit integer, so it is excluded while the
  // lower bound is allowed. The test is written as a negation so that NaN, which fails both
  // comparisons, also gives none. It must precede the cast, which is undefined for values out of
  // range.
  const double r = std::round(value);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string withUnit(std::string number, std::string_view unit) {
  number += ' ';
  number += unit;
  return number;
}

}  // namespace

WeatherFormat::WeatherFormat(AppLanguage language, LocalTimeOf localTimeOf)
    : texts_(language), localTimeOf_(std::move(localTimeOf)) {}

// Rounding happens before formatting, so -0.4 becomes the integer 0 and shows no minus sign, while
// -2.5 becomes -3.
std::string WeatherFormat::temperature(std::optional<double> celsius) const {
  const auto value = celsius ? rounded(*celsius) : std::nullopt;
  if (!value) return std::string(kMissing);
  return LanguageNumbers::integer(texts_.language(), *value) + "\u00B0";
}

std::string WeatherFormat::condition(std::string_view key) const {
  // An empty name is how the text table's lookup signals an unknown key here; the text for
  // "unknown" is then used, so a new backend condition still shows something.
  std::string_view name = texts_.weatherCondition(key);
  if (name.empty()) name = texts_.weatherCondition("unknown");
  return std::string(name);
}

std::string WeatherFormat::number(std::int64_t value) const { return LanguageNumbers::integer(texts_.language(), value); }

std::string WeatherFormat::uv(std::optional<double> index) const {
  // This value keeps its fraction and so bypasses rounded, which filters NaN and infinity for the
  // other methods; the finite check does that job here.
  if (!index || !std::isfinite(*index)) return std::string(kMissing);
  return LanguageNumbers::localizeAscii(texts_.language(), formatShortestRounded(*index, 1));
}

std::string WeatherFormat::pressure(std::optional<double> hectopascal) const {
  const auto value = hectopascal ? rounded(*hectopascal) : std::nullopt;
  if (!value) return std::string(kMissing);
  return withUnit(number(*value), texts_.text("weatherUnitPressure"));
}

std::string WeatherFormat::wind(std::optional<double> metresPerSecond) const {
  // Converts metres per second to kilometres per hour before rounding. 2.4 m/s is 8.64 and shows
  // as 9; rounding first would give 2 and then 7.
  const auto value = metresPerSecond ? rounded(*metresPerSecond * 3.6) : std::nullopt;
  if (!value) return std::string(kMissing);
  return withUnit(number(*value), texts_.text("weatherUnitWind"));
}

std::string WeatherFormat::percent(std::optional<double> value) const {
  const auto r = value ? rounded(*value) : std::nullopt;
  if (!r) return std::string(kMissing);
  // The unit follows directly, without the space that withUnit puts before the others.
  return number(*r) + std::string(texts_.text("weatherUnitPercent"));
}

// The sign is added separately so that it doesn't use up one of the two places: -5 gives "-05",
// where the format alone would give "-5". Longer numbers are not cut, so 123 stays "123". Digits
// are localized last, because the padding zero must be converted too.
std::string WeatherFormat::twoDigits(std::int64_t value) const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value < 0 ? -value : value));
  std::string text = value < 0 ? std::string("-") + buffer : std::string(buffer);
  return LanguageNumbers::localizeAscii(texts_.language(), text);
}

// The zone conversion belongs entirely to the function given to the constructor; no zone is stored
// or chosen here.
std::string WeatherFormat::localTime(Instant instant) const {
  const LocalClockTime local = localTimeOf_(instant);
  return twoDigits(local.hour) + ":" + twoDigits(local.minute);
}

// Rewrites each part between colons on its own, so "7:5" becomes "07:05" and "x:5" becomes "x:05",
// with the language's digits. Parts that are not whole numbers are copied unchanged, and empty
// text stays empty. Ranges are not checked: "25:99" passes through as numbers.
std::string WeatherFormat::clock(std::string_view text) const {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const auto colon = text.find(':', start);
    const std::string_view part = text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    std::string_view digits = part;
    const bool plus = !digits.empty() && digits.front() == '+';
    if (plus) digits.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole part must be used up by the number; "5pm" would otherwise lose its letters. As in
    // the date reader, a plus followed by a minus is refused.
    const bool whole = !digits.empty() && !(plus && digits.front() == '-') && result.ec == std::errc() &&
                       result.ptr == digits.data() + digits.size();
    out += whole ? twoDigits(value) : std::string(part);
    if (colon == std::string_view::npos) break;
    out += ':';
    start = colon + 1;
  }
  return out;
}

WeatherIcon WeatherFormat::icon(std::string_view condition, std::optional<bool> isDay) {
  using V = WeatherIcon::Variant;
  // An unset isDay counts as day. Only "clear" and "mostlyClear" look at this flag; the other
  // conditions have one icon for both.
  const bool night = isDay.has_value() && !*isDay;
  if (condition == "clear") return night ? WeatherIcon{"nights_stay", V::rounded} : WeatherIcon{"wb_sunny", V::rounded};
  if (condition == "mostlyClear") {
    return night ? WeatherIcon{"nights_stay", V::outlined} : WeatherIcon{"wb_sunny", V::outlined};
  }
  if (condition == "partlyCloudy") return {"wb_cloudy", V::rounded};
  if (condition == "overcast") return {"cloud", V::rounded};
  if (condition == "fog") return {"foggy", V::filled};
  if (condition == "drizzle") return {"grain", V::rounded};
  if (condition == "rain" || condition == "showers") return {"umbrella", V::rounded};
  if (condition == "heavyRain") return {"thunderstorm", V::outlined};
  if (condition == "freezingRain" || condition == "sleet") return {"cloudy_snowing", V::filled};
  if (condition == "snow" || condition == "heavySnow") return {"ac_unit", V::rounded};
  if (condition == "thunderstorm") return {"thunderstorm", V::rounded};
  return {"help_outline", V::rounded};
}

// An absent category and an unrecognized one share the same colour. A new category needs an entry
// here and in kLabels of aqiCategoryLabel, as the two lists are kept separately.
std::uint32_t WeatherFormat::aqiColor(const std::optional<std::string>& category) {
  if (!category) return 0xFF616161;
  const std::string& c = *category;
  if (c == "good") return 0xFF2E7D32;
  if (c == "moderate") return 0xFFB08800;
  if (c == "unhealthyForSensitive") return 0xFFE65100;
  if (c == "unhealthy") return 0xFFC62828;
  if (c == "veryUnhealthy") return 0xFF6A1B9A;
  if (c == "hazardous") return 0xFF4E342E;
  return 0xFF616161;
}

std::string WeatherFormat::aqiCategoryLabel(const std::optional<std::string>& category) const {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"good", "aqiGood"},
      {"moderate", "aqiModerate"},
      {"unhealthyForSensitive", "aqiUnhealthyForSensitive"},
      {"unhealthy", "aqiUnhealthy"},
      {"veryUnhealthy", "aqiVeryUnhealthy"},
      {"hazardous", "aqiHazardous"},
  };
  // Empty text means there is no label, both for an absent category and for a key missing from the
  // table. The backend key itself is not shown to the user.
  if (!category) return {};
  for (const auto& [key, text] : kLabels) {
    if (*category == key) return std::string(texts_.text(text));
  }
  return {};
}

// An absent index is written as 0, so a caller that wants to tell the two apart must look at
// info.index first.
std::string WeatherFormat::aqiChipText(const AirQualityInfo& info) const {
  return std::string(texts_.text("aqiAirQuality")) + " " + number(info.index.value_or(0)) + " \u00B7 " +
         aqiCategoryLabel(info.category);
}

// Carries the same facts as aqiChipText but with a colon and the Arabic comma U+060C as
// separators, in every language. It also adds the station note for a measured reading, which the
// chip text leaves out.
std::string WeatherFormat::aqiChipAccessibleText(const AirQualityInfo& info) const {
  std::string text = std::string(texts_.text("aqiAirQuality")) + ": " + number(info.index.value_or(0)) + "\u060C " +
                     aqiCategoryLabel(info.category);
  if (info.measured) text += "\u060C " + std::string(texts_.text("aqiStationMeasurement"));
  return text;
}

}  // namespace orvanta::weather
