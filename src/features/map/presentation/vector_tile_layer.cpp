/*
 * Connects a layer state to a Qt Quick view. Attaching follows the view from window to window,
 * passing each window to the frame driver and its pixel ratio to the state. Camera changes go to
 * the state as builds, and painting is forwarded to it. Pump times reported between paints are
 * summed and charged to the next paint.
 */
#include "features/map/presentation/vector_tile_layer.h"

#include <QElapsedTimer>
#include <QQuickWindow>

namespace orvanta {

namespace {

// Benchmark records kept by a long session.
constexpr std::size_t kMaxRecords = 100000;

// A full list drops new times and keeps the earlier ones.
void record(std::vector<double>& records, double ms) {
  if (records.size() < kMaxRecords) records.push_back(ms);
}

}  // namespace

VectorTileLayer::VectorTileLayer(tilevane::VectorLayerOptions options, std::shared_ptr<Clock> clock,
                                 std::shared_ptr<TimerService> timers, std::shared_ptr<AppLifecycleNotifier> lifecycle,
                                 QObject* parent)
    : QObject(parent), frames_(std::make_shared<QuickFrameDriver>()), lifecycle_(std::move(lifecycle)) {
  tilevane::VectorTileLayerState::Environment environment;
  environment.clock = std::move(clock);
  environment.timers = std::move(timers);
  environment.frames = frames_;
  // Only the lifecycle at construction is given here; later changes arrive through the connection
  // made below.
  environment.lifecycle = lifecycle_ ? lifecycle_->state() : AppLifecycle::unknown;
  state_ = std::make_unique<tilevane::VectorTileLayerState>(std::move(options), std::move(environment));
  state_->setRepaintListener([this] { emit repaintNeeded(); });
  state_->setPumpListener([this](std::chrono::nanoseconds time) {
    const double ms = std::chrono::duration<double, std::milli>(time).count();
    record(pumpTimes_, ms);
    unpaintedPumpMs_ += ms;
  });
  if (lifecycle_) {
    connect(lifecycle_.get(), &AppLifecycleNotifier::changed, this,
            [this](AppLifecycle lifecycle) { state_->onLifecycle(lifecycle); });
  }
}

// Both connections lead to code that uses state_, so they are cut before it is reset.
VectorTileLayer::~VectorTileLayer() {
  disconnect(windowConnection_);
  disconnect(ratioConnection_);
  // The state's tickers go before the driver that ticks them.
  state_.reset();
}

void VectorTileLayer::attach(QQuickItem* view) {
  disconnect(windowConnection_);
  disconnect(ratioConnection_);
  view_ = view;
  if (!view) {
    frames_->setWindow(nullptr);
    return;
  }
  const auto windowChanged = [this](QQuickWindow* window) {
    frames_->setWindow(window);
    // The old window's screen changes must no longer update the ratio.
    disconnect(ratioConnection_);
    if (window) {
      ratioConnection_ = connect(window, &QWindow::screenChanged, this, [this] { updatePixelRatio(); });
    }
    updatePixelRatio();
  };
  windowConnection_ = connect(view, &QQuickItem::windowChanged, this, windowChanged);
  // The signal reports later changes only, so the view's present window, possibly null, is applied
  // by hand.
  windowChanged(view->window());
}

void VectorTileLayer::updatePixelRatio() {
  QQuickWindow* window = view_ ? view_->window() : nullptr;
  state_->setDevicePixelRatio(window ? std::optional<double>(window->effectiveDevicePixelRatio()) : std::nullopt);
}

void VectorTileLayer::viewChanged(const MapCameraState& camera, double width, double height, double rotationDegrees,
                                  bool moved) {
  if (moved) state_->cameraMoved();
  state_->build({camera.center.latitude, camera.center.longitude, camera.zoom, rotationDegrees, width, height});
}

void VectorTileLayer::paint(QPainter& painter) {
  QElapsedTimer timer;
  timer.start();
  state_->paint(painter);
  // Pumps of 3 ms and 2 ms followed by a 4 ms paint are recorded as one 9 ms frame.
  record(frameTimes_, double(timer.nsecsElapsed()) / 1e6 + unpaintedPumpMs_);
  unpaintedPumpMs_ = 0;
}

void VectorTileLayer::release() { state_->release(); }

}  // namespace orvanta
