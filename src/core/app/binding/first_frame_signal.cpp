#include "core/app/binding/first_frame_signal.h"

#include <QQuickWindow>

namespace orvanta {

FirstFrameSignal::FirstFrameSignal() {
  promise_.start();
  future_ = promise_.future();
}

FirstFrameSignal::~FirstFrameSignal() {
  if (!done_) promise_.finish();
}

void FirstFrameSignal::attach(QQuickWindow* window) {
  if (done_ || !window) return;
  if (window_) disconnect(window_, nullptr, this, nullptr);
  window_ = window;
  // frameSwapped comes from the render thread when there is one; the
  // connection queues it to this object's (the UI) thread.
  connect(window, &QQuickWindow::frameSwapped, this, &FirstFrameSignal::complete, Qt::QueuedConnection);
}

void FirstFrameSignal::complete() {
  if (done_) return;
  done_ = true;
  if (window_) disconnect(window_, nullptr, this, nullptr);
  promise_.finish();
  emit firstFrameRendered();
}

}  // namespace orvanta
