/*
 * Turns the snapshot JSON and a widget's configuration into plain values a preview can draw
 * directly. Small readers take members out of the JSON and answer a missing or mistyped one with a
 * fallback, so incomplete data yields a sparser preview. The derivation reads the first day for
 * titles, dates and the month grid, all days for the next prayer, and the weather object for
 * temperature, outlook and chart. Colours, scale and month rows are computed separately from the
 * configuration or from plain numbers.
 */
#include "features/home_widgets/presentation/widget_preview_content.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/calendar/formatting/calendar_date_formatter.h"
#include "core/design_system/color_scheme.h"
#include "core/prayer/zoned_times.h"
#include "features/home_widgets/l10n/widget_labels.h"
#include "features/home_widgets/l10n/widget_remaining.h"
#include "features/weather/domain/weather_format.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kMinuteMs = 60'000;

// Returns a reference into `object`, or to a shared null when it is no object or lacks the key, so
// lookups can be chained without checks. The reference lives only as long as the JSON passed in,
// which therefore must not be a temporary.
const Json& member(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// The fallback covers missing and non-string values only; an empty string that is present comes
// back empty.
std::string text(const Json& object, const char* key, std::string fallback = {}) {
  const Json& value = member(object, key);
  return value.is_string() ? value.get<std::string>() : fallback;
}

// Infinity and NaN count as missing, so they cannot reach the chart's scale.
std::optional<double> number(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (!value.is_number()) return std::nullopt;
  const double x = value.get<double>();
  return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// Accepts JSON integers only: 5 is read, 5.0 is not.
std::optional<std::int64_t> integer(const Json& object, const char* key) {
  const Json& value = member(object, key);
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// Keeps "absent" apart from false, which the icon lookup receives as a separate case.
std::optional<bool> flag(const Json& object, const char* key) {
  const Json& value = member(object, key);
  return value.is_boolean() ? std::optional(value.get<bool>()) : std::nullopt;
}

// Strips ASCII white space only; other Unicode spaces stay.
std::string trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// The pieces of an occasion text between bullets and middle dots.
std::vector<std::string> occasionPieces(const std::string& occasions) {
  static constexpr std::string_view kBullet = "\u2022";
  static constexpr std::string_view kMiddleDot = "\u00B7";
  std::vector<std::string> out;
  std::string_view rest = occasions;
  while (true) {
    const std::size_t bullet = rest.find(kBullet);
    const std::size_t dot = rest.find(kMiddleDot);
    // npos is the largest value, so the minimum is the nearer separator, or npos when neither is
    // left.
    const std::size_t at = std::min(bullet, dot);
    const std::string piece = trimmed(rest.substr(0, at));
    if (!piece.empty()) out.push_back(piece);
    // Must come before the prefix is removed, since there is no separator to skip after the last
    // piece.
    if (at == std::string_view::npos) break;
    // The two separators differ in length, three bytes against two in UTF-8, so the one found
    // decides the step. "A • B · C" gives A, B and C.
    rest.remove_prefix(at + (at == bullet ? kBullet.size() : kMiddleDot.size()));
  }
  return out;
}

// `entry` points into the snapshot and must not outlive it.
struct PrayerEntry {
  const Json* entry;
  std::optional<std::int64_t> at;
};

// With `virtue` off the entries keyed "asr" and "isha" are left out. An entry without a key
// passes.
bool passesVirtue(const Json& entry, bool virtue) {
  if (virtue) return true;
  const std::string key = text(entry, "key");
  return key != "asr" && key != "isha";
}

}  // namespace

// An unknown palette name takes the first palette. The "sand" palette gets dark inks, every other
// one white text with a pale accent. Opacity fades the gradient and the shadow but not the text:
// at 0.8 the shadow's alpha is 0.15 * 0.8 = 0.12.
WidgetPreviewColors WidgetPreviewColors::of(const HomeWidgetConfig& config) {
  const WidgetPalette* palette = findWidgetPalette(config.palette);
  if (!palette) palette = &kWidgetPalettes[0];
  const bool sand = palette->key == "sand";
  WidgetPreviewColors c;
  for (std::size_t i = 0; i < 3; ++i) c.gradient[i] = withAlpha(palette->colors[i], config.opacity);
  c.foreground = sand ? 0xFF392B1A : 0xFFFFFFFF;
  c.muted = withAlpha(c.foreground, 0.78);
  c.accent = sand ? 0xFF785000 : 0xFFFFD483;
  c.countdown = sand ? 0xFF8A5A12 : 0xFFFFD483;
  c.chipBackground = sand ? 0x664A3420 : 0x73101828;
  c.toolDisc = sand ? 0x40FAF4E7 : 0x40183037;
  c.border = withAlpha(c.foreground, 0.12);
  c.shadow = withAlpha(palette->colors[2], 0.15 * config.opacity);
  return c;
}

// A kind not listed stays at 1.0, so a new kind must be added here to be enlarged.
double widgetKindScale(HomeWidgetKind kind) {
  switch (kind) {
    case HomeWidgetKind::daily:
    case HomeWidgetKind::prayers:
    case HomeWidgetKind::calendar:
    case HomeWidgetKind::outlook:
    case HomeWidgetKind::hourly:
      return 1.2;
    default:
      return 1.0;
  }
}

// Rounds up to whole weeks: an offset of 3 with 31 days gives (34 + 6) / 7 = 5 rows, an offset of
// 6 gives 43 / 7 = 6. A negative sum counts as 0 and gives no row.
int widgetMonthRows(int offset, int days) { return (std::max(0, offset + days) + 6) / 7; }

// Makes one point per entry, up to `limit`. An entry with unusable values still becomes a point,
// so later ones keep their slots.
std::vector<WidgetChartPoint> widgetChartPoints(const Json& entries, bool daily, bool feelsLike, std::size_t limit) {
  std::vector<WidgetChartPoint> out;
  if (!entries.is_array()) return out;
  for (const Json& entry : entries) {
    if (out.size() >= limit) break;
    WidgetChartPoint p;
    p.rain = number(entry, "rain");
    p.rainLabel = text(entry, "rainLabel", "—");
    p.icon = std::string(weather::WeatherFormat::icon(text(entry, "condition"), flag(entry, "isDay")).name);
    if (daily) {
      p.min = number(entry, "min");
      p.max = number(entry, "max");
      p.minLabel = text(entry, "minLabel");
      p.maxLabel = text(entry, "maxLabel");
      p.caption = text(entry, "shortDay");
      p.dayNumber = text(entry, "dayNumber");
    } else {
      // The same switch picks number and label, so the plotted height and the written text agree.
      p.value = number(entry, feelsLike ? "apparent" : "temperature");
      p.valueLabel = text(entry, feelsLike ? "feels" : "actual");
      p.caption = text(entry, "time");
    }
    out.push_back(std::move(p));
  }
  return out;
}

// `data` may be of any JSON type. The result holds copies of its texts, so it can outlive the
// snapshot.
WidgetPreviewContent WidgetPreviewContent::derive(const HomeWidgetConfig& config, const Json& data,
                                                  const WidgetLabels& labels, Instant now) {
  const CalendarDateFormatter f(labels.language());
  const HomeWidgetKind kind = config.kind;
  const std::int64_t nowMs = std::chrono::floor<std::chrono::milliseconds>(now).time_since_epoch().count();

  const Json& daysList = member(data, "days");
  static const Json kEmpty = Json::object();
  // The first day counts as today; without a usable one the lookups below run on an empty object
  // and give their fallbacks.
  const Json& today = daysList.is_array() && !daysList.empty() && daysList[0].is_object() ? daysList[0] : kEmpty;
  const Json& weather = member(data, "weather");

  std::string zone = text(data, "zone", "Asia/Tehran");
  // Prayer widgets show the clock of the prayer zone, falling back to the general zone.
  if (kind == HomeWidgetKind::prayers || kind == HomeWidgetKind::glance) zone = text(data, "prayerZone", zone);

  WidgetPreviewContent c;
  const ZonedDateTime local = ZonedTimes::localDateTime(now, zone);
  c.clock = f.time(local.hour, local.minute);
  c.title = text(today, "title", labels("empty"));
  // Needs `title` to be set already, as it is the fallback.
  c.shortTitle = text(today, "shortTitle", c.title);
  c.location = text(data, "location");
  c.temperature = text(weather, config.feelsLike ? "feels" : "actual", "—");
  c.weatherIcon = std::string(weather::WeatherFormat::icon(text(weather, "condition"), flag(weather, "isDay")).name);
  c.weatherLabel = text(weather, "label");

  std::vector<std::string> dates;
  const auto addDate = [&](bool on, const char* key) {
    if (!on) return;
    const std::string value = text(today, key);
    // Blank dates are skipped, so no separator is left dangling; others are kept untrimmed.
    if (!trimmed(value).empty()) dates.push_back(value);
  };
  addDate(config.hijriDate, "hijri");
  addDate(config.gregorianDate, "gregorian");
  for (const std::string& date : dates) c.datesLine += (c.datesLine.empty() ? "" : "  /  ") + date;

  c.occasionLines = occasionPieces(text(today, "occasion"));
  if (const Json& events = member(today, "events"); events.is_array()) {
    for (const Json& event : events) {
      // Events are added after the occasion text has been split, so an event containing a middle
      // dot stays one line.
      if (event.is_string()) c.occasionLines.push_back("• " + event.get<std::string>());
    }
  }
  c.moon = flag(today, "moon").value_or(false);

  // Prayers over every day: the upcoming ones after now, the past ones up to it.
  std::vector<PrayerEntry> upcoming;
  std::optional<std::int64_t> previous;
  if (daysList.is_array()) {
    for (const Json& day : daysList) {
      const Json& prayers = member(day, "prayers");
      if (!prayers.is_array()) continue;
      for (const Json& entry : prayers) {
        if (!entry.is_object() || !passesVirtue(entry, config.virtue)) continue;
        const auto at = integer(entry, "at");
        if (!at) continue;
        // A prayer due exactly now counts as past. All days are searched, so after today's last
        // prayer the next can be tomorrow's, and `previous` ends as the latest one passed.
        if (*at > nowMs) {
          upcoming.push_back({&entry, at});
        } else if (!previous || *at > *previous) {
          previous = at;
        }
      }
    }
  }
  // The days need not arrive in time order; only the earliest entry is used below.
  std::stable_sort(upcoming.begin(), upcoming.end(), [](const PrayerEntry& a, const PrayerEntry& b) { return *a.at < *b.at; });
  if (!upcoming.empty()) {
    const PrayerEntry& next = upcoming.front();
    const std::int64_t nextMs = *next.at;
    // Without an earlier prayer the progress runs over the last hour: at 11:45 for 12:00 it is
    // 0.75, and at 10:00 it is clamped to 0.
    const std::int64_t fromMs = previous.value_or(nextMs - kHourMs);
    const std::string name = text(*next.entry, "label");
    c.hasNextPrayer = true;
    c.remaining = widgetRemaining(minutesUntil(nowMs, nextMs), f, labels);
    c.chipText = c.remaining + " " + labels("until") + " " + name + " · " + c.location;
    // The divisor is positive, because `next` lies after now and `previous` does not.
    c.chipProgress = std::clamp(double(nowMs - fromMs) / double(nextMs - fromMs), 0.0, 1.0);
    c.caption = labels("until") + " " + name;
    // Here the span is at least a minute: 20 s into a 40 s gap gives 0.33, where the chip shows
    // 0.5.
    c.glanceProgress = std::clamp(double(nowMs - fromMs) / double(std::max(nextMs - fromMs, kMinuteMs)), 0.0, 1.0);
  }

  // Searched in today's list alone, so the row highlights nothing once today's prayers are over,
  // even when a later day supplies the countdown. The minimum must be known before the row is
  // built, hence two passes.
  std::optional<std::int64_t> todayNext;
  if (const Json& prayers = member(today, "prayers"); prayers.is_array()) {
    for (const Json& entry : prayers) {
      if (!entry.is_object() || !passesVirtue(entry, config.virtue)) continue;
      const auto at = integer(entry, "at");
      if (at && *at > nowMs && (!todayNext || *at < *todayNext)) todayNext = at;
    }
    for (const Json& entry : prayers) {
      if (!entry.is_object() || !passesVirtue(entry, config.virtue)) continue;
      const std::string shortName = text(entry, "short");
      const auto at = integer(entry, "at");
      // An entry without a time stamp still gets its place in the row but is never highlighted.
      c.prayerRow.push_back({shortName.empty() ? text(entry, "label") : shortName, text(entry, "time"),
                             todayNext && at && *at == *todayNext});
    }
  }

  c.otherDates = text(today, "other");
  if (const Json& weekdays = member(today, "weekdays"); weekdays.is_array()) {
    // A name that is no string becomes an empty one, so the following names keep their columns.
    for (const Json& name : weekdays) c.weekdays.push_back(name.is_string() ? name.get<std::string>() : "");
  }
  std::vector<std::string> monthDays;
  if (const Json& list = member(today, "monthDays"); list.is_array()) {
    for (const Json& n : list) monthDays.push_back(n.is_string() ? n.get<std::string>() : "");
  }
  // Clamped while still 64 bits wide, so the narrowing to int cannot overflow.
  const int offset = static_cast<int>(std::clamp<std::int64_t>(integer(today, "monthOffset").value_or(0), 0, 6));
  const int count = static_cast<int>(monthDays.size());
  const int rows = monthDays.empty() ? 0 : widgetMonthRows(offset, count);
  const auto dayIndex = integer(today, "dayIndex");
  // The grid is filled to whole weeks with empty cells around the month. With offset 3 and 31 days
  // there are 35 cells; day 1 is cell 3, and a `dayIndex` of 10, counted from 1, marks cell 12.
  for (int k = 0; k < rows * 7; ++k) {
    const bool inMonth = k >= offset && k < offset + count;
    c.monthCells.push_back(inMonth ? monthDays[static_cast<std::size_t>(k - offset)] : std::string());
    if (inMonth && dayIndex && k - offset + 1 == *dayIndex) c.todayCell = k;
  }

  const Json& daily = member(weather, "daily");
  if (daily.is_array()) {
    const char* keys[] = {"today", "tomorrow"};
    // Shows two days at most, or fewer when the forecast is shorter.
    for (std::size_t i = 0; i < 2 && i < daily.size(); ++i) {
      c.outlook.push_back({labels(keys[i]), text(daily[i], "range"),
                           std::string(weather::WeatherFormat::icon(text(daily[i], "condition")).name)});
    }
  }
  // Only these kinds carry chart points; a missing list simply gives an empty chart.
  switch (kind) {
    case HomeWidgetKind::hourly:
      c.chart = widgetChartPoints(member(weather, "hours"), false, config.feelsLike, 12);
      break;
    case HomeWidgetKind::daily:
    case HomeWidgetKind::week:
      c.chart = widgetChartPoints(daily, true, false, 7);
      break;
    default:
      break;
  }
  return c;
}

}  // namespace orvanta
