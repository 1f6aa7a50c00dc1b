/*
 * Holds the gallery's order and layout arithmetic, the starting configuration and the choice of
 * controls per kind, as functions without shared state. Kind names are resolved through the
 * domain's key functions, so the texts are not repeated here.
 */
#include "features/home_widgets/presentation/widget_page_rules.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/l10n/language_numbers.h"

namespace orvanta {

namespace {

constexpr double kGalleryTwoColumnsAbove = 650;
constexpr double kGalleryGap = 16;

}  // namespace

int widgetGalleryRank(std::string_view kindName) {
  for (std::size_t i = 0; i < kGalleryKindOrder.size(); ++i) {
    if (homeWidgetKindKey(kGalleryKindOrder[i]) == kindName) return static_cast<int>(i);
  }
  return static_cast<int>(kGalleryKindOrder.size());
}

std::vector<nlohmann::ordered_json> sortInstalledWidgets(std::vector<nlohmann::ordered_json> installed) {
  // An entry that is no object, or has no textual "kind", ranks as an empty name does instead of
  // failing.
  const auto rank = [](const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return widgetGalleryRank("");
    const auto kind = entry.find("kind");
    return kind != entry.end() && kind->is_string() ? widgetGalleryRank(kind->get<std::string>())
                                                    : widgetGalleryRank("");
  };
  // Stability keeps several widgets of one kind in their given order.
  std::stable_sort(installed.begin(), installed.end(),
                   [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  return installed;
}

int widgetGalleryColumns(double width) { return width > kGalleryTwoColumnsAbove ? 2 : 1; }

// Only the gaps between columns are taken off: 700 gives (700 - 16) / 2 = 342, while 650 is still
// one column of 650.
double widgetGalleryEntryWidth(double width) {
  const int columns = widgetGalleryColumns(width);
  return (width - kGalleryGap * (columns - 1)) / columns;
}

HomeWidgetConfig initialWidgetConfig(std::string_view kindText) {
  const HomeWidgetKind kind = homeWidgetKindFromKey(kindText).value_or(HomeWidgetKind::weather);
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // The text is passed on as given, so `fromJson` settles the kind itself; only the palette relies
  // on the weather fallback above. Settings not named here are also left to `fromJson`.
  json["kind"] = std::string(kindText);
  json["palette"] = std::string(defaultPaletteOf(kind));
  return HomeWidgetConfig::fromJson(json);
}

// The order of the insertions is the order on the page.
std::vector<WidgetContentSwitch> widgetContentSwitches(HomeWidgetKind kind) {
  using K = HomeWidgetKind;
  if (kind == K::qibla || isAirQuality(kind)) return {};
  std::vector<WidgetContentSwitch> out{{"clock", ""}};
  if (kind == K::prayers) {
    out.push_back({"hijriDate", ""});
    out.push_back({"gregorianDate", ""});
  }
  if (kind == K::daily) {
    out.push_back({"headerDate", "headerDateHint"});
    out.push_back({"showDate", "showDateHint"});
  }
  if (kind == K::weather || kind == K::hourly || kind == K::glance || kind == K::band) {
    out.push_back({"feelsLike", "feelsHint"});
  }
  out.push_back({"occasions", ""});
  out.push_back({"scorpio", ""});
  if (kind == K::prayers || kind == K::glance) out.push_back({"virtue", ""});
  return out;
}

bool widgetOffersRefresh(HomeWidgetKind kind) {
  using K = HomeWidgetKind;
  switch (kind) {
    case K::weather:
    case K::hourly:
    case K::daily:
    case K::outlook:
    case K::glance:
    case K::week:
    case K::band:
      return true;
    // A newly added kind offers no refresh until it is listed above.
    default:
      return false;
  }
}

std::string widgetPercent(double value, AppLanguage language) {
  // Rounding matters: 0.29 * 100 is slightly below 29 in binary and would be cut to 28.
  return LanguageNumbers::integer(language, std::lround(value * 100)) + "%";
}

}  // namespace orvanta
