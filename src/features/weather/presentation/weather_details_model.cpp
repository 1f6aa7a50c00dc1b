/*
 * Turns the weather state into texts, lists and maps that QML can bind to. componentComplete()
 * finds the provider scope, bind() listens to the weather, the settings, today and the calendar
 * converter, and a change in one of them runs the same rebuild(). That reads all four afresh,
 * empties the fields, fills them from the forecast and the air readings, and emits `changed` once
 * at the end. pullRefresh() runs beside this: it only starts a refresh and tracks `pulling`, while
 * the new data arrives through the weather listener.
 */
#include "features/weather/presentation/weather_details_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>
#include <QtCore/qdebug.h>

#include "core/app/scope/app_scope.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/calendar/iso_dates.h"
#include "core/diagnostics/detached_task.h"
#include "core/l10n/qml/qt_text.h"
#include "features/calendar/application/calendar_base_providers.h"
#include "features/calendar/application/calendar_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_controller.h"
#include "features/weather/domain/forecast_chart_geometry.h"
#include "features/weather/domain/forecast_colors.h"
#include "features/weather/domain/weather_format.h"
#include "features/weather/presentation/device_local_time.h"

namespace orvanta::weather {

namespace {

// An empty QVariant reaches QML as undefined, so a missing measurement stays distinct from a
// measured 0.
QVariant orNull(const std::optional<double>& value) { return value ? QVariant(*value) : QVariant(); }

// The separator of the accessible labels, the same in every language.
constexpr const char* kSep = "\u060C ";

// One line of the daily dialog; the keys must match the names its QML reads.
QVariantMap row(const char* icon, const std::string& label, const std::string& value) {
  return {{"icon", icon}, {"label", q(label)}, {"value", q(value)}};
}

// Rounded to a whole number, halves away from zero; outside values from the
// backend are held within the 64-bit range.
std::int64_t whole(double value) {
  // Has to come before the clamp, which lets NaN through; casting NaN to an integer is undefined.
  // Infinities become 0 here as well.
  if (!std::isfinite(value)) return 0;
  // 2.5 gives 3 and -2.5 gives -3. The limit of 9.0e18 lies just inside the 64-bit range, which
  // ends near 9.22e18, so the cast cannot overflow.
  return static_cast<std::int64_t>(std::clamp(std::round(value), -9.0e18, 9.0e18));
}

// Runs `done` once the task has ended, whether it succeeded or threw, and passes an exception on
// to whoever awaits the result. Both parameters are taken by value so that they live in the
// coroutine's frame for as long as the task is suspended.
QCoro::Task<void> thenRun(QCoro::Task<void> task, std::function<void()> done) {
  try {
    co_await std::move(task);
  } catch (...) {
    done();
    throw;
  }
  // Outside the try block, so that an exception from `done` itself does not call it a second time.
  done();
}

}  // namespace

WeatherDetailsModel::WeatherDetailsModel(QObject* parent) : QObject(parent) {}
WeatherDetailsModel::~WeatherDetailsModel() = default;

// QML calls this after the component is built. Without a scope the model keeps its defaults:
// hasData stays false, and rebuild() and pullRefresh() return at once.
void WeatherDetailsModel::componentComplete() {
  if (state::ProviderContainer* scope = AppScope::of(this)) {
    bind(*scope);
  } else {
    qWarning("weather.not_attached: the weather tab has no provider scope");
  }
}

// Can be called again: the old subscriptions go first, so that a change does not rebuild twice.
// The scope is kept as a bare pointer and must outlive its use here.
void WeatherDetailsModel::bind(state::ProviderContainer& scope) {
  subscriptions_.clear();
  try {
    const auto again = [this](const auto*, const auto&) { rebuild(); };
    subscriptions_.push_back(scope.listen(weatherProvider, again));
    subscriptions_.push_back(scope.listen(settingsControllerProvider, again));
    subscriptions_.push_back(scope.listen(todayProvider, again));
    subscriptions_.push_back(scope.listen(calendarConverterProvider, again));
    // Set only after all four listens succeeded. In a first bind, a listener that fires earlier
    // finds no scope and rebuild() returns.
    scope_ = &scope;
    rebuild();
  } catch (const std::exception& e) {
    // A failed listen or first rebuild undoes the whole binding, so the model never stays
    // subscribed to only some of its sources.
    subscriptions_.clear();
    scope_ = nullptr;
    qWarning().noquote() << "weather.tab_unavailable:" << e.what();
  }
}

void WeatherDetailsModel::setPulling(bool value) {
  if (pulling_ == value) return;
  pulling_ = value;
  emit pullingChanged();
}

// Each pull takes a new generation, and only the end of the latest one may clear `pulling`. With
// pulls 1 and 2 under way, the end of 1 finds the counter at 2 and changes nothing.
void WeatherDetailsModel::pullRefresh() {
  if (!scope_) return;
  const int generation = ++pullGeneration_;
  // Before the refresh starts, because that may end before this method returns; set afterwards,
  // `pulling` would then stay true.
  setPulling(true);
  // The model can be destroyed while the refresh runs. The pointer then turns null, and the
  // callback tests it before touching a member.
  QPointer<WeatherDetailsModel> self(this);
  auto refresh = scope_->read(weatherProvider.notifier()).refresh();
  runDetached(thenRun(std::move(refresh), [self, generation] {
    if (self && self->pullGeneration_ == generation) self->setPulling(false);
  }));
}

// Builds everything from scratch instead of patching, since a change of language, calendar or day
// alters texts even when the forecast is the same.
void WeatherDetailsModel::rebuild() {
  if (!scope_) return;
  state::ProviderContainer& scope = *scope_;
  // A local copy that has to last until the end: `report` and the references into the forecast
  // below point into it.
  const WeatherState weather = scope.read(weatherProvider);
  const auto settings = scope.read(settingsControllerProvider);
  const AppLanguage language = settings.language();
  const CalendarSystem primary = settings.primaryCalendar();
  const IsoDay today = scope.read(todayProvider);
  const CalendarConverter converter = scope.read(calendarConverterProvider);
  const WeatherFormat format(language, &deviceLocalTime);
  const CalendarDateFormatter dates(language);
  const AppLocalizations& texts = format.texts();
  const auto text = [&texts](std::string_view key) { return std::string(texts.text(key)); };

  // Data may be there without a forecast, for instance with air readings alone; the blocks below
  // therefore test their own part.
  hasData_ = weather.data.has_value();
  // Everything is reset first because the blocks below fill a field only when its source exists;
  // otherwise values of the previous report would remain.
  hasGrid_ = false;
  humidity_ = wind_ = pressure_ = uv_ = QString();
  hourlyTemperatures_.clear();
  hourlyFeelsLike_.clear();
  hourlyPrecipitation_.clear();
  hourlyTemperatureLabels_.clear();
  hours_.clear();
  days_.clear();
  dailyFeelsLows_.clear();
  dailyFeelsHighs_.clear();
  airReadings_.clear();
  dailyScaleMin_ = 0;
  dailyScaleMax_ = 1;

  const ForecastReport* report = hasData_ && weather.data->weather ? &*weather.data->weather : nullptr;
  if (report && report->current) {
    const CurrentConditions& current = *report->current;
    hasGrid_ = true;
    humidity_ = q(format.percent(current.humidityPct));
    wind_ = q(format.wind(current.windSpeedMs));
    pressure_ = q(format.pressure(current.pressureHpa));
    uv_ = q(format.uv(current.uvIndex));
  }

  if (report) {
    for (const HourlyPoint& hour : report->hourly) {
      const std::string temperature = format.temperature(hour.temperatureC);
      const std::string clock = format.clock(hour.localTime);
      // A missing probability and 0 percent both count as no rain and leave the percent text
      // empty; the chart list still receives the value itself.
      const bool rain = hour.precipitationProbabilityPct && *hour.precipitationProbabilityPct > 0;
      const std::string percent = rain ? format.percent(hour.precipitationProbabilityPct) : std::string();
      // These lists and hours_ get exactly one entry per hour, missing values included, so that
      // one index means the same hour in all of them.
      hourlyTemperatures_.push_back(orNull(hour.temperatureC));
      hourlyFeelsLike_.push_back(orNull(hour.feelsLikeC));
      hourlyPrecipitation_.push_back(orNull(hour.precipitationProbabilityPct));
      hourlyTemperatureLabels_.push_back(q(temperature));
      // What a screen reader says for the hour: clock, condition and temperature, followed by
      // feels-like and rain only when there is something to tell.
      std::string accessible = clock + kSep + format.condition(hour.condition) + kSep +
                               text("weatherActualTemperature") + " " + temperature;
      if (hour.feelsLikeC) {
        accessible += kSep + text("weatherFeelsLikeTemperature") + " " + format.temperature(hour.feelsLikeC);
      }
      if (rain) accessible += kSep + text("weatherPrecipitation") + " " + percent;
      hours_.push_back(QVariantMap{{"icon", q(std::string(WeatherFormat::icon(hour.condition, hour.isDay).name))},
                                   {"night", hour.isDay.has_value() && !*hour.isDay},
                                   {"clock", q(clock)},
                                   {"percent", q(percent)},
                                   {"accessible", q(accessible)}});
    }

    std::vector<DailyFeelsInput> feelsDays;
    std::vector<HourlyFeelsInput> feelsHours;
    for (const DailyPoint& day : report->daily) {
      feelsDays.push_back({IsoDates::format(std::chrono::floor<std::chrono::days>(day.date)), day.feelsLikeMinC,
                           day.feelsLikeMaxC});
    }
    for (const HourlyPoint& hour : report->hourly) feelsHours.push_back({hour.localDate, hour.feelsLikeC});
    // Receives the days' own feels-like limits and the dated hourly values. The loop below relies
    // on one low and one high per day, in the order of report->daily.
    const DailyFeels feels = dailyFeels(feelsDays, feelsHours);
    std::vector<std::optional<double>> scaleValues;
    for (std::size_t i = 0; i < report->daily.size(); ++i) {
      // A day without its whole range shows none and leaves the scale alone.
      if (report->daily[i].minC && report->daily[i].maxC) {
        scaleValues.push_back(report->daily[i].minC);
        scaleValues.push_back(report->daily[i].maxC);
      }
      // The feels-like limits go into the same scale as the ranges, so that lines and bars can be
      // compared. Missing ones are passed along as empty values.
      scaleValues.push_back(feels.lows[i]);
      scaleValues.push_back(feels.highs[i]);
      dailyFeelsLows_.push_back(orNull(feels.lows[i]));
      dailyFeelsHighs_.push_back(orNull(feels.highs[i]));
    }
    // Needs all days before the first bar is laid out, hence the separate loop: a cold last day
    // moves the lower end for the first day too.
    const DailyScale scale = dailyScale(scaleValues);
    dailyScaleMin_ = scale.min;
    dailyScaleMax_ = scale.max;

    for (const DailyPoint& day : report->daily) {
      const IsoDay iso = std::chrono::floor<std::chrono::days>(day.date);
      const bool isToday = iso == today;
      std::string heading = isToday ? text("weatherToday") : dates.weekdayShort(IsoDates::isoWeekday(iso));
      std::string dateText;
      std::string title;
      try {
        // A throw from any of these calls replaces both texts, so the short date and the title
        // never mix two calendars.
        const CalendarDate converted = converter.fromIsoDate(iso, primary).date;
        dateText = CalendarDigits::format(primary, converted.day()) + " " + dates.monthName(converted);
        title = dates.dayMonthYear(converted);
      } catch (const std::exception&) {
        // A day outside the calendar's years: its ISO form.
        dateText = title = IsoDates::format(iso);
      }
      const bool rain = day.precipitationProbabilityMaxPct && *day.precipitationProbabilityMaxPct > 0;
      const std::string percent = rain ? format.percent(day.precipitationProbabilityMaxPct) : std::string();
      const std::string lowText = format.temperature(day.minC);
      const std::string highText = format.temperature(day.maxC);
      std::string accessible = heading + " " + dateText + kSep + format.condition(day.condition) + kSep +
                               text("weatherLow") + " " + lowText + " \u00B7 " + text("weatherHigh") + " " + highText;
      if (rain) accessible += kSep + text("weatherPrecipitation") + " " + percent;

      // The first three rows are there for each day, even without a value; wind and UV index are
      // added only when the day has them.
      QVariantList rows{row("thermostat", text("weatherMaxTemperature"), format.temperature(day.maxC)),
                        row("ac_unit", text("weatherMinTemperature"), format.temperature(day.minC)),
                        row("water_drop", text("weatherPrecipitation"),
                            format.percent(day.precipitationProbabilityMaxPct))};
      if (day.windSpeedMaxMs) rows.push_back(row("air", text("weatherWind"), format.wind(day.windSpeedMaxMs)));
      if (day.uvIndexMax) rows.push_back(row("light_mode", text("weatherUvIndex"), format.uv(day.uvIndexMax)));

      // Stays empty unless both temperatures are known, and then the day's map has none of these
      // keys and QML reads undefined.
      QVariantMap range;
      if (day.minC && day.maxC) {
        const RangeFlexes flexes = rangeFlexes(*day.minC, *day.maxC, scale);
        range = {{"topFlex", flexes.top},
                 {"barFlex", flexes.bar},
                 {"bottomFlex", flexes.bottom},
                 {"highColor", QColor::fromRgba(forecastColorForTemperature(*day.maxC))},
                 {"lowColor", QColor::fromRgba(forecastColorForTemperature(*day.minC))}};
      }
      days_.push_back(QVariantMap{
          {"heading", q(heading)},
          {"isToday", isToday},
          {"dateText", q(dateText)},
          {"percent", q(percent)},
          {"precipitation", orNull(day.precipitationProbabilityMaxPct)},
          {"icon", q(std::string(WeatherFormat::icon(day.condition).name))},
          {"low", orNull(day.minC)},
          {"high", orNull(day.maxC)},
          {"lowText", q(lowText)},
          {"highText", q(highText)},
          {"accessible", q(accessible)},
          {"title", q(text("weatherDailyTitle") + " " + title)},
          {"conditionName", q(format.condition(day.condition))},
          {"rows", rows},
      });
      // Adds the bar's keys to the entry just pushed. The map is taken out, extended and stored
      // again because toMap() returns a copy; the two sets of keys do not overlap.
      days_.back() = [&] {
        QVariantMap merged = days_.back().toMap();
        merged.insert(range);
        return QVariant(merged);
      }();
    }
  }

  // Outside the forecast block, so that air readings show even when the forecast is missing.
  if (hasData_) {
    for (const AirQualityInfo& air : weather.data->airQuality) {
      QVariantMap reading{{"hasIndex", air.index.has_value()}, {"measured", air.measured}};
      // Without an index the chip keys are left out, and `hasIndex` tells QML not to expect them.
      if (air.index) {
        reading["chipText"] = q(format.aqiChipText(air));
        reading["chipAccessible"] = q(format.aqiChipAccessibleText(air));
        reading["chipColor"] = QColor::fromRgba(WeatherFormat::aqiColor(air.category));
      }
      if (air.stationName) {
        const double km = air.stationDistanceKm.value_or(0.0);
        reading["stationLine"] = q(text("weatherStationWord") + " " + *air.stationName + text("weatherListComma") + " " +
                                   format.number(whole(km)) + " " +
                                   text("weatherStationKm"));
      }
      if (air.pm25 || air.pm10) {
        // One known value is enough for the line, the other shows the missing sign: 12.5 for PM2.5
        // and nothing for PM10 gives 13 and that sign.
        auto pm = [&](const std::optional<double>& v) {
          return v ? format.number(whole(*v)) : std::string(WeatherFormat::kMissing);
        };
        reading["pmLine"] = q("PM2.5: " + pm(air.pm25) + " \u00B7 PM10: " + pm(air.pm10) + " \u03BCg/m\u00B3");
      }
      reading["updatedLine"] = q(text("weatherUpdated") + " " + format.localTime(air.measuredAtUtc));
      airReadings_.push_back(reading);
    }
  }
  // Only once everything is filled, so that a binding never reads new hours next to old days.
  emit changed();
}

}  // namespace orvanta::weather
