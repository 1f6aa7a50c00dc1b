#pragma once

#include "runner/core/launch.h"

namespace orvanta::runner {

// Looks for the running program's main window (class and title "Orvanta").
// When there is one, a plain launch asks it, without waiting, to restore or
// show itself and brings it to the front; a startup launch leaves it alone.
// True when this process should end now.
bool HandOverToRunningInstance(const LaunchPlan& plan);

}  // namespace orvanta::runner
