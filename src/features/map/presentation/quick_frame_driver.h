#pragma once
// Frames of a Qt Quick window for the vector map's tickers: running tickers
// tick once per frame, just before the window synchronises what it draws
// (so a tile finished in a tick is painted in the same frame), and a running
// ticker asks the window for the next frame. With no ticker running the
// driver asks for nothing, so an idle map costs no frames. Work deferred
// until after a frame runs from the event loop once that frame is done.
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include "tilevane/layer/frame_driver.h"

namespace orvanta {

class QuickFrameDriver final : public QObject, public tilevane::FrameDriver {
  Q_OBJECT

 public:
  explicit QuickFrameDriver(QObject* parent = nullptr);
  ~QuickFrameDriver() override;

  // The window whose frames drive the tickers; none stops them ticking.
  void setWindow(QQuickWindow* window);
  QQuickWindow* window() const { return window_; }

  std::unique_ptr<tilevane::FrameTicker> createTicker(std::function<void()> onTick) override;
  // May be called from the render thread while the view paints.
  void afterFrame(std::function<void()> callback) override;
  // Ticks the running tickers as a frame of the window would.
  void tick() { tickers_.tick(); }

 private:
  void frame();
  void requestFrame();

  QPointer<QQuickWindow> window_;
  QMetaObject::Connection connection_;
  tilevane::TickerSet tickers_;
};

}  // namespace orvanta
