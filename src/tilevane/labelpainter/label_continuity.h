#pragma once
// What carries a label from frame to frame and from placement pass to pass,
// keyed by its label id: its fade (150 ms of wall-clock time in or out), the
// throttle that lets a placement pass run at most once per interval while
// the labels move, and the decisions of the last pass (variable anchor,
// dropped text or icon, reading direction). UI thread only; the label
// worker's painter has its own.
//
//   fades.beginFrame(now);
//   const double o = fades.show(id);  // 0 for a label seen the first time
//   fades.sweep([&](std::int32_t id, double opacity) { drawFading(id, opacity); }, !placed);
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QSizeF>

namespace tilevane::labels {

using Micros = std::int64_t;
using LabelId = std::int32_t;

struct LabelFade {
  double opacity = 0;
  std::int64_t frame = 0;  // the tracker frame that last showed it
  bool fadingOut = false;
};

class LabelFadeTracker {
 public:
  static constexpr Micros kFadeMicros = 150000;

  // Advances the frame; the step is the time since the last frame over
  // 150 ms, within 0..1 (1 for the first frame).
  void beginFrame(Micros now);
  // The label shows this frame: its fade opacity, 0 when it is new.
  double show(LabelId id);
  // Every fade not shown this frame: starts or continues fading out (unless
  // `hold`, a frame without placement, keeps its opacity), is handed to
  // `callback` (id, opacity) while still visible, forgotten at 0.
  template <typename Callback>
  void sweep(Callback&& callback, bool hold);
  bool isTracked(LabelId id) const { return fades_.contains(id); }
  // Forgets every fade, the last time and the active flag; the frame counter
  // stays.
  void clear();

  bool active() const { return active_; }
  std::int64_t frame() const { return frame_; }
  double step() const { return step_; }
  const LabelFade* fadeOf(LabelId id) const;

 private:
  std::unordered_map<LabelId, LabelFade> fades_;
  std::int64_t frame_ = 0;
  std::optional<Micros> lastTime_;
  double step_ = 0;
  bool active_ = false;
};

template <typename Callback>
void LabelFadeTracker::sweep(Callback&& callback, bool hold) {
  for (auto it = fades_.begin(); it != fades_.end();) {
    LabelFade& fade = it->second;
    if (fade.frame == frame_) {
      ++it;
      continue;
    }
    if (!hold) fade.fadingOut = true;
    if (fade.fadingOut) fade.opacity -= step_;
    if (fade.opacity > 0) {
      active_ = true;
      callback(it->first, fade.opacity);
      ++it;
    } else {
      it = fades_.erase(it);
    }
  }
}

class PlacementThrottle {
 public:
  // Whether a pass may run: the first time, with an interval under 1 µs, on
  // a new canvas size, when the version changed and the interval has
  // passed, or when the clock went back. `throttled` is set while a changed
  // version waits.
  bool shouldPlace(std::int64_t version, Micros interval, Micros now, QSizeF size);
  // Forgets the time and version (the size stays), so the next call says
  // yes.
  void reset();
  bool throttled() const { return throttled_; }

 private:
  std::optional<Micros> lastTime_;
  std::optional<std::int64_t> lastVersion_;
  QSizeF lastSize_{0, 0};
  bool throttled_ = false;
};

// The remembered placement of one label.
struct SittingPlacement {
  // The variable anchor chosen at the last placement.
  std::optional<std::u16string> anchor;
  // The last reads-backwards answer; none before the first.
  std::optional<bool> readsBackwards;
  bool textDropped = false;
  bool iconDropped = false;
  // The pass that last wrote the two dropped flags.
  std::int64_t lastPass = 0;
  // The memory frame that last fetched the record.
  std::int64_t lastSeen = 0;
};

class PlacementMemory {
 public:
  // Records not fetched for this many frames go at the next placing frame.
  static constexpr std::int64_t kExpiryFrames = 90;

  void beginFrame(bool placed);
  // The label's record, made when missing, marked seen this frame.
  SittingPlacement& sitting(LabelId id);
  // Without making or touching it.
  const SittingPlacement* lookup(LabelId id) const;
  void clear() { sittings_.clear(); }
  std::int64_t frame() const { return frame_; }
  std::size_t size() const { return sittings_.size(); }

 private:
  std::unordered_map<LabelId, SittingPlacement> sittings_;
  std::int64_t frame_ = 0;
};

// With hysteresis: no stored answer, cosine < 0; after true, < 0.08; after
// false, < -0.08. The answer is stored.
bool readsBackwards(SittingPlacement& memory, double cosine);

// Which of a tile's labels (`ids`) were drawn: none when the list is empty
// or every label was drawn, else the indices of those drawn (maybe none).
template <typename DrawnSet>
std::optional<std::vector<int>> drawnLabels(const std::vector<LabelId>& ids, const DrawnSet& drawn) {
  if (ids.empty()) return std::nullopt;
  std::vector<int> indices;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (drawn.contains(ids[i])) indices.push_back(static_cast<int>(i));
  }
  if (indices.size() == ids.size()) return std::nullopt;
  return indices;
}

}  // namespace tilevane::labels
