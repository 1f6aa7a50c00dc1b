/*
 * Turns one set of gathered inputs into the JSON map that home widgets draw from. The constructor
 * does the work the days share: it resolves the two time zones, groups the events by date and
 * finds the moon periods over one window, and each day entry then picks its part from these. Day
 * entries, the weather entry and the top level are built by separate const calls, so a caller can
 * spread the days over several turns and join the results at the end. Day bounds follow the
 * place's zone, while prayer clock texts follow the prayer zone, and the two can differ.
 */
#include "features/home_widgets/application/widget_snapshot.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/astronomy/moon_in_scorpio.h"
#include "core/calendar/calendar_errors.h"
#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/calendar/formatting/calendar_digits.h"
#include "core/prayer/prayer_times_engine.h"
#include "core/prayer/zoned_times.h"
#include "features/home_widgets/domain/persistent_notification_settings.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/occasions/domain/moon_in_scorpio_occasions.h"
#include "features/occasions/domain/occasion_matcher.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/reminders/domain/reminder_planner.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;
using std::chrono::days;
using std::chrono::minutes;

// Shown in a text field when its value is absent or not finite. Number fields beside such texts
// use null for an absent value instead.
constexpr const char* kMissing = "—";

// Floors towards the past, so an instant before 1970 is not pulled up to the epoch: -1.5 ms gives
// -2, not -1.
std::int64_t millisOf(Instant instant) {
  return std::chrono::floor<std::chrono::milliseconds>(instant).time_since_epoch().count();
}

// A day's end is taken as the next day's midnight from this function and not as start plus 24
// hours, because a clock change makes a local day shorter or longer.
Instant localMidnight(IsoDay day, const std::string& zone) { return ZonedTimes::toUtc(day, 0, 0, zone); }

// The separator goes in only once the text is non-empty, so an empty first part leaves no leading
// separator. An empty list gives empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

// Half away from zero, as every shown temperature and probability.
std::int64_t roundedAway(double x) { return static_cast<std::int64_t>(std::llround(x)); }

// The whole text must be one integer that fits an int: "07" gives 7, while "7a", " 7" and "" give
// nothing. from_chars accepts a minus sign but no plus, so a leading plus is removed first.
std::optional<int> wholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// "HH:MM" as two integers; nothing for any other text.
std::optional<std::pair<int, int>> hourAndMinute(std::string_view text) {
  // Exactly one colon is allowed, so "10:00:00" is refused. Ranges are not checked here: "25:75"
  // gives 25 and 75, and callers must test both numbers themselves.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
  const auto hour = wholeNumber(text.substr(0, colon));
  const auto minute = wholeNumber(text.substr(colon + 1));
  if (!hour || !minute) return std::nullopt;
  return std::pair{*hour, *minute};
}

// Absence becomes JSON null, so a reader can tell "no value" from 0 or false.
Json optionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }
Json optionalBool(const std::optional<bool>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

// Members are initialised in the order they are declared. `in` must stay first because the others
// read it, and `zone` must come before `prayerZone`, which is derived from it.
struct WidgetSnapshotBuilder::Impl {
  WidgetSnapshotInputs in;
  CalendarDateFormatter formatter;
  WidgetLabels labels;
  std::string zone;
  std::string prayerZone;
  std::map<IsoDay, std::vector<Reminder>> events;
  std::vector<astronomy::MoonInScorpioPeriod> moon;

  explicit Impl(WidgetSnapshotInputs inputs)
      : in(std::move(inputs)),
        formatter(in.language),
        labels(in.language),
        zone(in.place.timeZone),
        prayerZone(in.prayerSettings.timeZoneFor(zone)) {
    // The window covers the offsets in kWidgetSnapshotDayOffsets: the first day is today - 2, and
    // the midnight of today + 8 closes day 7. If an offset outside -2 to 7 is added, widen both
    // calls too, or that day can lack its events and moon mark while its other fields look
    // complete.
    events = ReminderPlanner::byDate(in.events, in.converter, in.today - days(2), in.today + days(8));
    moon = astronomy::MoonInScorpio::periods(localMidnight(in.today - days(2), zone), localMidnight(in.today + days(8), zone));
  }

  // llround has no defined result for NaN or infinity, so those are caught first. Rounding to an
  // integer also removes a negative zero: -0.4 gives 0, while -2.5 gives -3.
  std::string temperature(const std::optional<double>& celsius) const {
    if (!celsius || !std::isfinite(*celsius)) return kMissing;
    return formatter.number(roundedAway(*celsius)) + "°";
  }

  // The input is already on the percent scale and is only rounded: 45.5 gives 46. Persian and
  // Arabic share the Arabic percent sign.
  std::string probability(const std::optional<double>& percent) const {
    if (!percent || !std::isfinite(*percent)) return kMissing;
    return formatter.number(roundedAway(*percent)) + (in.language == AppLanguage::english ? "%" : "٪");
  }

  // Seconds are dropped, not rounded, so callers pass an instant already brought to a whole
  // minute.
  std::string clock(Instant instant) const {
    const ZonedDateTime local = ZonedTimes::localDateTime(instant, prayerZone);
    return formatter.time(local.hour, local.minute);
  }

  // The Persian title stands in for an absent translation. A translation that is present but empty
  // is used as it is.
  std::string occasionTitle(const Occasion& occasion) const {
    switch (in.language) {
      case AppLanguage::persian: return occasion.titleFa;
      case AppLanguage::arabic: return occasion.titleAr.value_or(occasion.titleFa);
      case AppLanguage::english: return occasion.titleEn.value_or(occasion.titleFa);
    }
    // Reached only when the language holds a value outside the three enumerators.
    return occasion.titleFa;
  }

  // A prayer without a time still gets its entry, with a dash and a null instant, so the list
  // keeps its length and order on each day.
  Json prayers(const PrayerTimesDay& times) const {
    Json list = Json::array();
    for (PrayerTime prayer : kAllPrayerTimes) {
      const std::string key(prayerTimeName(prayer));
      // Only the long label of isha may vary with the calculation method. "key" and the short
      // label keep the plain name, so readers can look up an entry by key whatever the method.
      const std::string labelKey =
          prayer == PrayerTime::isha ? prayerTimeKey(prayer, in.prayerSettings.method) : key;
      Json entry = Json::object();
      entry["key"] = key;
      entry["label"] = std::string(formatter.localizations().prayerTimeName(labelKey));
      entry["short"] = labels("prayer_" + key);
      if (const auto& at = times[prayer]) {
        // The text and the instant both come from the rounded value, so a widget that compares
        // "at" with the time switches at the minute it shows.
        const Instant rounded = PrayerTimesEngine::roundToMinute(*at, prayer);
        entry["time"] = clock(rounded);
        entry["at"] = millisOf(rounded);
      } else {
        entry["time"] = kMissing;
        entry["at"] = nullptr;
      }
      list.push_back(std::move(entry));
    }
    return list;
  }

  // Empty text means there is no end to show: another virtue method is chosen, or the day has no
  // asr. The added 30 seconds turn the floor into rounding: asr at 15:10:20 gives 15:52:50 and
  // shows 15:52, while 15:10:30 gives 15:53:00 and shows 15:53.
  std::string asrEnd(const PrayerTimesDay& times) const {
    if (in.prayerSettings.asrVirtueMethod != AsrVirtueMethod::fixedAfterDhuhr) return "";
    const auto& asr = times[PrayerTime::asr];
    if (!asr) return "";
    // To the nearest minute, halves up.
    const Instant end = std::chrono::floor<minutes>(*asr + minutes(42) + std::chrono::seconds(30));
    return clock(end);
  }
};

WidgetSnapshotBuilder::WidgetSnapshotBuilder(WidgetSnapshotInputs inputs)
    : impl_(std::make_unique<Impl>(std::move(inputs))) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
WidgetSnapshotBuilder::~WidgetSnapshotBuilder() = default;

const std::string& WidgetSnapshotBuilder::prayerZone() const { return impl_->prayerZone; }

// The date is converted to the three fixed calendars as well as the primary one, because the
// hijri, gregorian and notification fields do not follow the user's choice. A failed conversion
// throws before anything is returned, so a caller never gets half an entry.
Json WidgetSnapshotBuilder::day(int offset) const {
  const Impl& s = *impl_;
  const CalendarDateFormatter& f = s.formatter;
  const IsoDay day = s.in.today + days(offset);
  const CalendarSystem primary = s.in.primaryCalendar;
  const int weekday = IsoDates::isoWeekday(day);
  const CalendarDate date = s.in.converter.fromIsoDate(day, primary).date;
  const CalendarDate solar = s.in.converter.fromIsoDate(day, CalendarSystem::persian).date;
  const CalendarDate lunar = s.in.converter.fromIsoDate(day, CalendarSystem::hijri).date;
  const CalendarDate gregorian = s.in.converter.fromIsoDate(day, CalendarSystem::gregorian).date;
  const PrayerTimesDay times = computePrayerDay(day, s.in.place, s.in.prayerSettings, &s.in.converter);

  const Instant start = localMidnight(day, s.zone);
  const Instant end = localMidnight(day + days(1), s.zone);
  bool moon = false;
  for (const astronomy::MoonInScorpioPeriod& period : s.moon) {
    // Both comparisons are strict, so a period that only touches the day at midnight does not
    // count. One that leaves exactly at `start` gives no mark; one that enters a minute before
    // `end` does.
    if (period.enter.instant < end && period.leave.instant > start) moon = true;
  }

  const OccasionList occasions = OccasionMatcher::on(day, s.in.converter, s.in.occasions);
  std::vector<std::string> occasionTitles;
  bool holiday = false;
  for (const OccasionRef& occasion : occasions) {
    occasionTitles.push_back(s.occasionTitle(*occasion));
    // One occasion with holiday days is enough: values 0, 1 and 0 make the day a holiday.
    holiday = holiday || occasion->holidayDays > 0;
  }
  Json events = Json::array();
  // A date absent from the map gives an empty array, not null. Disabled events are left out.
  if (const auto it = s.events.find(day); it != s.events.end()) {
    for (const Reminder& event : it->second) {
      if (event.isEnabled) events.push_back(event.title);
    }
  }

  std::vector<std::string> others;
  // Keeps this order and skips the primary calendar: with Persian as primary, the hijri date comes
  // first and the gregorian second.
  for (const CalendarDate& other : {solar, lunar, gregorian}) {
    if (other.system() != primary) others.push_back(f.dayMonthYear(other));
  }
  // The first of the month is converted back to an ISO day because its weekday places the whole
  // month grid.
  const IsoDay firstOfMonth =
      s.in.converter.toIsoDate(CalendarDate(primary, date.year(), date.month(), 1)).date;
  const int monthLength = s.in.converter.monthLength(primary, date.year(), date.month()).days;
  Json monthDays = Json::array();
  for (int n = 1; n <= monthLength; ++n) monthDays.push_back(CalendarDigits::format(primary, n));
  Json weekdays = Json::array();
  // ISO weekday numbers with Saturday (6) first. "monthOffset" below counts from the same first
  // day, so change the two together.
  for (int w : {6, 7, 1, 2, 3, 4, 5}) weekdays.push_back(f.weekdayShort(w));

  Json entry = Json::object();
  entry["date"] = IsoDates::format(day);
  entry["start"] = millisOf(start);
  entry["end"] = millisOf(end);
  entry["title"] = f.full(date, weekday, true);
  entry["shortTitle"] = f.full(date, weekday, false);
  // Taken from the Persian date whichever calendar is primary, and "notificationOther" holds the
  // remaining two.
  entry["notificationDate"] = f.full(solar, weekday, true);
  entry["hijri"] = f.dayMonthYear(lunar);
  entry["gregorian"] = f.dayMonthYear(gregorian);
  entry["other"] = joined(others, "  ·  ");
  entry["notificationOther"] = f.dayMonthYear(lunar) + "  ·  " + f.dayMonthYear(gregorian);
  entry["day"] = CalendarDigits::format(primary, date.day());
  entry["month"] = f.monthNameOf(primary, date.month()) + " " + CalendarDigits::format(primary, date.year());
  entry["weekday"] = f.weekday(weekday);
  entry["moon"] = moon;
  entry["occasion"] = joined(occasionTitles, " • ");
  entry["events"] = std::move(events);
  entry["holiday"] = holiday;
  entry["monthDays"] = std::move(monthDays);
  // The number of empty cells before day 1 in a week that starts on Saturday: Saturday is 6 and
  // gives (6 + 1) % 7 = 0, Wednesday is 3 and gives 4, Friday is 5 and gives 6.
  entry["monthOffset"] = (IsoDates::isoWeekday(firstOfMonth) + 1) % 7;
  entry["dayIndex"] = date.day();
  entry["weekdays"] = std::move(weekdays);
  entry["prayers"] = s.prayers(times);
  entry["asrEnd"] = s.asrEnd(times);
  return entry;
}

Json WidgetSnapshotBuilder::weather(const std::optional<weather::WeatherData>& data) const {
  const Impl& s = *impl_;
  // These pointers look into `data` and are null as soon as one link is absent, so the code below
  // tests only `forecast` or `current`.
  const weather::ForecastReport* forecast = data && data->weather ? &*data->weather : nullptr;
  const weather::CurrentConditions* current = forecast && forecast->current ? &*forecast->current : nullptr;
  const auto conditionLabel = [&](const std::string& key) {
    return std::string(s.formatter.localizations().weatherCondition(key));
  };

  Json hours = Json::array();
  Json daily = Json::array();
  if (forecast) {
    const auto hourText = [&s](int hour) {
      const std::string text = s.formatter.time(hour, 0);
      // Keeps what precedes the colon, so the hour has the language's digits: "09:00" becomes
      // "09". Without a colon, find gives npos and the whole text stays.
      return text.substr(0, text.find(':'));
    };
    for (const weather::HourlyPoint& point : forecast->hourly) {
      if (!point.timeUtc) continue;
      const auto clock = hourAndMinute(point.localTime);
      // Checks the ranges only. A point such as "10:30" passes here and is dropped just below,
      // because the label needs minute 0.
      if (!clock || clock->first < 0 || clock->first > 23 || clock->second < 0 || clock->second > 59) continue;
      const auto label = widgetHourLabel(point.localTime, hourText);
      if (!label) continue;
      Json entry = Json::object();
      entry["at"] = millisOf(*point.timeUtc);
      entry["time"] = *label;
      entry["actual"] = s.temperature(point.temperatureC);
      entry["feels"] = s.temperature(point.feelsLikeC);
      // The unrounded number goes beside the rounded text, so 21.4 stays 21.4 here.
      entry["temperature"] = optionalNumber(point.temperatureC);
      entry["apparent"] = optionalNumber(point.feelsLikeC);
      entry["rain"] = optionalNumber(point.precipitationProbabilityPct);
      entry["rainLabel"] = s.probability(point.precipitationProbabilityPct);
      entry["condition"] = point.condition;
      entry["isDay"] = optionalBool(point.isDay);
      entry["label"] = conditionLabel(point.condition);
      hours.push_back(std::move(entry));
    }
    for (const weather::DailyPoint& point : forecast->daily) {
      const IsoDay date = std::chrono::floor<days>(point.date);
      const int weekday = IsoDates::isoWeekday(date);
      // A day the primary calendar cannot place (a far-future date from the
      // backend) is left out: failing the whole build would empty every
      // preview for as long as that forecast stays cached.
      std::optional<CalendarDate> primary;
      // Only the range error skips a day; another exception still ends the whole call.
      try {
        primary = s.in.converter.fromIsoDate(date, s.in.primaryCalendar).date;
      } catch (const CalendarRangeError&) {
        continue;
      }
      Json entry = Json::object();
      entry["date"] = IsoDates::format(date);
      entry["day"] = s.formatter.weekday(weekday);
      entry["shortDay"] = s.formatter.weekdayShort(weekday);
      entry["dayNumber"] = CalendarDigits::format(s.in.primaryCalendar, primary->day());
      entry["min"] = optionalNumber(point.minC);
      entry["max"] = optionalNumber(point.maxC);
      entry["minLabel"] = s.temperature(point.minC);
      entry["maxLabel"] = s.temperature(point.maxC);
      entry["rain"] = optionalNumber(point.precipitationProbabilityMaxPct);
      entry["rainLabel"] = s.probability(point.precipitationProbabilityMaxPct);
      // Reuses the two labels, so an absent minimum still gives a readable text with a dash before
      // the slash.
      entry["range"] = entry["minLabel"].get<std::string>() + " / " + entry["maxLabel"].get<std::string>();
      entry["condition"] = point.condition;
      entry["label"] = conditionLabel(point.condition);
      daily.push_back(std::move(entry));
    }
  }

  Json entry = Json::object();
  // Without a forecast this is 0, the epoch, which a comparison with the current time reads as
  // long expired.
  entry["validUntil"] = forecast ? millisOf(forecast->validUntilUtc) : 0;
  // Follows the data, not the forecast: data that holds no forecast keeps its own flag, and only
  // missing data forces true.
  entry["stale"] = data ? data->isStale : true;
  entry["source"] = forecast ? forecast->attribution : "";
  entry["fetchedAt"] = forecast ? millisOf(forecast->fetchedAtUtc) : 0;
  entry["actual"] = s.temperature(current ? current->temperatureC : std::nullopt);
  entry["feels"] = s.temperature(current ? current->feelsLikeC : std::nullopt);
  entry["condition"] = current ? current->condition : "unknown";
  entry["isDay"] = current ? optionalBool(current->isDay) : Json(nullptr);
  entry["label"] = current ? conditionLabel(current->condition) : "";
  entry["hours"] = std::move(hours);
  entry["daily"] = std::move(daily);
  return entry;
}

Json WidgetSnapshotBuilder::assemble(Json days, const PersistentNotificationSettings& persistent,
                                     Json weatherEntry) const {
  const Impl& s = *impl_;
  Json labels = Json::object();
  for (auto& [key, text] : s.labels.all()) labels[key] = std::move(text);
  // Set after the loop, so it replaces a label that has the same key.
  labels["appName"] = s.in.language == AppLanguage::english ? "Orvanta" : "اورانتا";

  Json snapshot = Json::object();
  snapshot["version"] = 1;
  snapshot["generatedAt"] = millisOf(s.in.now);
  snapshot["language"] = std::string(languageCode(s.in.language));
  snapshot["location"] = s.in.place.name;
  snapshot["zone"] = s.zone;
  snapshot["prayerZone"] = s.prayerZone;
  snapshot["labels"] = std::move(labels);
  snapshot["days"] = std::move(days);
  snapshot["persistent"] = persistent.toJson();
  snapshot["weather"] = std::move(weatherEntry);
  return snapshot;
}

// Runs without a pause between days. The array follows the offsets, so today is at index 0 and the
// two past days come last.
Json WidgetSnapshotBuilder::build(const std::optional<weather::WeatherData>& data,
                                  const PersistentNotificationSettings& persistent) const {
  Json days = Json::array();
  for (int offset : kWidgetSnapshotDayOffsets) days.push_back(day(offset));
  return assemble(std::move(days), persistent, weather(data));
}

// Keeps the feed's order. The builder does not filter its occasions, so callers apply this before
// filling the inputs.
OccasionList widgetSnapshotOccasions(const OccasionList& feed) {
  OccasionList out;
  for (const OccasionRef& occasion : feed) {
    if (!MoonInScorpioOccasions::isServerCopy(*occasion)) out.push_back(occasion);
  }
  return out;
}

// "09:00" gives format(9), while "24:00", "09:30" and "9" give nothing and `format` is not called.
std::optional<std::string> widgetHourLabel(std::string_view localTime, const std::function<std::string(int)>& format) {
  const auto clock = hourAndMinute(localTime);
  if (!clock || clock->first < 0 || clock->first > 23 || clock->second != 0) return std::nullopt;
  return format(clock->first);
}

}  // namespace orvanta
