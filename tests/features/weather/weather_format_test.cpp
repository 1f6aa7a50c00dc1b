/*
 * Checks the texts, icons and colours shown for weather values in English, Persian and Arabic, and
 * the number rounding beneath them. Three formatters share one fixed conversion to local time, so
 * the results do not depend on the zone of the machine. Tables of inputs and expected strings
 * cover ties, negative zero, missing values and unknown names.
 */
#include <gtest/gtest.h>

#include "features/weather/domain/fixed_point.h"
#include "features/weather/domain/iso_timestamp.h"
#include "features/weather/domain/weather_data.h"
#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {
namespace {

// Local time three and a half hours ahead of UTC.
LocalClockTime plusThreeThirty(Instant instant) {
  using namespace std::chrono;
  // The offset is added first and the start of that day taken away, which leaves the time since
  // local midnight. For 08:35 UTC this gives 12:05.
  const auto local = instant + hours(3) + minutes(30);
  const hh_mm_ss<microseconds> time{local - floor<days>(local)};
  return {static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count())};
}

const WeatherFormat en(AppLanguage::english, plusThreeThirty);
const WeatherFormat fa(AppLanguage::persian, plusThreeThirty);
const WeatherFormat ar(AppLanguage::arabic, plusThreeThirty);

// Ties move away from zero, so -2.5 gives -3, while -0.4 loses its sign and gives 0. Missing or
// absurdly large values become a dash. Wind comes in metres per second and is multiplied by 3.6: 5
// gives 18. The UV index keeps one decimal and drops a final zero, so 2.95 reads "3". Persian
// negatives need a left-to-right mark and a true minus sign before the digits.
TEST(WeatherFormat, NumbersRoundHalfAwayFromZeroInTheLanguagesDigits) {
  // {formatted, expected}
  const std::pair<std::string, std::string> cases[] = {
      {en.temperature(21.5), "22°"},
      {en.temperature(-0.4), "0°"},
      {en.temperature(-2.5), "-3°"},
      {en.temperature(std::nullopt), "–"},
      {en.temperature(1e300), "–"},
      {fa.temperature(21.5), "۲۲°"},
      {fa.temperature(-2.5), "\u200E\u2212۳°"},
      {ar.temperature(21.5), "٢٢°"},
      {en.wind(5), "18 km/h"},
      {en.wind(0.1), "0 km/h"},
      {fa.wind(5), "۱۸ کیلومتر بر ساعت"},
      {ar.wind(5), "١٨ كم/س"},
      {en.pressure(1013.4), "1013 hPa"},
      {fa.pressure(1013.5), "۱۰۱۴ هکتوپاسکال"},
      {en.percent(49.5), "50%"},
      {fa.percent(49.5), "۵۰٪"},
      {ar.percent(49.5), "٥٠٪"},
      {en.percent(std::nullopt), "–"},
      {en.uv(3.0), "3"},
      {en.uv(3.25), "3.3"},
      {en.uv(1.05), "1.1"},
      {en.uv(0.15), "0.2"},
      {en.uv(2.95), "3"},
      {en.uv(-0.04), "0"},
      {fa.uv(3.25), "۳٫۳"},
      {ar.uv(3.25), "٣٫٣"},
      {en.uv(std::nullopt), "–"},
      {en.number(7), "7"},
  };
  for (const auto& [formatted, expected] : cases) EXPECT_EQ(formatted, expected);
}

TEST(WeatherFormat, TimesOfDay) {
  const Instant noonUtc = *parseIsoInstant("2025-06-01T08:35:00Z");
  EXPECT_EQ(en.localTime(noonUtc), "12:05");
  EXPECT_EQ(fa.localTime(noonUtc), "۱۲:۰۵");
  EXPECT_EQ(en.clock("7:5"), "07:05");
  EXPECT_EQ(fa.clock("7:5"), "۰۷:۰۵");
  // Only single digits gain a leading zero; dashes, letters and empty parts stay as they are.
  EXPECT_EQ(en.clock("--:5"), "--:05");
  EXPECT_EQ(en.clock("12:30:7"), "12:30:07");
  EXPECT_EQ(en.clock(""), "");
  EXPECT_EQ(en.clock("a:"), "a:");
}

TEST(WeatherFormat, ConditionsAndIcons) {
  EXPECT_EQ(en.condition("rain"), "Rain");
  // An unknown condition gets a neutral text and, below, a help icon instead of an error.
  EXPECT_EQ(en.condition("hail"), "Unknown");
  EXPECT_EQ(fa.condition("hail"), "نامشخص");
  EXPECT_EQ(WeatherFormat::icon("clear").name, "wb_sunny");
  EXPECT_EQ(WeatherFormat::icon("clear", true).name, "wb_sunny");
  EXPECT_EQ(WeatherFormat::icon("clear", false).name, "nights_stay");
  EXPECT_EQ(WeatherFormat::icon("mostlyClear", false), (WeatherIcon{"nights_stay", WeatherIcon::Variant::outlined}));
  // Night changes the icon for clear and mostly clear skies, but an overcast sky looks the same
  // day and night.
  EXPECT_EQ(WeatherFormat::icon("overcast", false).name, "cloud");
  EXPECT_EQ(WeatherFormat::icon("heavyRain"), (WeatherIcon{"thunderstorm", WeatherIcon::Variant::outlined}));
  EXPECT_EQ(WeatherFormat::icon("sleet").name, "cloudy_snowing");
  EXPECT_EQ(WeatherFormat::icon("hail").name, "help_outline");
}

TEST(WeatherFormat, AirQualityColoursAndChipTexts) {
  EXPECT_EQ(WeatherFormat::aqiColor("good"), 0xFF2E7D32u);
  EXPECT_EQ(WeatherFormat::aqiColor("hazardous"), 0xFF4E342Eu);
  // An unknown category and a missing one share the same grey.
  EXPECT_EQ(WeatherFormat::aqiColor("smoky"), 0xFF616161u);
  EXPECT_EQ(WeatherFormat::aqiColor(std::nullopt), 0xFF616161u);

  // The same object is changed step by step, so the order of the checks below matters.
  AirQualityInfo info;
  info.index = 57;
  info.category = "moderate";
  EXPECT_EQ(en.aqiChipText(info), "Air quality 57 · Moderate");
  EXPECT_EQ(fa.aqiChipText(info), "کیفیت هوا ۵۷ · قابل قبول");
  // The accessible text joins its parts with the Arabic comma in English too.
  EXPECT_EQ(en.aqiChipAccessibleText(info), "Air quality: 57، Moderate");
  info.measured = true;
  EXPECT_EQ(fa.aqiChipAccessibleText(info), "کیفیت هوا: ۵۷، قابل قبول، اندازه\u200cگیری ایستگاه");
  info.category = "smoky";
  // An unknown category leaves its label empty, but the separator and its trailing space remain.
  EXPECT_EQ(en.aqiChipText(info), "Air quality 57 · ");
}

// Rounding goes by the stored binary value. 51.125 is an exact tie and goes up, while 1.005 is
// stored slightly below the tie and gives 1.00. A value of -0.0 loses its sign but -0.004 keeps
// it, and 1e21 switches to exponent form.
TEST(WeatherFixedPoint, MatchesToFixedOnTiesAndEdges) {
  const std::tuple<double, int, const char*> cases[] = {
      {51.125, 2, "51.13"}, {1.005, 2, "1.00"}, {-1.5, 0, "-2"}, {0.5, 0, "1"}, {2.5, 0, "3"},
      {-0.0, 2, "0.00"},    {-0.004, 2, "-0.00"}, {99.995, 2, "100.00"}, {35.6944, 4, "35.6944"},
      {1e21, 2, "1e+21"},   {123.456, 0, "123"},   {0.000001, 7, "0.0000010"},
  };
  for (const auto& [value, digits, expected] : cases) EXPECT_EQ(toFixed(value, digits), expected) << value;
  EXPECT_EQ(formatShortestRounded(3.0, 1), "3");
  // Here a result of zero has no sign, unlike with toFixed, and 9.96 carries over to 10 without a
  // decimal.
  EXPECT_EQ(formatShortestRounded(-0.04, 1), "0");
  EXPECT_EQ(formatShortestRounded(-0.05, 1), "-0.1");
  EXPECT_EQ(formatShortestRounded(9.96, 1), "10");
}

}  // namespace
}  // namespace orvanta::weather
