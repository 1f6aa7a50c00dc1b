/*
 * Drives a set of tickers from one window's afterAnimating signal, requesting another frame while
 * a ticker is active.
 */
#include "features/map/presentation/quick_frame_driver.h"

namespace orvanta {

QuickFrameDriver::QuickFrameDriver(QObject* parent) : QObject(parent) {}

QuickFrameDriver::~QuickFrameDriver() { disconnect(connection_); }

void QuickFrameDriver::setWindow(QQuickWindow* window) {
  if (window_ == window) return;
  disconnect(connection_);
  window_ = window;
  if (!window_) return;
  connection_ = connect(window_, &QQuickWindow::afterAnimating, this, &QuickFrameDriver::frame);
  // Requests made without a window do nothing, so tickers already running need this one to get
  // going.
  if (tickers_.anyActive()) requestFrame();
}

std::unique_ptr<tilevane::FrameTicker> QuickFrameDriver::createTicker(std::function<void()> onTick) {
  return tickers_.create(std::move(onTick), [this] { requestFrame(); });
}

void QuickFrameDriver::afterFrame(std::function<void()> callback) {
  // Queued, so the callback runs in this object's thread, whichever thread called.
  QMetaObject::invokeMethod(this, std::move(callback), Qt::QueuedConnection);
}

void QuickFrameDriver::frame() {
  tickers_.tick();
  if (tickers_.anyActive()) requestFrame();
}

void QuickFrameDriver::requestFrame() {
  if (window_) window_->update();
}

}  // namespace orvanta
