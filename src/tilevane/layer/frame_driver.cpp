/*
 * Keeps the list of tickers and runs the active ones once per frame. A ticker handle and the list
 * share each entry, while the handle refers to the list only weakly, so handle and set can be
 * destroyed in either order. SteppedFrameDriver::frame() builds on this: it ticks, paints, then
 * runs the deferred callbacks.
 */
#include "tilevane/layer/frame_driver.h"

#include <algorithm>

namespace tilevane {

struct TickerSet::Entry {
  std::function<void()> onTick;
  std::function<void()> onStart;
  bool active = false;
};

namespace {

class SetTicker final : public FrameTicker {
 public:
  SetTicker(std::shared_ptr<TickerSet::Entry> entry,
            std::weak_ptr<std::vector<std::shared_ptr<TickerSet::Entry>>> entries)
      : entry_(std::move(entry)), entries_(std::move(entries)) {}
  ~SetTicker() override {
    // tick() may still hold this entry in its copy; the cleared flag keeps it from calling the
    // callback.
    entry_->active = false;
    if (auto entries = entries_.lock()) {
      entries->erase(std::remove(entries->begin(), entries->end(), entry_), entries->end());
    }
  }
  void start() override {
    if (entry_->active) return;
    // Set before onStart runs, so that callback already sees the ticker as active, and a nested
    // start() returns at once.
    entry_->active = true;
    if (entry_->onStart) entry_->onStart();
  }
  void stop() override { entry_->active = false; }
  bool isActive() const override { return entry_->active; }

 private:
  std::shared_ptr<TickerSet::Entry> entry_;
  std::weak_ptr<std::vector<std::shared_ptr<TickerSet::Entry>>> entries_;
};

}  // namespace

TickerSet::TickerSet() : entries_(std::make_shared<std::vector<std::shared_ptr<Entry>>>()) {}

TickerSet::~TickerSet() {
  for (auto& entry : *entries_) entry->active = false;
}

std::unique_ptr<FrameTicker> TickerSet::create(std::function<void()> onTick, std::function<void()> onStart) {
  auto entry = std::make_shared<Entry>();
  entry->onTick = std::move(onTick);
  entry->onStart = std::move(onStart);
  entries_->push_back(entry);
  return std::make_unique<SetTicker>(entry, entries_);
}

void TickerSet::tick() {
  // A copy: ticks may start, stop, create or destroy tickers.
  std::vector<std::shared_ptr<Entry>> running;
  for (const auto& entry : *entries_) {
    if (entry->active) running.push_back(entry);
  }
  // The copy shares ownership, so a ticker that destroys itself inside onTick does not free the
  // function being run. One started during this loop waits for the next frame.
  for (const auto& entry : running) {
    if (entry->active) entry->onTick();
  }
}

bool TickerSet::anyActive() const {
  return std::any_of(entries_->begin(), entries_->end(), [](const auto& entry) { return entry->active; });
}

std::unique_ptr<FrameTicker> SteppedFrameDriver::createTicker(std::function<void()> onTick) {
  // No onStart is needed here, since frames come only from calls to frame().
  return tickers_.create(std::move(onTick), {});
}

void SteppedFrameDriver::afterFrame(std::function<void()> callback) { after_.push_back(std::move(callback)); }

void SteppedFrameDriver::frame(const std::function<void()>& paint) {
  tickers_.tick();
  if (paint) paint();
  // Taken out before running, so a callback that calls afterFrame() adds to the next frame's list
  // instead of growing the one being looped over.
  auto after = std::move(after_);
  after_.clear();
  for (auto& callback : after) callback();
}

}  // namespace tilevane
