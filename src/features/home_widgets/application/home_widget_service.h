#pragma once
// The boundary between the application and home-screen widgets placed on the
// desktop. This platform hosts no such widgets: nothing is installed, and a
// city chosen on the air-quality map has nowhere to go.
#include <vector>

#include <QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include "features/home_widgets/domain/home_widget_config.h"

namespace orvanta {

struct HomeWidgetService {
  // Descriptions of the widgets placed on the desktop; always none here.
  static QCoro::Task<std::vector<nlohmann::ordered_json>> installed();
  // Completes without effect: the air kinds learn the map city when their
  // configuration is resolved, not from here.
  static QCoro::Task<void> setAirMapCity(WidgetAirCity city);
};

}  // namespace orvanta
