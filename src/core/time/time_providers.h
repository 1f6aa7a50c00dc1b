#pragma once

#include <memory>

#include "core/state/providers.h"
#include "core/time/clock.h"
#include "core/time/qt_timer_service.h"
#include "core/time/timer_service.h"

namespace orvanta {

// The clock and timers every controller uses; tests override both with one
// VirtualTime.
inline const state::Provider<std::shared_ptr<Clock>> clockProvider{
    "clockProvider", [](state::Ref) -> std::shared_ptr<Clock> { return std::make_shared<SystemClock>(); }};

inline const state::Provider<std::shared_ptr<TimerService>> timerServiceProvider{
    "timerServiceProvider",
    [](state::Ref) -> std::shared_ptr<TimerService> { return std::make_shared<QtTimerService>(); }};

}  // namespace orvanta
