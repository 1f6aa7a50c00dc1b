#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/time/clock.h"
#include "core/time/timer_service.h"

namespace orvanta {

// A clock and timer service that move only when told: tests advance time and
// due timers fire in order, without sleeping.
class VirtualTime final : public Clock, public TimerService {
 public:
  explicit VirtualTime(Instant start = Instant{});
  ~VirtualTime() override;

  Instant now() const override { return now_; }

  TimerHandle singleShot(Duration delay, std::function<void()> callback) override;
  TimerHandle periodic(Duration interval, std::function<void()> callback) override;

  // Moves the clock forward by `by`, firing every timer that falls due on the
  // way in order of due time (equal times: in order of scheduling). Timers
  // scheduled by those callbacks fire too when they fall due within `by`.
  // During each callback now() reads the timer's due time.
  void advance(Duration by);
  // Fires what is due now (zero-delay timers) without moving the clock.
  void runDue() { advance(Duration::zero()); }
  // Sets the clock without firing anything (a wall-clock jump).
  void setNow(Instant now) { now_ = now; }

  // Number of timers still armed.
  std::size_t pendingCount() const { return timers_.size(); }

 private:
  struct Entry {
    Instant due;
    std::uint64_t sequence;
    Duration interval;  // zero for a single shot
    std::function<void()> callback;
  };
  class Slot;

  TimerHandle schedule(Duration delay, Duration interval, std::function<void()> callback);
  void remove(std::uint64_t id) { timers_.erase(id); }

  Instant now_;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextSequence_ = 1;
  std::map<std::uint64_t, Entry> timers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta
