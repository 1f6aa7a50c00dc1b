#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

class QQuickWindow;

namespace orvanta {

// Completes once the first frame of the application window has been rendered
// and put on screen (the window's first buffer swap).
class FirstFrameSignal : public QObject {
  Q_OBJECT
 public:
  FirstFrameSignal();
  ~FirstFrameSignal() override;

  // Watches `window`; its first swapped frame completes the signal. Later
  // windows are ignored once it has completed.
  void attach(QQuickWindow* window);

  bool isDone() const { return done_; }
  QFuture<void> future() const { return future_; }

 signals:
  void firstFrameRendered();

 private:
  void complete();

  QPromise<void> promise_;
  QFuture<void> future_;
  bool done_ = false;
  QPointer<QQuickWindow> window_;
};

}  // namespace orvanta
