#pragma once
// STAND-IN until the adhan platform exists: stopping what sounds for one
// prayer time. Does nothing here; replace with the platform's stopPrayer.

#include <functional>

#include <QCoroTask>

#include "core/prayer/prayer_time.h"
#include "core/state/providers.h"

namespace orvanta::standin {

using StopPrayer = std::function<QCoro::Task<void>(PrayerTime)>;

inline const state::Provider<StopPrayer> adhanStopPrayerProvider{
    "adhanStopPrayerProvider", [](state::Ref) -> StopPrayer { return [](PrayerTime) -> QCoro::Task<void> { co_return; }; }};

}  // namespace orvanta::standin
