/*
 * Plays one event at a time, chosen from the planned events and the speaking clock, and is driven
 * by two window timers. The schedule timer leads to fireDue, which takes what is due and hands it
 * to startEvent; the playback timer then polls the device and moves through the playlist. The
 * schedule timer is not armed while something plays, so the end of playback checks for due events
 * and arms it again. State is changed before the callbacks run, because they may read it back.
 */
#include "runner/core/adhan/adhan_player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runner/core/adhan/sound_references.h"
#include "runner/core/adhan/speaking_clock.h"

namespace orvanta::runner {

namespace {
double clampVolume(double v) {
  // std::clamp would pass a NaN through, and std::lround has no defined result for one. The lower
  // bound of 0.1 keeps a volume of 0 audible: it becomes 0.1, which applyVolume sends as 100.
  if (std::isnan(v)) return 1.0;
  return std::clamp(v, 0.1, 1.0);
}
}  // namespace

AdhanPlayer::AdhanPlayer(PlayerSeams seams, std::u16string adhanFolder)
    : seams_(seams), adhanFolder_(std::move(adhanFolder)) {}

AdhanPlayer::~AdhanPlayer() {
  killTimer(kScheduleTimerId);
  killTimer(kPlaybackTimerId);
  closeDevice();
}

void AdhanPlayer::setTimer(unsigned id, std::int64_t delay) {
  if (seams_.timers) seams_.timers->setTimer(id, static_cast<unsigned>(delay));
}

void AdhanPlayer::killTimer(unsigned id) {
  if (seams_.timers) seams_.timers->killTimer(id);
}

bool AdhanPlayer::isMuted(const std::string& kind, std::int64_t t) const {
  // The end is exclusive: at exactly until_ the mode no longer mutes. A mode other than "meeting"
  // and "night" mutes nothing.
  if (t >= until_) return false;
  if (mode_ == "meeting") return true;
  return mode_ == "night" && kind == adhan_kind::kClock;
}

void AdhanPlayer::setSchedule(std::vector<AdhanEvent> events, std::optional<ClockSettings> clock) {
  // The app plans from a "now" read before it sends: its schedule can still
  // hold an event that fell due and was taken meanwhile.
  forgetOldTaken(seams_.clock.nowMs());
  std::erase_if(events, [&](const AdhanEvent& e) { return taken_.contains(takenKey(e)); });
  events_ = std::move(events);
  clock_ = std::move(clock);
  armScheduleTimer();
}

AdhanPlayer::TakenKey AdhanPlayer::takenKey(const AdhanEvent& event) {
  // The "kind:" prefix keeps a kind from matching a prayer of the same name: a "pre" event at 5000
  // without a prayer gets the key {5000, "kind:pre"}.
  return TakenKey{event.at, event.prayerTime.empty() ? "kind:" + event.kind : event.prayerTime};
}

void AdhanPlayer::forgetOldTaken(std::int64_t now) {
  // Older events are dropped unheard anyway (kOverdueLimitMs), so their keys
  // can go; the set stays as small as one overdue window of events.
  std::erase_if(taken_, [&](const TakenKey& key) { return key.at < now - kOverdueLimitMs; });
}

void AdhanPlayer::setAudioMode(std::string mode, std::int64_t until) {
  mode_ = std::move(mode);
  until_ = until;
  // Checked against the new mode, so "night" cuts off a sounding chime but lets an adhan finish.
  if (playing_ && isMuted(currentKind_, seams_.clock.nowMs())) stopAllAndRearm();
}

StartOutcome AdhanPlayer::playTest(std::vector<std::string> sounds, std::string title, std::string body,
                                   double volume, bool showNotification) {
  return startRequested(kTestEventId, adhan_kind::kTest, std::move(sounds), std::move(title), std::move(body),
                        volume, showNotification);
}

StartOutcome AdhanPlayer::preview(std::vector<std::string> sounds, std::string title, std::string body,
                                  double volume) {
  return startRequested(kPreviewEventId, adhan_kind::kPreview, std::move(sounds), std::move(title), std::move(body),
                        volume, false);
}

StartOutcome AdhanPlayer::startRequested(std::int32_t id, std::string kind, std::vector<std::string> sounds,
                                         std::string title, std::string body, double volume, bool showNotification) {
  AdhanEvent e;
  e.id = id;
  // Test plays share one id, so the start time is what tells them apart when stopActiveAdhan or
  // pauseActiveAdhan names one.
  e.at = seams_.clock.nowMs();
  e.kind = std::move(kind);
  e.sounds = std::move(sounds);
  e.title = std::move(title);
  e.body = std::move(body);
  e.volume = volume;
  e.showNotification = showNotification;
  return startEvent(e);
}

void AdhanPlayer::stop() { stopAllAndRearm(); }

void AdhanPlayer::stopActiveAdhan(std::int32_t id, std::int64_t at) {
  // Both values must match, so a late request for an adhan that has since been replaced does not
  // stop its successor.
  if (active_ && active_->id == id && active_->at == at) stopAllAndRearm();
}

void AdhanPlayer::pauseActiveAdhan(std::int32_t id, std::int64_t at, bool paused) {
  if (!active_ || active_->id != id || active_->at != at || !deviceOpen_ || paused == paused_) return;
  const bool ok = paused ? seams_.sound.pause() : seams_.sound.resume();
  // paused_ follows the device: if it refuses, the state stays as it was and no change is
  // reported.
  if (!ok) return;
  paused_ = paused;
  if (onActiveAdhanChanged_) onActiveAdhanChanged_();
}

void AdhanPlayer::stopPrayer(const std::string& name) {
  if (currentKind_.empty()) return;
  if (name == currentPrayerTime_ || currentKind_ == adhan_kind::kPreview ||
      (name == "*" && !currentPrayerTime_.empty())) {
    stopAllAndRearm();
  }
}

void AdhanPlayer::setPreviewVolume(double volume) {
  // A scheduled event keeps the volume it was planned with.
  if (currentKind_ != adhan_kind::kPreview && currentKind_ != adhan_kind::kTest) return;
  volume_ = clampVolume(volume);
  applyVolume();
}

bool AdhanPlayer::handleTimer(unsigned id) {
  if (id == kScheduleTimerId) {
    // Taking due events first keeps them out of the next delay, and arming afterwards sees whether
    // one of them began to play.
    fireDue();
    armScheduleTimer();
    return true;
  }
  if (id == kPlaybackTimerId) {
    pollPlayback();
    return true;
  }
  return false;
}

void AdhanPlayer::onClockChanged() {
  fireDue();
  armScheduleTimer();
}

void AdhanPlayer::armScheduleTimer() {
  if (!seams_.timers) return;
  killTimer(kScheduleTimerId);
  if (playing_) return;
  const std::int64_t now = seams_.clock.nowMs();
  std::optional<std::int64_t> best;
  for (const auto& e : events_) {
    if (e.at < now - kOverdueLimitMs) continue;
    if (!best || e.at < *best) best = e.at;
  }
  if (clock_) {
    // Searching from at least a second after the last chime taken keeps the timer from aiming at
    // that chime again.
    const auto chime = nextChime(*clock_, seams_.localTime, std::max(now, lastChime_ + 1000));
    if (chime && (!best || *chime < *best)) best = chime;
  }
  if (!best) return;
  // An event ten minutes away gives a 60000 ms wake that finds nothing due and arms again; one
  // that is 5 s overdue gives -5000, raised to 250. The bounds also keep the value valid for the
  // unsigned cast in setTimer.
  setTimer(kScheduleTimerId, std::clamp(*best - now, kMinScheduleDelayMs, kMaxScheduleDelayMs));
}

void AdhanPlayer::fireDue() {
  if (playing_) return;
  const std::int64_t now = seams_.clock.nowMs();
  forgetOldTaken(now);
  std::erase_if(events_, [&](const AdhanEvent& e) {
    // Too old to play, and not recorded as taken: a later schedule holding it would only lead to
    // the same drop.
    if (e.at < now - kOverdueLimitMs) return true;
    if (e.at <= now && isMuted(e.kind, now)) {
      taken_.insert(takenKey(e));  // consumed unheard: no later schedule brings it back
      return true;
    }
    return false;
  });
  if (!events_.empty()) {
    auto earliest = events_.begin();
    for (auto it = events_.begin(); it != events_.end(); ++it) {
      // The list is in the order the app sent, not sorted by time; the strict comparison lets the
      // first of several equal instants win.
      if (it->at < earliest->at) earliest = it;
    }
    if (earliest->at <= now) {
      // Copied because erase destroys the element. It is marked as taken before it starts, so an
      // event without a playable sound is not tried again. Only one event starts per call: a
      // second one due at the same instant waits for the poll that ends this playback, and is
      // dropped if it is over 300000 ms late by then.
      const AdhanEvent due = *earliest;
      events_.erase(earliest);
      taken_.insert(takenKey(due));
      startEvent(due);
      return;
    }
  }
  // Reached only when no event is due. A muted chime is still used up, since takeDueChime has
  // already moved lastChime_.
  if (auto chime = takeDueChime(now)) {
    if (!isMuted(adhan_kind::kClock, now)) startEvent(*chime);
  }
}

std::optional<AdhanEvent> AdhanPlayer::takeDueChime(std::int64_t now) {
  if (!clock_) return std::nullopt;
  const ChimeSlot slot = slotAt(*clock_, seams_.localTime, now);
  if (!slot.chimes || slot.start <= lastChime_ || now - slot.start >= kChimeTakeWindowMs) return std::nullopt;
  lastChime_ = slot.start;
  return chimeEvent(*clock_, seams_.localTime, slot.start);
}

StartOutcome AdhanPlayer::startEvent(const AdhanEvent& event) {
  // Tested before stopAll, so a muted request leaves the current sound running.
  if (isMuted(event.kind, seams_.clock.nowMs())) return StartOutcome::Muted;
  stopAll();
  currentKind_ = event.kind;
  currentPrayerTime_ = event.prayerTime;
  volume_ = clampVolume(event.volume);
  playlist_.clear();
  for (const auto& ref : event.sounds) {
    // References that do not resolve to an existing file are skipped, and the rest still play in
    // order.
    if (auto path = soundReferencePath(ref, adhanFolder_); path && seams_.files.isRegularFile(*path)) {
      playlist_.push_back(std::move(*path));
    }
  }
  nextIndex_ = 0;
  if (playlist_.empty() || !advancePlaylist()) {
    currentKind_.clear();
    currentPrayerTime_.clear();
    return StartOutcome::NoSound;
  }
  setTimer(kPlaybackTimerId, kPlaybackPollMs);
  if (!playing_) {
    playing_ = true;
    if (onPlaybackState_) onPlaybackState_(true);
  }
  // Other kinds report only the playback state; they have no active adhan to pause or stop by id.
  if (event.kind == adhan_kind::kAdhan || event.kind == adhan_kind::kTest) {
    active_ = event;
    if (onActiveAdhanChanged_) onActiveAdhanChanged_();
  }
  return StartOutcome::Started;
}

void AdhanPlayer::stopAll() {
  killTimer(kPlaybackTimerId);
  closeDevice();
  playlist_.clear();
  nextIndex_ = 0;
  currentKind_.clear();
  currentPrayerTime_.clear();
  paused_ = false;
  // Remembered before the reset, so the change is reported only if there was an active adhan, and
  // the callback already finds none.
  const bool hadActive = active_.has_value();
  active_.reset();
  if (playing_) {
    playing_ = false;
    if (onPlaybackState_) onPlaybackState_(false);
  }
  if (hadActive && onActiveAdhanChanged_) onActiveAdhanChanged_();
}

void AdhanPlayer::stopAllAndRearm() {
  stopAll();
  armScheduleTimer();
}

bool AdhanPlayer::advancePlaylist() {
  closeDevice();
  while (nextIndex_ < playlist_.size()) {
    // The index moves on before opening, so a file that fails is not retried. With three files and
    // a bad second one, the call after the first ends tries index 1, then plays index 2.
    const auto& path = playlist_[nextIndex_++];
    if (openAndPlay(path)) return true;
  }
  return false;
}

bool AdhanPlayer::openAndPlay(const std::u16string& path) {
  if (!seams_.sound.open(path)) return false;
  // Set at once, because applyVolume and closeDevice do nothing while it is false.
  deviceOpen_ = true;
  if (!seams_.sound.useMilliseconds()) {
    closeDevice();
    return false;
  }
  applyVolume();
  if (!seams_.sound.playFrom(0)) {
    closeDevice();
    return false;
  }
  playStart_ = seams_.clock.nowMs();
  return true;
}

void AdhanPlayer::applyVolume() {
  if (!deviceOpen_) return;
  seams_.sound.setVolume(static_cast<int>(std::lround(std::clamp(volume_, 0.0, 1.0) * 1000)));
}

void AdhanPlayer::closeDevice() {
  if (!deviceOpen_) return;
  seams_.sound.close();
  deviceOpen_ = false;
}

std::optional<std::int64_t> AdhanPlayer::statusNumber(std::string_view item) {
  const std::string text = seams_.sound.status(item);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  // Eighteen digits fit in 64 bits, so the sum cannot overflow. Parsing stops at the first other
  // character: "-12x" gives -12, and a lone "-" gives nothing.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 18; ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
  }
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

void AdhanPlayer::pollPlayback() {
  if (!deviceOpen_) {
    stopAll();
    fireDue();
    armScheduleTimer();
    return;
  }
  const std::string mode = seams_.sound.status("mode");
  if (mode == "playing" || mode == "paused" || mode == "seeking") return;
  // A device may need time to report a mode. Started at 10000, an empty mode is tolerated at 12999
  // but counts as the end of the clip at 13000.
  if ((mode.empty() || mode == "not ready") && seams_.clock.nowMs() - playStart_ < kStartGraceMs) return;
  if (!advancePlaylist()) {
    // stopAll has to come first: fireDue and armScheduleTimer both hold back while playing_ is
    // set.
    stopAll();
    fireDue();
    armScheduleTimer();
  }
}

std::optional<AdhanPlayer::Progress> AdhanPlayer::progress() {
  if (!deviceOpen_) return std::nullopt;
  const auto p = statusNumber("position");
  const auto l = statusNumber("length");
  if (!p || !l) return std::nullopt;
  return Progress{std::max<std::int64_t>(*p, 0), std::max<std::int64_t>(*l, 0)};
}

void AdhanPlayer::seek(std::int64_t positionMs) {
  if (!deviceOpen_) return;
  std::int64_t target = std::max<std::int64_t>(positionMs, 0);
  // With an unknown length the target is only kept from being negative.
  if (const auto length = statusNumber("length"); length && *length < target) target = *length;
  // Playing on from the target is right only for a running clip; a paused one is just moved and
  // stays silent.
  if (seams_.sound.status("mode") == "playing") {
    seams_.sound.playFrom(target);
  } else {
    seams_.sound.seekTo(target);
  }
}

std::vector<std::string> AdhanPlayer::existingRaw(const std::vector<std::string>& names) const {
  std::vector<std::string> out;
  for (const auto& name : names) {
    if (auto path = clipPath(name, adhanFolder_); path && seams_.files.isRegularFile(*path)) out.push_back(name);
  }
  return out;
}

}  // namespace orvanta::runner
