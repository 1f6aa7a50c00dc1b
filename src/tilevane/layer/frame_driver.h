#pragma once
// Frames for the map layer's tickers: a ticker runs its callback once per
// frame of the window while it is started, and a started ticker makes the
// window draw another frame, so frames keep coming only while some ticker
// runs. afterFrame() defers work that must not happen while a frame is
// painted (starting a ticker from inside paint) until that frame is done.
//
//   auto ticker = driver.createTicker([&] { pump(); });
//   ticker->start();                  // ticks from the next frame on
//   driver.afterFrame([&] { ticker->start(); });
//
// SteppedFrameDriver is driven by hand (tests and benchmarks); the map view
// drives one with the window's frames. UI thread only.
#include <functional>
#include <memory>
#include <vector>

namespace tilevane {

class FrameTicker {
 public:
  virtual ~FrameTicker() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
};

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // The ticker stops when destroyed.
  virtual std::unique_ptr<FrameTicker> createTicker(std::function<void()> onTick) = 0;
  virtual void afterFrame(std::function<void()> callback) = 0;
};

// A ticker list shared by frame drivers: which tickers run, and the ticks
// of one frame.
class TickerSet {
 public:
  TickerSet();
  ~TickerSet();
  TickerSet(const TickerSet&) = delete;
  TickerSet& operator=(const TickerSet&) = delete;

  // `onStart` is told whenever a ticker starts (to ask for a frame).
  std::unique_ptr<FrameTicker> create(std::function<void()> onTick, std::function<void()> onStart);
  // Ticks every ticker that was running when the frame began and still runs.
  void tick();
  bool anyActive() const;

  struct Entry;

 private:
  std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_;
};

class SteppedFrameDriver final : public FrameDriver {
 public:
  std::unique_ptr<FrameTicker> createTicker(std::function<void()> onTick) override;
  void afterFrame(std::function<void()> callback) override;

  // One frame: the running tickers tick, `paint` runs, then the callbacks
  // deferred until after the frame (those of this frame's paint included).
  void frame(const std::function<void()>& paint = {});
  bool anyTickerActive() const { return tickers_.anyActive(); }
  std::size_t deferredCount() const { return after_.size(); }

 private:
  TickerSet tickers_;
  std::vector<std::function<void()>> after_;
};

}  // namespace tilevane
