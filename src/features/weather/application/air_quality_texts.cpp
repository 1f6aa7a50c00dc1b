/*
 * Turns air-quality readings and statistics into display texts. Keys are looked up through the
 * weather formatter, while dates and most numbers go through the date formatter. Instants are
 * first moved to Tehran time, and ISO days are then converted to solar hijri dates. The label
 * methods return nothing for a period they cannot parse or convert, and history replaces such a
 * label with the raw period. It builds on them to assemble the summary lines, columns and scale of
 * one chart.
 */
#include "features/weather/application/air_quality_texts.h"

#include <algorithm>
#include <map>

#include "core/calendar/formatting/calendar_digits.h"
#include "core/l10n/text_template.h"
#include "core/prayer/zoned_times.h"
#include "features/weather/domain/air_quality_history.h"

namespace orvanta::weather {

namespace {

constexpr const char* kDot = " \u00B7 ";

// Label and advice keys sit side by side, so a new band needs both. There is no default case,
// which lets compilers that check enum switches point out a band left out here.
const char* bandKey(AqiBand band, bool advice) {
  switch (band) {
    case AqiBand::good:
      return advice ? "aqiAdviceGood" : "aqiGood";
    case AqiBand::moderate:
      return advice ? "aqiAdviceModerate" : "aqiModerate";
    case AqiBand::unhealthyForSensitive:
      return advice ? "aqiAdviceUnhealthyForSensitive" : "aqiUnhealthyForSensitive";
    case AqiBand::unhealthy:
      return advice ? "aqiAdviceUnhealthy" : "aqiUnhealthy";
    case AqiBand::veryUnhealthy:
      return advice ? "aqiAdviceVeryUnhealthy" : "aqiVeryUnhealthy";
    case AqiBand::hazardous:
      return advice ? "aqiAdviceHazardous" : "aqiHazardous";
  }
  return "";
}

// Only the time of day matters for the labels.
LocalClockTime tehranTimeOf(Instant instant) {
  const ZonedDateTime local = ZonedTimes::localDateTime(instant, kAirQualityZone);
  return {local.hour, local.minute};
}

}  // namespace

// The formatter gets a pointer to tehranTimeOf, a free function that holds no state, so its own
// clock texts follow Tehran as well.
AirQualityTexts::AirQualityTexts(AppLanguage language, CalendarConverter converter)
    : language_(language), converter_(std::move(converter)), format_(language, &tehranTimeOf), dates_(language) {}

std::string AirQualityTexts::text(std::string_view key) const { return std::string(format_.texts().text(key)); }

std::string AirQualityTexts::tehranClock(Instant instant) const {
  const LocalClockTime local = tehranTimeOf(instant);
  // The text goes in without padding, so five past seven is passed as "7:5"; the two-digit form
  // comes from the formatter.
  return format_.clock(std::to_string(local.hour) + ":" + std::to_string(local.minute));
}

std::string AirQualityTexts::bandLabel(std::optional<std::int64_t> aqi) const {
  return aqi ? bandLabel(aqiBandForIndex(*aqi)) : text("aqiNoData");
}

std::string AirQualityTexts::bandLabel(AqiBand band) const { return text(bandKey(band, false)); }

std::string AirQualityTexts::bandAdvice(AqiBand band) const { return text(bandKey(band, true)); }

std::string AirQualityTexts::bandRange(AqiBand band) const {
  const AqiRange range = aqiBandRange(band);
  return format_.number(range.lower) + "\u2013" + format_.number(range.upper);
}

std::string AirQualityTexts::index(std::optional<std::int64_t> aqi) const {
  return aqi ? format_.number(*aqi) : std::string(WeatherFormat::kMissing);
}

std::string AirQualityTexts::stationTitle(const StationReading& station) const {
  return "AQI " + dates_.number(station.aqi);
}

std::string AirQualityTexts::stationSubtitle(const StationReading& station) const {
  // The day is taken after the zone change: a reading at 22:00 UTC falls at 01:30 or later in
  // Tehran and so carries the next day's date.
  const ZonedDateTime local = ZonedTimes::localDateTime(station.observedAt, kAirQualityZone);
  std::string date;
  try {
    date = dates_.dayMonthYear(
        converter_.fromIsoDate(IsoDates::of(local.year, local.month, local.day), CalendarSystem::persian).date);
  } catch (const std::exception&) {
    // A day the converter refuses is shown as its ISO date, so the card still has a date.
    date = IsoDates::format(IsoDates::of(local.year, local.month, local.day));
  }
  std::string subtitle = text("aqiLastObservation") + kDot + date + kDot + dates_.time(local.hour, local.minute);
  if (station.stale) subtitle += kDot + text("aqiStaleData");
  return subtitle;
}

std::optional<std::string> AirQualityTexts::pollutantLine(const StationReading& station) const {
  if (!station.pollutant) return std::nullopt;
  return text("aqiDominantPollutant") + kDot + *station.pollutant;
}

std::string AirQualityTexts::year(std::int64_t year) const { return CalendarDigits::format(CalendarSystem::persian, year); }

std::optional<int> AirQualityTexts::solarYearOf(IsoDay day) const {
  try {
    // The solar year turns in March, so one ISO year touches two: 2024-03-19 gives 1402 and
    // 2024-03-20 gives 1403.
    return converter_.fromIsoDate(day, CalendarSystem::persian).date.year();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<CalendarDate> AirQualityTexts::solarDate(std::string_view period) const {
  const auto day = isoDayOfPeriod(period);
  // Nothing is returned in two cases: the period is not a day, or the converter throws for that
  // day. Callers need not tell them apart.
  if (!day) return std::nullopt;
  try {
    return converter_.fromIsoDate(*day, CalendarSystem::persian).date;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> AirQualityTexts::dayLabel(std::string_view period) const {
  const auto date = solarDate(period);
  if (!date) return std::nullopt;
  return dates_.dayMonthYear(*date);
}

std::optional<std::string> AirQualityTexts::weekLabel(std::string_view period) const {
  const auto start = isoDayOfPeriod(period);
  if (!start) return std::nullopt;
  const auto first = dayLabel(period);
  // The period names the first day of the week and six days are added, since both ends are
  // included: 2024-01-06 runs to 2024-01-12, shown as 16 to 22 Dey 1402.
  const auto last = dayLabel(IsoDates::format(IsoDates::addDays(*start, 6)));
  if (!first || !last) return std::nullopt;
  return fillTemplate(text("aqiWeekRange"), {{"start", *first}, {"end", *last}});
}

std::optional<std::string> AirQualityTexts::hourLabel(std::string_view period) const {
  const auto hour = hourOfPeriod(period);
  if (!hour) return std::nullopt;
  return dates_.time(*hour, 0);
}

AirHistoryView AirQualityTexts::history(const AirStatistics& stats, bool hoursView) const {
  AirHistoryView view;
  const std::vector<StatisticsBucket> buckets = viewBuckets(stats, hoursView);
  // Without buckets the view keeps its defaults. Past this point sorted has at least one element,
  // which the front and back calls below rely on.
  if (buckets.empty()) return view;
  view.empty = false;

  auto sorted = buckets;
  // Sorts a copy, because the week columns must keep the bucket order. Equal averages also keep
  // that order, so the lowest line names the first of a tie and the highest line the last: with
  // 40, 90, 90 the second 90 is named.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const StatisticsBucket& a, const StatisticsBucket& b) { return a.average < b.average; });
  std::map<std::string, StatisticsBucket, std::less<>> byPeriod;
  // If a period occurs twice, the later bucket supplies the value of its columns.
  for (const StatisticsBucket& b : buckets) byPeriod.insert_or_assign(b.period, b);

  const auto labelOf = [&](std::string_view period) {
    return (hoursView ? hourLabel(period) : weekLabel(period)).value_or(std::string(period));
  };
  if (stats.average) view.averageLine = text("aqiAverage") + kDot + dates_.decimal(*stats.average);
  view.observationsLine = text("aqiObservations") + kDot + dates_.number(stats.samples);
  // The range comes from the day entries in both views. It trusts their order for the first and
  // last day, and n counts entries, not calendar days: three entries spread over ten days give 3.
  if (!stats.days.empty()) {
    const std::string first = dayLabel(stats.days.front().period).value_or(stats.days.front().period);
    const std::string last = dayLabel(stats.days.back().period).value_or(stats.days.back().period);
    const std::string n = dates_.number(static_cast<std::int64_t>(stats.days.size()));
    view.rangeLine = fillTemplate(text("aqiDayRange"), {{"first", first}, {"last", last}, {"n", n}});
  }
  view.lowestLine = text("aqiLowest") + kDot + labelOf(sorted.front().period) + kDot + dates_.decimal(sorted.front().average);
  view.highestLine = text("aqiHighest") + kDot + labelOf(sorted.back().period) + kDot + dates_.decimal(sorted.back().average);

  const auto point = [&](const std::string& period) {
    AirHistoryPoint p;
    const auto found = byPeriod.find(period);
    const std::string label = labelOf(period);
    // An hour column has one label. A week column shows the day number with the month as caption,
    // and if its period has no solar date both stay unset while the description still carries the
    // raw period.
    if (hoursView) {
      p.label = label;
    } else if (const auto date = solarDate(period)) {
      p.label = dates_.number(date->day());
      p.caption = dates_.monthName(*date);
    }
    if (found != byPeriod.end()) {
      p.value = found->second.average;
      p.description = label + kDot + dates_.decimal(found->second.average);
    } else {
      // Only the hours view gets here, since week columns are made from the buckets themselves.
      // The value stays empty, which keeps a gap distinct from an average of 0.
      p.description = label + kDot + text("aqiNoData");
    }
    return p;
  };
  if (hoursView) {
    // All 24 hours get a column, with or without data. The key is padded to match the bucket's
    // period text: hour 7 looks up "07".
    for (int hour = 0; hour < 24; ++hour) view.points.push_back(point((hour < 10 ? "0" : "") + std::to_string(hour)));
  } else {
    for (const StatisticsBucket& b : buckets) view.points.push_back(point(b.period));
  }

  std::vector<std::optional<double>> values;
  for (const auto& p : view.points) values.push_back(p.value);
  view.scaleTop = historyScaleTop(values);
  // Half is an integer division, so a top of 150 gives 150, 75 and 0, while an odd top would be
  // rounded down.
  view.scaleLabels = {format_.number(view.scaleTop), format_.number(view.scaleTop / 2), format_.number(0)};
  return view;
}

}  // namespace orvanta::weather
