#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runner/core/adhan/adhan_records.h"
#include "runner/core/host_seams.h"

namespace orvanta::runner {

inline constexpr unsigned kScheduleTimerId = 81;
inline constexpr unsigned kPlaybackTimerId = 82;
inline constexpr unsigned kPlaybackPollMs = 200;
inline constexpr std::int64_t kMinScheduleDelayMs = 250;
inline constexpr std::int64_t kMaxScheduleDelayMs = 60000;
inline constexpr std::int64_t kOverdueLimitMs = 300000;
inline constexpr std::int64_t kStartGraceMs = 3000;

struct PlayerSeams {
  const HostClock& clock;
  const LocalTime& localTime;
  WindowTimers* timers;  // null: no window, so no timers are armed
  SoundDevice& sound;
  const FileProbe& files;
};

// How a requested play (test or preview) went.
enum class StartOutcome {
  Started,
  Muted,    // the audio mode mutes it; nothing changed
  NoSound,  // none of its sounds could be opened; what sounded before ended
};

// The host's adhan scheduler and player: keeps the planned events and the
// speaking clock, wakes on the schedule timer, applies the audio mode, plays
// an event's sounds one after another on the sound device (polled by the
// playback timer) and reports playback and active-adhan changes.
class AdhanPlayer {
 public:
  AdhanPlayer(PlayerSeams seams, std::u16string adhanFolder);
  // Kills both timers and closes the device; calls no callback.
  ~AdhanPlayer();
  AdhanPlayer(const AdhanPlayer&) = delete;
  AdhanPlayer& operator=(const AdhanPlayer&) = delete;

  void setOnPlaybackState(std::function<void(bool playing)> callback) { onPlaybackState_ = std::move(callback); }
  void setOnActiveAdhanChanged(std::function<void()> callback) { onActiveAdhanChanged_ = std::move(callback); }

  // Replaces the events (in order) and the clock; does not touch a sounding
  // event. A scheduled event is taken once: one that already fell due here
  // (played, or consumed by a mute) is left out of any later schedule, so
  // the same prayer never sounds twice for the same instant.
  void setSchedule(std::vector<AdhanEvent> events, std::optional<ClockSettings> clock);
  void setAudioMode(std::string mode, std::int64_t until);
  StartOutcome playTest(std::vector<std::string> sounds, std::string title, std::string body, double volume,
                        bool showNotification);
  StartOutcome preview(std::vector<std::string> sounds, std::string title, std::string body, double volume);
  void stop();
  void stopActiveAdhan(std::int32_t id, std::int64_t at);
  void pauseActiveAdhan(std::int32_t id, std::int64_t at, bool paused);
  // "*" stops anything that belongs to a prayer; a preview stops for any name.
  void stopPrayer(const std::string& name);
  void setPreviewVolume(double volume);

  struct Progress {
    std::int64_t positionMs = 0;
    std::int64_t durationMs = 0;
  };
  std::optional<Progress> progress();
  void seek(std::int64_t positionMs);
  // The clip names whose file exists, in the order asked.
  std::vector<std::string> existingRaw(const std::vector<std::string>& names) const;

  // Routes a window timer; true for the player's own ids (81 and 82).
  bool handleTimer(unsigned id);
  // The system clock changed or the machine woke up.
  void onClockChanged();

  void fireDue();
  void armScheduleTimer();
  void pollPlayback();

  bool isMuted(const std::string& kind, std::int64_t t) const;
  bool playing() const { return playing_; }
  bool paused() const { return paused_; }
  const std::optional<AdhanEvent>& activeAdhan() const { return active_; }
  const std::string& currentKind() const { return currentKind_; }
  const std::vector<AdhanEvent>& events() const { return events_; }
  const std::optional<ClockSettings>& clockSettings() const { return clock_; }
  double volume() const { return volume_; }

 private:
  StartOutcome startEvent(const AdhanEvent& event);
  // A test play or a preview: an event due now, outside the schedule.
  StartOutcome startRequested(std::int32_t id, std::string kind, std::vector<std::string> sounds, std::string title,
                              std::string body, double volume, bool showNotification);
  void stopAll();
  void stopAllAndRearm();
  std::optional<AdhanEvent> takeDueChime(std::int64_t now);
  bool advancePlaylist();
  bool openAndPlay(const std::u16string& path);
  void applyVolume();
  void closeDevice();
  std::optional<std::int64_t> statusNumber(std::string_view item);
  void setTimer(unsigned id, std::int64_t delay);
  void killTimer(unsigned id);

  // What makes two scheduled events the same: the instant and the prayer
  // (an adhan and an arrival of one prayer at one instant count as one), or
  // the kind for an event without a prayer.
  struct TakenKey {
    std::int64_t at = 0;
    std::string prayerOrKind;
    auto operator<=>(const TakenKey&) const = default;
  };
  static TakenKey takenKey(const AdhanEvent& event);
  void forgetOldTaken(std::int64_t now);

  PlayerSeams seams_;
  std::u16string adhanFolder_;
  std::vector<AdhanEvent> events_;
  // Scheduled events that fell due, within the overdue window.
  std::set<TakenKey> taken_;
  std::optional<ClockSettings> clock_;
  std::int64_t lastChime_ = 0;
  std::string mode_;
  std::int64_t until_ = 0;
  std::function<void(bool)> onPlaybackState_;
  std::function<void()> onActiveAdhanChanged_;
  std::optional<AdhanEvent> active_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<std::u16string> playlist_;
  std::size_t nextIndex_ = 0;
  bool deviceOpen_ = false;
  std::int64_t playStart_ = 0;
  double volume_ = 1.0;
  std::string currentKind_;
  std::string currentPrayerTime_;
};

}  // namespace orvanta::runner
