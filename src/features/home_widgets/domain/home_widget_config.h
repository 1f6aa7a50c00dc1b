#pragma once
// The configuration of one home widget: its kind, palette, sizes, background
// opacity, content lines, refresh interval and air-quality city. Every read
// normalises (defaults for missing or mistyped values, clamps for ranges), and
// every edit goes through a read, so no configuration breaks those rules.
//
//   auto config = HomeWidgetConfig::fromJson(json);      // never fails
//   auto edited = config.withValue("fontScale", 2.0);    // fontScale 1.6
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "features/home_widgets/domain/home_widget_kind.h"

namespace orvanta {

// An air-quality city: its name and its province.
struct WidgetAirCity {
  std::string name;
  std::string state;

  bool operator==(const WidgetAirCity&) const = default;
};

// "تهران" / "تهران".
WidgetAirCity defaultWidgetAirCity();

struct HomeWidgetConfig {
  HomeWidgetKind kind = HomeWidgetKind::weather;
  std::string palette = "emerald";
  double fontScale = 1.0;
  double dayNumberScale = 1.0;
  double prayerTimeScale = 1.0;
  double opacity = 0.6;
  bool feelsLike = false;
  bool occasions = true;
  bool scorpio = true;
  bool virtue = true;
  bool clock = true;
  bool hijriDate = true;
  bool gregorianDate = true;
  bool headerDate = true;
  bool showDate = false;
  bool dateLayoutMigrated = true;
  int refreshMinutes = 60;
  WidgetAirCity airCity = defaultWidgetAirCity();
  bool useMapCity = true;

  bool operator==(const HomeWidgetConfig&) const = default;

  // The allowed refresh intervals, in minutes (0: no automatic refresh).
  static constexpr int kRefreshChoices[] = {0, 15, 30, 60, 120, 180, 360};

  // Reads any JSON value; a non-object reads as an empty object.
  static HomeWidgetConfig fromJson(const nlohmann::ordered_json& json);
  // The default configuration of a kind: its own palette, and for `daily`
  // the date under each weekday instead of the header date.
  static HomeWidgetConfig defaultsFor(HomeWidgetKind kind);
  // Rounds half away from zero; anything not one of kRefreshChoices gives 60.
  static int normalizeRefresh(const nlohmann::ordered_json& value);

  // Keys in a fixed order; "airCity" and "useMapCity" only for air kinds.
  nlohmann::ordered_json toJson() const;
  // This configuration with one JSON key replaced, read back with fromJson.
  HomeWidgetConfig withValue(const std::string& key, const nlohmann::ordered_json& value) const;
  // The configuration a widget actually uses: an air kind that follows the
  // map takes the map's city when there is one.
  HomeWidgetConfig resolveAirMapCity(const std::optional<WidgetAirCity>& mapCity) const;
};

}  // namespace orvanta
