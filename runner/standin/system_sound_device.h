#pragma once

// The Linux program's sound: Qt Multimedia's player where the system has an
// audio output, else the silent device, with one line in the log saying so.
// Both keep the media control interface's behaviour that the adhan player
// counts on: opening a file and reading its length at once, positions and
// lengths in milliseconds, and a mode of "playing", "paused" or "stopped"
// (a clip that has ended, or failed to play, is stopped).
//
//   SystemSoundDevice sound;                       // asks Qt for the outputs at each open
//   SystemSoundDevice sound([] { return true; });  // tests: an output is there

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runner/core/host_seams.h"
#include "runner/standin/standin_adhan_seams.h"

class QAudioOutput;
class QMediaPlayer;

namespace orvanta::runner {

// One clip at a time through Qt Multimedia (GStreamer on Debian). Its
// length comes from the file, so it is known before the player has read it;
// a start position asked for before the player is ready is applied once it
// is.
class MultimediaSoundDevice final : public SoundDevice {
 public:
  MultimediaSoundDevice();
  ~MultimediaSoundDevice() override;

  bool open(const std::u16string& path) override;
  bool useMilliseconds() override { return open_; }
  void setVolume(int permille) override;
  bool playFrom(std::int64_t positionMs) override;
  bool seekTo(std::int64_t positionMs) override;
  bool pause() override;
  bool resume() override;
  std::string status(std::string_view item) override;
  void close() override;

 private:
  std::int64_t position() const;

  std::unique_ptr<QObject> context_;  // owns the player and its output
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  bool open_ = false;
  // Play or resume was asked for and not taken back: while the player is
  // still reading the file this reads as "not ready", not "stopped".
  bool wantsToPlay_ = false;
  // The player reported an error for this clip: it counts as ended.
  bool failed_ = false;
  std::int64_t length_ = 0;
  // A start or seek position waiting for the player to have the file.
  std::optional<std::int64_t> pendingPosition_;
};

// Chooses at each open: Qt Multimedia while the system lists an audio
// output, the silent device otherwise.
class SystemSoundDevice final : public SoundDevice {
 public:
  // `hasAudioOutput`: whether to play aloud; by default whether Qt lists an
  // audio output.
  explicit SystemSoundDevice(std::function<bool()> hasAudioOutput = {});
  ~SystemSoundDevice() override;

  bool open(const std::u16string& path) override;
  bool useMilliseconds() override { return current().useMilliseconds(); }
  void setVolume(int permille) override { current().setVolume(permille); }
  bool playFrom(std::int64_t positionMs) override { return current().playFrom(positionMs); }
  bool seekTo(std::int64_t positionMs) override { return current().seekTo(positionMs); }
  bool pause() override { return current().pause(); }
  bool resume() override { return current().resume(); }
  std::string status(std::string_view item) override { return current().status(item); }
  void close() override { current().close(); }

  bool aloud() const { return aloud_; }

 private:
  SoundDevice& current();

  std::function<bool()> hasAudioOutput_;
  SilentSoundDevice silent_;
  std::unique_ptr<MultimediaSoundDevice> multimedia_;
  bool aloud_ = false;
  bool toldSilent_ = false;
};

}  // namespace orvanta::runner
