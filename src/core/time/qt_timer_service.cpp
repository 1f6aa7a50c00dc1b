/*
 * Turns each request for a timer into a shared slot that owns one QTimer, and hands the slot back
 * inside a TimerHandle. Each timeout reaches fired(), which either arms the next step of a long
 * wait or runs the callback. The slot must already be held by a shared_ptr when start() is called,
 * because the Qt connection keeps just a weak reference to it.
 */
#include "core/time/qt_timer_service.h"

#include <algorithm>
#include <limits>

#include <QDeadlineTimer>
#include <QTimer>

namespace orvanta {

namespace {

using std::chrono::milliseconds;

// QTimer takes an int count of milliseconds.
constexpr milliseconds kLongestStep{std::numeric_limits<int>::max()};

// Rounding up keeps a wait from ending early: 1500 µs becomes 2 ms, while zero and negative delays
// give 0.
milliseconds roundUp(TimerService::Duration d) {
  if (d <= TimerService::Duration::zero()) return milliseconds::zero();
  return std::chrono::ceil<milliseconds>(d);
}

class QtTimerSlot final : public detail::TimerSlot {
 public:
  QtTimerSlot(bool periodic, milliseconds interval, std::function<void()> callback)
      : periodic_(periodic), interval_(interval), callback_(std::move(callback)) {
    timer_ = new QTimer();
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(!periodic);
  }
  ~QtTimerSlot() override { cancel(); }

  void start(std::shared_ptr<QtTimerSlot> self) {
    std::weak_ptr<QtTimerSlot> weak = self;
    // A strong reference here would let the timer keep its own slot alive; lock() also holds the
    // slot while fired() runs.
    QObject::connect(timer_, &QTimer::timeout, timer_, [weak] {
      if (auto slot = weak.lock()) slot->fired();
    });
    if (periodic_) {
      timer_->start(interval_);
    } else {
      // Long waits are measured against a monotonic deadline, in steps.
      deadline_ = QDeadlineTimer(interval_.count(), Qt::PreciseTimer);
      armStep();
    }
  }

  void cancel() override {
    active_ = false;
    if (timer_) {
      timer_->stop();
      // The callback may be cancelling its own timer from inside timeout().
      timer_->deleteLater();
      timer_ = nullptr;
    }
  }
  bool isActive() const override { return active_; }

 private:
  // A 30-day wait is 2,592,000,000 ms, so the first step takes 2,147,483,647 ms and fired() then
  // arms another for the roughly 444,516,353 ms left.
  void armStep() {
    const milliseconds left{std::max<qint64>(0, deadline_.remainingTime())};
    timer_->start(std::min(left, kLongestStep));
  }

  void fired() {
    if (!active_) return;
    if (!periodic_) {
      if (deadline_.remainingTime() > 0) {
        armStep();
        return;
      }
      // Cleared before the call, so isActive() already reads false inside the callback.
      active_ = false;
    }
    auto callback = callback_;  // the call may cancel this slot
    callback();
  }

  bool periodic_;
  milliseconds interval_;
  std::function<void()> callback_;
  QTimer* timer_ = nullptr;
  QDeadlineTimer deadline_;
  bool active_ = true;
};

}  // namespace

TimerHandle QtTimerService::singleShot(Duration delay, std::function<void()> callback) {
  auto slot = std::make_shared<QtTimerSlot>(false, roundUp(delay), std::move(callback));
  slot->start(slot);
  return TimerHandle(slot);
}

TimerHandle QtTimerService::periodic(Duration interval, std::function<void()> callback) {
  // Periodic timers are not stepped, so the interval itself must fit QTimer's int; an interval of
  // zero becomes 1 ms.
  const auto step = std::clamp(roundUp(interval), milliseconds{1}, kLongestStep);
  auto slot = std::make_shared<QtTimerSlot>(true, step, std::move(callback));
  slot->start(slot);
  return TimerHandle(slot);
}

}  // namespace orvanta
