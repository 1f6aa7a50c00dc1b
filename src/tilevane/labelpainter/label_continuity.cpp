/*
 * Keeps the per-label and per-pass state that stops labels from flickering between frames. Both
 * beginFrame methods advance a counter that later calls stamp into the records they touch. A stale
 * stamp marks a fade for the sweep or a placement record for expiry, so beginFrame has to come
 * first in a frame.
 */
#include "tilevane/labelpainter/label_continuity.h"

#include <algorithm>

namespace tilevane::labels {

void LabelFadeTracker::beginFrame(Micros now) {
  ++frame_;
  // A gap of 30 ms gives a step of 0.2; the clamp turns a clock that went back into 0.
  step_ = lastTime_ ? std::clamp(static_cast<double>(now - *lastTime_) / kFadeMicros, 0.0, 1.0) : 1.0;
  lastTime_ = now;
  active_ = false;
}

double LabelFadeTracker::show(LabelId id) {
  auto [it, created] = fades_.try_emplace(id);
  LabelFade& fade = it->second;
  if (created) {
    fade.frame = frame_;
    active_ = true;
    return 0;
  }
  // Several calls in one frame advance the fade only once. A label caught fading out rises again
  // from its current opacity.
  if (fade.frame == frame_) return fade.opacity;
  fade.frame = frame_;
  fade.fadingOut = false;
  if (fade.opacity >= 1) return fade.opacity;
  fade.opacity = std::min(fade.opacity + step_, 1.0);
  if (fade.opacity < 1) active_ = true;
  return fade.opacity;
}

void LabelFadeTracker::clear() {
  fades_.clear();
  lastTime_.reset();
  active_ = false;
}

const LabelFade* LabelFadeTracker::fadeOf(LabelId id) const {
  const auto it = fades_.find(id);
  return it == fades_.end() ? nullptr : &it->second;
}

bool PlacementThrottle::shouldPlace(std::int64_t version, Micros interval, Micros now, QSizeF size) {
  const bool changed = !lastVersion_ || *lastVersion_ != version;
  bool may = !lastTime_ || interval < 1 || size.width() != lastSize_.width() || size.height() != lastSize_.height() ||
             (changed && now >= *lastTime_ + interval);
  // Otherwise a clock set back would block changed versions until it caught up again.
  if (!may && lastTime_ && now < *lastTime_) may = true;
  throttled_ = changed && !may;
  if (!may) return false;
  lastTime_ = now;
  lastVersion_ = version;
  lastSize_ = size;
  return true;
}

void PlacementThrottle::reset() {
  lastTime_.reset();
  lastVersion_.reset();
  throttled_ = false;
}

void PlacementMemory::beginFrame(bool placed) {
  ++frame_;
  if (!placed) return;
  // A record last fetched 90 frames ago stays; at 91 it goes.
  std::erase_if(sittings_, [&](const auto& entry) { return frame_ - entry.second.lastSeen > kExpiryFrames; });
}

SittingPlacement& PlacementMemory::sitting(LabelId id) {
  SittingPlacement& record = sittings_[id];
  record.lastSeen = frame_;
  return record;
}

const SittingPlacement* PlacementMemory::lookup(LabelId id) const {
  const auto it = sittings_.find(id);
  return it == sittings_.end() ? nullptr : &it->second;
}

bool readsBackwards(SittingPlacement& memory, double cosine) {
  bool backwards;
  if (!memory.readsBackwards) {
    backwards = cosine < 0;
  } else if (*memory.readsBackwards) {
    backwards = cosine < 0.08;
  } else {
    backwards = cosine < -0.08;
  }
  memory.readsBackwards = backwards;
  return backwards;
}

}  // namespace tilevane::labels
