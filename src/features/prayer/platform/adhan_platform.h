#pragma once

#include <memory>

#include "core/state/state.h"

namespace orvanta {

// The adhan playback platform the prayer feature drives. This is its
// Windows-start-up surface only: the playback calls join it with the adhan
// platform binding.
class AdhanPlatform {
 public:
  virtual ~AdhanPlatform() = default;
  // Whether adhans are played by the native host rather than notifications.
  virtual bool hasNativePlayback() const = 0;
};

// The platform used by the prayer feature; start-up puts the instance it
// created in place.
extern const state::Provider<std::shared_ptr<AdhanPlatform>> adhanPlatformProvider;

}  // namespace orvanta
