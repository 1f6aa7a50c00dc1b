#pragma once
// The device's local time of day of an instant, for display.
#include <chrono>

#include <QDateTime>
#include <QTime>

#include "features/weather/domain/weather_format.h"

namespace orvanta::weather {

inline LocalClockTime deviceLocalTime(Instant instant) {
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
  const QTime time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime().time();
  return {time.hour(), time.minute()};
}

}  // namespace orvanta::weather
