/*
 * Keeps timers in a map by id and fires them from advance(), which repeatedly picks the earliest
 * due one, moves the clock to its due time and runs its callback. Handles reach a timer by id
 * through a Slot that shares the alive_ flag, so cancelling after this object is gone does
 * nothing.
 */
#include "core/time/virtual_time.h"

#include <algorithm>
#include <tuple>

namespace orvanta {

class VirtualTime::Slot final : public detail::TimerSlot {
 public:
  Slot(VirtualTime* owner, std::shared_ptr<bool> ownerAlive, std::uint64_t id)
      : owner_(owner), ownerAlive_(std::move(ownerAlive)), id_(id) {}
  void cancel() override {
    if (*ownerAlive_) owner_->remove(id_);
  }
  bool isActive() const override { return *ownerAlive_ && owner_->timers_.contains(id_); }

 private:
  VirtualTime* owner_;
  std::shared_ptr<bool> ownerAlive_;
  std::uint64_t id_;
};

VirtualTime::VirtualTime(Instant start) : now_(start) {}

VirtualTime::~VirtualTime() { *alive_ = false; }

TimerHandle VirtualTime::singleShot(Duration delay, std::function<void()> callback) {
  return schedule(std::max(delay, Duration::zero()), Duration::zero(), std::move(callback));
}

TimerHandle VirtualTime::periodic(Duration interval, std::function<void()> callback) {
  // An interval of zero marks a single shot in Entry, so a periodic timer must not have one.
  const Duration step = std::max<Duration>(interval, std::chrono::milliseconds(1));
  return schedule(step, step, std::move(callback));
}

TimerHandle VirtualTime::schedule(Duration delay, Duration interval, std::function<void()> callback) {
  const auto id = nextId_++;
  timers_.emplace(id, Entry{now_ + delay, nextSequence_++, interval, std::move(callback)});
  return TimerHandle(std::make_shared<Slot>(this, alive_, id));
}

void VirtualTime::advance(Duration by) {
  const Instant target = now_ + std::max(by, Duration::zero());
  for (;;) {
    auto next = timers_.end();
    // Searched afresh each round because a callback may change timers_. A 10 ms periodic timer
    // under advance(25 ms) fires at 10 and 20, then waits for 30 with the clock at 25.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due > target) continue;
      if (next == timers_.end() || std::tie(it->second.due, it->second.sequence) <
                                       std::tie(next->second.due, next->second.sequence)) {
        next = it;
      }
    }
    if (next == timers_.end()) break;
    // After a setNow() past the due time, the clock stays where it is instead of going back.
    now_ = std::max(now_, next->second.due);
    auto callback = next->second.callback;  // the call may cancel or add timers
    // Removed or re-armed before the call, since the callback may erase this entry and leave the
    // iterator dangling.
    if (next->second.interval == Duration::zero()) {
      timers_.erase(next);
    } else {
      next->second.due += next->second.interval;
      next->second.sequence = nextSequence_++;
    }
    callback();
  }
  now_ = std::max(now_, target);
}

}  // namespace orvanta
