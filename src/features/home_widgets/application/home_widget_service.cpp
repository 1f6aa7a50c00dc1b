/*
 * Completes both widget calls at once, with an empty list and with no effect.
 */
#include "features/home_widgets/application/home_widget_service.h"

#include <nlohmann/json.hpp>

namespace orvanta {

QCoro::Task<std::vector<nlohmann::ordered_json>> HomeWidgetService::installed() { co_return {}; }

QCoro::Task<void> HomeWidgetService::setAirMapCity(WidgetAirCity) { co_return; }

}  // namespace orvanta
