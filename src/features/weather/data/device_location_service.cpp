/*
 * Finds the device's position: a recent last known fix is returned at once, otherwise a new fix
 * races a time limit. current() makes a source for each call and leads the source's callback and
 * the timer through one settle function into a single future. A missing source, a refusal or a
 * timeout comes back as a failed result, not as an exception.
 */
#include "features/weather/data/device_location_service.h"

#include <QFuture>
#include <QPromise>
#include <QtCore/qdebug.h>
#include <qcoro/qcorofuture.h>

namespace orvanta::weather {

namespace {

DeviceLocationResult failed(DeviceLocationError error) { return DeviceLocationFailed{error}; }

// A ready source can still end a request without a fix, so ready maps to unavailable here.
DeviceLocationError errorOf(PositionSource::State state) {
  switch (state) {
    case PositionSource::State::closed: return DeviceLocationError::serviceDisabled;
    case PositionSource::State::accessDenied: return DeviceLocationError::permissionDeniedForever;
    case PositionSource::State::ready:
    case PositionSource::State::failed: return DeviceLocationError::unavailable;
  }
  return DeviceLocationError::unavailable;
}

}  // namespace

PositioningLocationService::PositioningLocationService(PositionSourceFactory makeSource, std::shared_ptr<Clock> clock,
                                                       std::shared_ptr<TimerService> timers,
                                                       std::function<bool(const QUrl&)> openUrl)
    : makeSource_(std::move(makeSource)),
      clock_(std::move(clock)),
      timers_(std::move(timers)),
      openUrl_(std::move(openUrl)) {}

QCoro::Task<DeviceLocationResult> PositioningLocationService::current() {
  // Local copies, so that nothing after the await needs the service itself to exist still.
  const auto clock = clock_;
  const auto timers = timers_;
  std::shared_ptr<PositionSource> source;
  try {
    source = makeSource_ ? std::shared_ptr<PositionSource>(makeSource_()) : nullptr;
  } catch (const std::exception&) {
    source.reset();
  }
  // An empty factory, a null source and a standard exception from the factory all end here.
  if (!source) co_return failed(DeviceLocationError::unavailable);
  if (source->state() != PositionSource::State::ready) co_return failed(errorOf(source->state()));

  if (const auto last = source->lastKnown()) {
    // A clock set back makes the age negative: still recent.
    if (clock->now() - last->timestamp < kMaxFixAge) co_return DeviceLocationFound{last->latitude, last->longitude};
  }

  // The fix, the time limit, whichever comes first: the first to answer
  // settles the promise and the other finds it settled.
  auto promise = std::make_shared<QPromise<DeviceLocationResult>>();
  promise->start();
  // Shared, like the promise, because copies of settle sit in the timer and the source and must
  // not refer to this coroutine's locals.
  auto settled = std::make_shared<bool>(false);
  const auto settle = [promise, settled](DeviceLocationResult result) {
    if (*settled) return;
    *settled = true;
    promise->addResult(result);
    promise->finish();
  };
  // Armed before the fix is requested, so a source that never answers still leads to a result.
  TimerHandle limit = timers->singleShot(kFixTimeLimit, [settle] { settle(failed(DeviceLocationError::unavailable)); });
  try {
    source->requestFix([settle](std::optional<PositionFix> fix, PositionSource::State state) {
      settle(fix ? DeviceLocationResult(DeviceLocationFound{fix->latitude, fix->longitude}) : failed(errorOf(state)));
    });
  } catch (const std::exception&) {
    settle(failed(DeviceLocationError::unavailable));
  }
  // If the source answered during requestFix, the promise is already finished and the await gets
  // that result.
  QFuture<DeviceLocationResult> future = promise->future();
  co_await future;
  limit.cancel();
  co_return future.result();
}

// Without an opener this does nothing; a failed opening is only logged, and the caller is not
// told.
QCoro::Task<void> PositioningLocationService::openSettings() {
  // The system's privacy page for location.
  if (openUrl_ && !openUrl_(QUrl(QStringLiteral("ms-settings:privacy-location")))) {
    qDebug().noquote() << "weather.location_settings_unavailable";
  }
  co_return;
}

}  // namespace orvanta::weather
