#pragma once
// Builds the widget snapshot from the current application state, yielding to
// the event loop after each day so a page stays responsive.
//
//   auto snapshot = co_await buildWidgetSnapshot(scope, alive);
//   if (!snapshot) co_return;   // the caller went away meanwhile
#include <optional>

#include <QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include "core/state/alive_token.h"

namespace orvanta {

namespace state {
class ProviderContainer;
}

// Nothing when `alive` dies before the build ends (the scope is not touched
// after that). A neighbour's failure fails the task.
QCoro::Task<std::optional<nlohmann::ordered_json>> buildWidgetSnapshot(state::ProviderContainer& scope,
                                                                       state::AliveToken alive);

}  // namespace orvanta
