/*
 * Reads, writes and edits the settings of one home widget. fromJson is the gate that defaults,
 * stored records and edits pass through, so a wrong type or an unknown choice becomes a usable
 * value there. An edit writes the full record, replaces one key and reads it back, which is why
 * each field must appear in both toJson and fromJson to survive a change.
 */
#include "features/home_widgets/domain/home_widget_config.h"

#include <cmath>

#include <QString>
#include <nlohmann/json.hpp>

#include "features/home_widgets/domain/json_numbers.h"

namespace orvanta {

namespace {

using Json = nlohmann::ordered_json;
using json_numbers::member;
using json_numbers::onlyIfTrue;
using json_numbers::onUnlessFalse;

constexpr double kMinScale = 0.85;
constexpr double kMaxScale = 1.6;
constexpr int kMaxCityLength = 80;

double numberScale(const Json& value) { return json_numbers::clamped(value, kMinScale, kMaxScale, 1.0); }

// A scale that falls back to "fontScale" when its own key is absent or null;
// a present value of another type does not fall back.
double scaleWithFallback(const Json& json, const char* key) {
  // A record that holds only "fontScale" 1.2 therefore gives 1.2 for the day number and prayer
  // time scales too.
  const Json& own = member(json, key);
  return numberScale(own.is_null() ? member(json, "fontScale") : own);
}

// Trimmed of surrounding white space; absent unless 1 to 80 UTF-16 units.
std::optional<std::string> cityText(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const QString trimmed = QString::fromStdString(value.get<std::string>()).trimmed();
  if (trimmed.isEmpty() || trimmed.size() > kMaxCityLength) return std::nullopt;
  return trimmed.toStdString();
}

// Name and state count as a pair: if either is unusable, both are replaced, so a stored name is
// not joined to the default state.
WidgetAirCity airCityOf(const Json& value) {
  if (!value.is_object()) return defaultWidgetAirCity();
  auto name = cityText(member(value, "name"));
  auto state = cityText(member(value, "state"));
  if (!name || !state) return defaultWidgetAirCity();
  return WidgetAirCity{std::move(*name), std::move(*state)};
}

// A stored `daily` configuration from before the date lines moved still has
// the old default (date at the top, none under the weekdays).
bool dailyOldDateDefault(const Json& json) {
  const Json& kind = member(json, "kind");
  if (!kind.is_string() || kind.get<std::string>() != "daily") return false;
  if (onlyIfTrue(member(json, "dateLayoutMigrated"))) return false;
  const Json& header = member(json, "headerDate");
  // An explicit false for "headerDate", like a true "showDate" below, differs from the old
  // default, so such a record keeps its stored values.
  if (header.is_boolean() && !header.get<bool>()) return false;
  return !onlyIfTrue(member(json, "showDate"));
}

}  // namespace

WidgetAirCity defaultWidgetAirCity() { return WidgetAirCity{"تهران", "تهران"}; }

int HomeWidgetConfig::normalizeRefresh(const Json& value) {
  const auto x = json_numbers::finite(value);
  if (!x) return 60;
  // The rounded number must equal a choice; it is not moved to the nearest one. 59.6 becomes 60,
  // while a number that matches no choice also ends at 60 through the fallback.
  const double rounded = std::round(*x);  // halves away from zero
  for (int choice : kRefreshChoices) {
    if (rounded == choice) return choice;
  }
  return 60;
}

// The order matters in two places: the kind is read before the date lines, whose defaults depend
// on it, and the air city before "useMapCity", which may be derived from it.
HomeWidgetConfig HomeWidgetConfig::fromJson(const Json& json) {
  HomeWidgetConfig config;
  const Json& kind = member(json, "kind");
  if (kind.is_string()) config.kind = homeWidgetKindFromKey(kind.get<std::string>()).value_or(HomeWidgetKind::weather);
  const Json& palette = member(json, "palette");
  config.palette = palette.is_string() && findWidgetPalette(palette.get<std::string>()) ? palette.get<std::string>()
                                                                                         : "emerald";
  config.fontScale = numberScale(member(json, "fontScale"));
  config.dayNumberScale = scaleWithFallback(json, "dayNumberScale");
  config.prayerTimeScale = scaleWithFallback(json, "prayerTimeScale");
  config.opacity = json_numbers::clamped(member(json, "opacity"), 0.0, 1.0, 0.6);
  config.feelsLike = onlyIfTrue(member(json, "feelsLike"));
  config.occasions = onUnlessFalse(member(json, "occasions"));
  config.scorpio = onUnlessFalse(member(json, "scorpio"));
  config.virtue = onUnlessFalse(member(json, "virtue"));
  config.clock = onUnlessFalse(member(json, "clock"));
  config.hijriDate = onUnlessFalse(member(json, "hijriDate"));
  config.gregorianDate = onUnlessFalse(member(json, "gregorianDate"));

  const bool oldDaily = dailyOldDateDefault(json);
  const bool isDaily = config.kind == HomeWidgetKind::daily;
  const bool hasObject = json.is_object();
  if (oldDaily) {
    config.showDate = true;
    config.headerDate = false;
  } else {
    // contains() separates an absent key from a null one: only absence takes the default of the
    // kind. It also guards the lookup, since operator[] on a const object requires the key to
    // exist.
    config.showDate = hasObject && json.contains("showDate") ? onlyIfTrue(json["showDate"]) : isDaily;
    config.headerDate = hasObject && json.contains("headerDate") ? onlyIfTrue(json["headerDate"]) : !isDaily;
  }
  // Set on each read and written by toJson, so the old-default rule applies to a record once.
  // Without it, a user who turns the header date on for a daily widget would see it turned off at
  // the next read.
  config.dateLayoutMigrated = true;
  config.refreshMinutes = normalizeRefresh(member(json, "refreshMinutes"));
  config.airCity = airCityOf(member(json, "airCity"));
  const Json& useMapCity = member(json, "useMapCity");
  // With no stored boolean, the widget follows the map only while its city is the default, so a
  // city picked earlier is not replaced.
  config.useMapCity = useMapCity.is_boolean() ? useMapCity.get<bool>() : config.airCity == defaultWidgetAirCity();
  return config;
}

HomeWidgetConfig HomeWidgetConfig::defaultsFor(HomeWidgetKind kind) {
  return fromJson(Json{{"kind", homeWidgetKindKey(kind)}, {"palette", defaultPaletteOf(kind)}});
}

Json HomeWidgetConfig::toJson() const {
  Json json = Json::object();
  json["kind"] = homeWidgetKindKey(kind);
  json["palette"] = palette;
  json["fontScale"] = fontScale;
  json["dayNumberScale"] = dayNumberScale;
  json["prayerTimeScale"] = prayerTimeScale;
  json["opacity"] = opacity;
  json["feelsLike"] = feelsLike;
  json["occasions"] = occasions;
  json["scorpio"] = scorpio;
  json["virtue"] = virtue;
  json["clock"] = clock;
  json["hijriDate"] = hijriDate;
  json["gregorianDate"] = gregorianDate;
  json["headerDate"] = headerDate;
  json["showDate"] = showDate;
  json["dateLayoutMigrated"] = true;
  json["refreshMinutes"] = refreshMinutes;
  // Other kinds do not store the city, so an edit of such a widget brings both fields back to
  // their defaults.
  if (isAirQuality(kind)) {
    json["airCity"] = Json{{"name", airCity.name}, {"state", airCity.state}};
    json["useMapCity"] = useMapCity;
  }
  return json;
}

// A refused value gives the field's fallback, not its previous value, and a key that fromJson does
// not read has no effect.
HomeWidgetConfig HomeWidgetConfig::withValue(const std::string& key, const Json& value) const {
  Json json = toJson();
  json[key] = value;
  return fromJson(json);
}

// Returns a changed copy and leaves this object as it was. "useMapCity" stays true in the copy, so
// a later call can follow the map again.
HomeWidgetConfig HomeWidgetConfig::resolveAirMapCity(const std::optional<WidgetAirCity>& mapCity) const {
  if (!isAirQuality(kind) || !useMapCity || !mapCity) return *this;
  return withValue("airCity", Json{{"name", mapCity->name}, {"state", mapCity->state}});
}

}  // namespace orvanta
