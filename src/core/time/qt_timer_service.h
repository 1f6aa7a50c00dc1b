#pragma once

#include "core/time/timer_service.h"

namespace orvanta {

// Timers on the Qt event loop of the calling thread (QTimer, precise timing).
// Delays longer than QTimer can express are waited for in steps.
class QtTimerService final : public TimerService {
 public:
  TimerHandle singleShot(Duration delay, std::function<void()> callback) override;
  TimerHandle periodic(Duration interval, std::function<void()> callback) override;
};

}  // namespace orvanta
