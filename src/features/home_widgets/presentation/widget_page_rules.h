#pragma once
// The rules of the widget gallery and the configuration page that do not
// depend on the screen: gallery order and columns, the configuration a page
// starts from, and which controls a kind offers.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/l10n/app_language.h"
#include "features/home_widgets/domain/home_widget_config.h"

namespace orvanta {

// The position of a kind name in the gallery order; 12 for any other text.
int widgetGalleryRank(std::string_view kindName);
// Installed widgets ({"kind", "id", …}) in gallery order of their kinds;
// entries of unknown kinds last, each group in its given order.
std::vector<nlohmann::ordered_json> sortInstalledWidgets(std::vector<nlohmann::ordered_json> installed);

// Two columns when wider than 650, else one.
int widgetGalleryColumns(double width);
// The width of one gallery entry: columns 16 apart.
double widgetGalleryEntryWidth(double width);

// The configuration a configuration page starts from: the kind named by
// `kindText` (weather for unknown text) with its palette by declaration index.
HomeWidgetConfig initialWidgetConfig(std::string_view kindText);

// The content switches a kind offers, in page order, each with the label
// key of its hint ("" for none).
struct WidgetContentSwitch {
  std::string key;
  std::string hint;
  bool operator==(const WidgetContentSwitch&) const = default;
};
std::vector<WidgetContentSwitch> widgetContentSwitches(HomeWidgetKind kind);
bool widgetOffersRefresh(HomeWidgetKind kind);

// A scale or opacity as a whole percentage in the language's digits, as the
// app's other size sliders write it: "85%", "۸۵%".
std::string widgetPercent(double value, AppLanguage language);

}  // namespace orvanta
