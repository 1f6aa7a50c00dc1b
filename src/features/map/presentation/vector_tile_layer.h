#pragma once
// The vector map as a MapView draws it: the layer state (tilevane/layer) fed
// the view's camera and size, the gestures that move it, the window's frames
// and pixel ratio, and the application's lifecycle. The view paints the
// layer's frame through its own painter; the layer asks for a repaint when a
// tile or a fade changes what it shows.
//
//   auto* layer = new VectorTileLayer(options, clock, timers, lifecycle);
//   view->setVectorLayer(layer);   // the view attaches itself and feeds it
#include <chrono>
#include <memory>
#include <vector>

#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>

#include "core/app/lifecycle/app_lifecycle_notifier.h"
#include "core/time/clock.h"
#include "core/time/timer_service.h"
#include "features/map/domain/web_mercator.h"
#include "features/map/presentation/quick_frame_driver.h"
#include "tilevane/layer/vector_tile_layer_state.h"

namespace orvanta {

class VectorTileLayer : public QObject {
  Q_OBJECT

 public:
  // `lifecycle` may be null (always active).
  VectorTileLayer(tilevane::VectorLayerOptions options, std::shared_ptr<Clock> clock,
                  std::shared_ptr<TimerService> timers, std::shared_ptr<AppLifecycleNotifier> lifecycle,
                  QObject* parent = nullptr);
  ~VectorTileLayer() override;

  // The view that shows the layer (its window's frames and pixel ratio);
  // none when it is taken off the view.
  void attach(QQuickItem* view);
  // The view's camera or size changed; `moved`: by a gesture, an animation
  // or the controller (not by a resize).
  void viewChanged(const MapCameraState& camera, double width, double height, double rotationDegrees, bool moved);
  void paint(QPainter& painter);
  // The view is hidden: its tile images go.
  void release();
  // One frame's ticks without a window (tests that draw without one).
  void runFrame() { frames_->tick(); }

  tilevane::VectorTileLayerState& state() { return *state_; }
  const tilevane::VectorTileLayerState& state() const { return *state_; }
  // Milliseconds the render pump spent in each frame that ran jobs, and
  // each frame's pump and paint together (benchmarks; the last 100,000).
  const std::vector<double>& pumpTimesMs() const { return pumpTimes_; }
  const std::vector<double>& frameTimesMs() const { return frameTimes_; }

 signals:
  void repaintNeeded();

 private:
  void updatePixelRatio();

  std::shared_ptr<QuickFrameDriver> frames_;
  std::unique_ptr<tilevane::VectorTileLayerState> state_;
  std::shared_ptr<AppLifecycleNotifier> lifecycle_;
  QPointer<QQuickItem> view_;
  QMetaObject::Connection windowConnection_;
  QMetaObject::Connection ratioConnection_;
  std::vector<double> pumpTimes_;
  std::vector<double> frameTimes_;
  // Pump time not yet counted into a painted frame.
  double unpaintedPumpMs_ = 0;
};

}  // namespace orvanta
