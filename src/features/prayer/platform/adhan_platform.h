#pragma once

// The application's only way to native playback. Every operation is one call
// on the adhan channel; the host plays, the app never does.
//
//   auto platform = scope.read(adhanPlatformProvider);
//   co_await platform->preview({.sounds = {"raw:adhan_falnor_miras"}, .title = "…", .volume = 0.8});
//   auto progress = co_await platform->progress();   // nothing while nothing plays
//
// Failures of the host reach the caller as AdhanPlatformError.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoroTask>
#include <QObject>

#include "core/l10n/app_language.h"
#include "core/state/providers.h"
#include "features/prayer/domain/adhan_schedule_event.h"

namespace orvanta {

// Position and duration of the sound being played, in whole milliseconds.
struct PlaybackProgress {
  std::int64_t position = 0;
  std::int64_t duration = 0;
  // position ÷ duration within 0..1; 0 without a duration.
  double fraction() const;
  friend bool operator==(const PlaybackProgress&, const PlaybackProgress&) = default;
};

// A failed call of the adhan channel.
class AdhanPlatformError : public std::runtime_error {
 public:
  enum class Kind {
    hostError,        // the host answered with an error (code and message)
    notImplemented,   // nothing answers this call (no host, or an unknown method)
    noSound,          // a preview or test play the user asked for found none of its sounds
  };
  AdhanPlatformError(Kind kind, std::string code, const std::string& message)
      : std::runtime_error(message), kind_(kind), code_(std::move(code)) {}
  Kind kind() const { return kind_; }
  const std::string& code() const { return code_; }

  // What the user is told for a no-sound failure, in the language.
  static std::string_view noSoundText(AppLanguage language);

 private:
  Kind kind_;
  std::string code_;
};

// A sound played at once: a preview in the reciter picker or a test adhan.
struct AdhanPlayRequest {
  std::vector<std::string> sounds;
  std::string title;
  std::string body;
  double volume = 1.0;
  bool showNotification = true;  // test plays only
  std::string prayerTime;        // test plays only
};

class AdhanPlatform : public QObject {
  Q_OBJECT
 public:
  ~AdhanPlatform() override = default;

  // The platform plays scheduled adhans by itself.
  virtual bool supportsNativePlayback() const = 0;

  // Replaces the whole native schedule and speaking clock.
  virtual QCoro::Task<void> setSchedule(std::vector<AdhanScheduleEvent> events,
                                        std::optional<SpeakingClockConfig> clock, bool muteVoiceAlertsWhileSilent,
                                        std::string speakerLanguage, double speakerVolume) = 0;
  // The names whose "raw:" clip the host has.
  virtual QCoro::Task<std::set<std::string>> existingRaw(std::vector<std::string> names) = 0;
  virtual QCoro::Task<void> preview(AdhanPlayRequest request) = 0;
  virtual QCoro::Task<void> playTestAdhan(AdhanPlayRequest request) = 0;
  virtual QCoro::Task<std::optional<PlaybackProgress>> progress() = 0;
  virtual QCoro::Task<void> seek(std::int64_t positionMs) = 0;
  virtual QCoro::Task<void> setPreviewVolume(double volume) = 0;
  virtual QCoro::Task<void> stop() = 0;
  // Stops what sounds for the prayer time (its name, or "*" for any).
  virtual QCoro::Task<void> stopPrayer(std::string name) = 0;
  // Tells the host the quiet mode ("normal", "night", "meeting") and when it
  // ends (ms since the epoch, 0 for no end). Used by the audio policy.
  virtual QCoro::Task<void> setAudioMode(std::string mode, std::int64_t untilMs) = 0;

  // Follows the host's "playbackState".
  bool playing() const { return playing_; }

 signals:
  void playingChanged(bool playing);

 protected:
  void setPlaying(bool value) {
    if (playing_ == value) return;
    playing_ = value;
    emit playingChanged(value);
  }

 private:
  bool playing_ = false;
};

// The platform of the run; start-up puts the one it created in place.
extern const state::Provider<std::shared_ptr<AdhanPlatform>> adhanPlatformProvider;

// True when the host has every clip of VoiceClips::all(); any failure gives
// false.
extern const state::FutureProvider<bool> voiceClipsAvailableProvider;

}  // namespace orvanta
