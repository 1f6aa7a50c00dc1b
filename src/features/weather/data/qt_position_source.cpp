/*
 * Adapts Qt's position source to PositionSource. A request listens to both the position and the
 * error signal and then asks for one update; whichever signal comes first answers the caller,
 * translated into a fix or a state.
 */
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QObject>

#include "features/weather/data/device_location_service.h"

namespace orvanta::weather {

namespace {

PositionSource::State stateOf(QGeoPositionInfoSource::Error error) {
  switch (error) {
    case QGeoPositionInfoSource::NoError: return PositionSource::State::ready;
    case QGeoPositionInfoSource::ClosedError: return PositionSource::State::closed;
    case QGeoPositionInfoSource::AccessError: return PositionSource::State::accessDenied;
    default: return PositionSource::State::failed;
  }
}

std::optional<PositionFix> fixOf(const QGeoPositionInfo& info) {
  // Qt gives an invalid info when it has no last known position, which becomes nullopt here
  // instead of a fix without usable coordinates.
  if (!info.isValid() || !info.coordinate().isValid()) return std::nullopt;
  const qint64 ms = info.timestamp().toMSecsSinceEpoch();
  return PositionFix{info.coordinate().latitude(), info.coordinate().longitude(),
                     Instant(std::chrono::milliseconds(ms))};
}

class QtPositionSource final : public PositionSource {
 public:
  explicit QtPositionSource(QGeoPositionInfoSource* source) : source_(source) {}

  State state() const override { return stateOf(source_->error()); }
  std::optional<PositionFix> lastKnown() const override { return fixOf(source_->lastKnownPosition()); }

  void requestFix(std::function<void(std::optional<PositionFix>, State)> done) override {
    // The flag is shared because finish is copied into both connections below. They stay connected
    // after the answer, so an error that follows a position is dropped here instead of calling
    // done twice.
    auto answered = std::make_shared<bool>(false);
    auto finish = [done = std::move(done), answered](std::optional<PositionFix> fix, State state) {
      if (*answered) return;
      *answered = true;
      done(std::move(fix), state);
    };
    // Connected before requestUpdate, so that a signal raised during that call is not missed. With
    // the source itself as context, the connections end when it is destroyed.
    QObject::connect(source_.get(), &QGeoPositionInfoSource::positionUpdated, source_.get(),
                     [finish](const QGeoPositionInfo& info) {
                       auto fix = fixOf(info);
                       finish(fix, fix ? State::ready : State::failed);
                     });
    QObject::connect(source_.get(), &QGeoPositionInfoSource::errorOccurred, source_.get(),
                     [finish](QGeoPositionInfoSource::Error error) { finish(std::nullopt, stateOf(error)); });
    // Our own timer bounds the wait; the source's time-out is only a backstop.
    source_->requestUpdate(static_cast<int>(std::chrono::milliseconds(PositioningLocationService::kFixTimeLimit).count()));
  }

 private:
  std::unique_ptr<QGeoPositionInfoSource> source_;
};

}  // namespace

std::unique_ptr<PositionSource> makeQtPositionSource() {
  // Created without a parent, so the unique_ptr in QtPositionSource is its sole owner.
  QGeoPositionInfoSource* source = QGeoPositionInfoSource::createDefaultSource(nullptr);
  if (!source) return nullptr;
  source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
  return std::make_unique<QtPositionSource>(source);
}

}  // namespace orvanta::weather
