#pragma once
// The one formatter of weather values: temperatures, percentages, wind,
// pressure, UV index, times of day, condition names and icons, and the
// colour and texts of an air-quality reading, in the interface language and
// its digits. A missing value shows "–" (en dash).
//
//   WeatherFormat format(AppLanguage::persian, localTimeOf);
//   format.temperature(21.5);   // "۲۲°"
//   format.wind(5);             // "۱۸ کیلومتر بر ساعت"
//   WeatherFormat::icon("clear", false).name;  // "nights_stay"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/l10n/app_localizations.h"
#include "core/time/clock.h"

namespace orvanta::weather {

struct AirQualityInfo;

// A Material icon by its ligature name and the variant the design asks for
// (the bundled icon font has one variant; the name alone picks the glyph).
struct WeatherIcon {
  enum class Variant { filled, rounded, outlined };
  std::string_view name;
  Variant variant = Variant::rounded;
  friend bool operator==(const WeatherIcon&, const WeatherIcon&) = default;
};

// An hour and minute of the device's local time.
struct LocalClockTime {
  int hour = 0;
  int minute = 0;
};

class WeatherFormat {
 public:
  // Turns an instant into the device's local time of day.
  using LocalTimeOf = std::function<LocalClockTime(Instant)>;

  WeatherFormat(AppLanguage language, LocalTimeOf localTimeOf);

  static constexpr std::string_view kMissing = "\u2013";

  // Rounded (halves away from zero) with "°".
  std::string temperature(std::optional<double> celsius) const;
  // The localised name; "unknown"'s name for keys it does not know.
  std::string condition(std::string_view key) const;
  std::string number(std::int64_t value) const;
  // "0.#": at most one decimal, rounded on the exact value (3.25 gives 3.3).
  std::string uv(std::optional<double> index) const;
  std::string pressure(std::optional<double> hectopascal) const;
  // Metres per second shown in kilometres per hour.
  std::string wind(std::optional<double> metresPerSecond) const;
  std::string percent(std::optional<double> value) const;
  // "HH:MM" of the instant in the device's local time.
  std::string localTime(Instant instant) const;
  // Every whole-number part of an "H:M"-like text as two digits; other
  // parts unchanged ("7:5" gives "07:05", "--:--" stays).
  std::string clock(std::string_view text) const;

  static WeatherIcon icon(std::string_view condition, std::optional<bool> isDay = std::nullopt);
  // Opaque ARGB of an air-quality category; grey for none or unknown keys.
  static std::uint32_t aqiColor(const std::optional<std::string>& category);

  // The category's label, "" for none or unknown keys.
  std::string aqiCategoryLabel(const std::optional<std::string>& category) const;
  // The air-quality chip's visible line: "Air quality 57 · Moderate".
  // Requires the reading's index.
  std::string aqiChipText(const AirQualityInfo& info) const;
  // What screen readers hear for the chip.
  std::string aqiChipAccessibleText(const AirQualityInfo& info) const;

  const AppLocalizations& texts() const { return texts_; }

 private:
  std::string twoDigits(std::int64_t value) const;

  AppLocalizations texts_;
  LocalTimeOf localTimeOf_;
};

}  // namespace orvanta::weather
