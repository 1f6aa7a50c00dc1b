#pragma once

// The adhan player's seams on Linux: the system clock and local time, files,
// Qt timers in place of the window's timers, and a silent sound device.
//
// The device plays nothing: Qt Multimedia cannot be relied on without a
// sound server (CI machines have none). It keeps each clip's real duration,
// read from the file, so the player moves through an event's sounds, reports
// progress and ends a playback as it would with sound.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "runner/core/host_seams.h"

namespace orvanta::runner {

class SystemHostClock final : public HostClock {
 public:
  std::int64_t nowMs() const override;
};

class SystemLocalTime final : public LocalTime {
 public:
  LocalFields at(std::int64_t unixSeconds) const override;
};

class QtFileProbe final : public FileProbe {
 public:
  bool isRegularFile(const std::u16string& path) const override;
};

// Qt single-shot timers keyed by id; each expiry is handed to `onTimer`.
class QtWindowTimers final : public WindowTimers {
 public:
  explicit QtWindowTimers(std::function<void(unsigned id)> onTimer) : onTimer_(std::move(onTimer)) {}
  void setTimer(unsigned id, unsigned delayMs) override;
  void killTimer(unsigned id) override;

 private:
  std::function<void(unsigned)> onTimer_;
  std::map<unsigned, std::unique_ptr<QTimer>> timers_;
};

class SilentSoundDevice final : public SoundDevice {
 public:
  // `nowMs` reads a monotonic clock (tests pass their own).
  explicit SilentSoundDevice(std::function<std::int64_t()> nowMs = {});

  bool open(const std::u16string& path) override;
  bool useMilliseconds() override { return open_; }
  void setVolume(int permille) override { volume_ = permille; }
  bool playFrom(std::int64_t positionMs) override;
  bool seekTo(std::int64_t positionMs) override;
  bool pause() override;
  bool resume() override;
  std::string status(std::string_view item) override;
  void close() override { open_ = false; }

  int volume() const { return volume_; }

 private:
  std::int64_t current() const;

  std::function<std::int64_t()> nowMs_;
  QElapsedTimer monotonic_;
  bool open_ = false;
  enum class Mode { stopped, playing, paused } mode_ = Mode::stopped;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  std::int64_t startedAt_ = 0;
  int volume_ = 1000;
};

}  // namespace orvanta::runner
