/*
 * Replaces clock, local time, timers, files and sound with in-memory fakes that share one
 * FakeClock, so hours of playback run without waiting. Timers and sound read the clock by
 * reference and never advance it; VirtualHost::runUntil moves it from one due timer to the next
 * and hands each to the player. Sound position is computed from the clock when asked, so a file
 * "ends" simply because time has passed.
 */
#pragma once

// Fakes of the host seams with virtual time: timers repeat like window timers
// until killed, and the sound device "plays" each file for a set time.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runner/core/adhan/adhan_player.h"
#include "runner/core/host_seams.h"

namespace orvanta::runner::testing {

class FakeClock : public HostClock {
 public:
  std::int64_t now = 0;
  std::int64_t nowMs() const override { return now; }
};

// Local time at a fixed offset from UTC (whole minutes).
class FixedOffsetTime : public LocalTime {
 public:
  explicit FixedOffsetTime(int offsetMinutes = 0) : offset_(offsetMinutes * 60) {}
  // Takes seconds, not milliseconds. The day is rounded down, also before 1970: local -1 gives day
  // -1 and second 86399 of it, which is 23:59:59.
  LocalFields at(std::int64_t s) const override {
    const std::int64_t local = s + offset_;
    const std::int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const std::int64_t inDay = local - days * 86400;
    // 1970-01-01 was a Thursday (4).
    const int weekday = static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
    // Weekdays run from Monday 1 to Sunday 7; day 0 gives (0 + 7 + 3) % 7 + 1 = 4.
    return LocalFields{static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60),
                       weekday};
  }

 private:
  std::int64_t offset_;
};

class FakeTimers : public WindowTimers {
 public:
  struct Timer {
    unsigned interval;
    std::int64_t due;
  };
  explicit FakeTimers(const FakeClock& clock) : clock_(clock) {}
  // Setting an id that is already armed replaces it and restarts its delay from now.
  void setTimer(unsigned id, unsigned delayMs) override { timers[id] = Timer{delayMs, clock_.now + delayMs}; }
  void killTimer(unsigned id) override { timers.erase(id); }
  bool armed(unsigned id) const { return timers.count(id) > 0; }
  // Throws std::out_of_range for a timer that is not armed, so check armed() first.
  std::int64_t delay(unsigned id) const { return timers.at(id).interval; }

  std::map<unsigned, Timer> timers;

 private:
  const FakeClock& clock_;
};

class FakeFiles : public FileProbe {
 public:
  std::set<std::u16string> files;
  bool isRegularFile(const std::u16string& path) const override { return files.count(path) > 0; }
};

class FakeSound : public SoundDevice {
 public:
  explicit FakeSound(const FakeClock& clock) : clock_(clock) {}

  std::vector<std::string> log;        // commands, in order
  std::set<std::u16string> unplayable;  // open fails
  std::map<std::u16string, std::int64_t> lengths;  // default 5000 ms
  bool pauseFails = false;

  std::u16string openPath;
  bool isOpen = false;
  bool isPaused = false;
  std::int64_t startedAt = 0;
  std::int64_t offset = 0;
  int volume = -1;
  std::vector<std::u16string> played;

  bool open(const std::u16string& path) override {
    log.push_back("open");
    // A failed open leaves the previous path and state as they were.
    if (unplayable.count(path)) return false;
    openPath = path;
    isOpen = true;
    isPaused = false;
    return true;
  }
  bool useMilliseconds() override { return true; }
  void setVolume(int permille) override { volume = permille; }
  bool playFrom(std::int64_t ms) override {
    log.push_back("play " + std::to_string(ms));
    // Only starts from 0 are listed; continuing from the middle of a file after a seek does not
    // count as another play.
    if (ms == 0) played.push_back(openPath);
    startedAt = clock_.now;
    offset = ms;
    isPaused = false;
    return true;
  }
  bool seekTo(std::int64_t ms) override {
    log.push_back("seek " + std::to_string(ms));
    offset = ms;
    return true;
  }
  bool pause() override {
    log.push_back("pause");
    if (pauseFails) return false;
    // Must come before isPaused is set, because position() returns the stored offset once paused.
    offset = position();
    isPaused = true;
    return true;
  }
  bool resume() override {
    log.push_back("resume");
    // The offset from pause() is kept and only the start moves. Paused at 1200 and resumed at time
    // 9000, the position at 9300 is 1500.
    startedAt = clock_.now;
    isPaused = false;
    return true;
  }
  std::string status(std::string_view item) override {
    if (!isOpen) return {};
    if (item == "length") return std::to_string(length());
    if (item == "position") return std::to_string(position());
    if (isPaused) return "paused";
    return position() < length() ? "playing" : "stopped";
  }
  void close() override {
    log.push_back("close");
    isOpen = false;
  }

  std::int64_t length() const {
    auto it = lengths.find(openPath);
    return it == lengths.end() ? 5000 : it->second;
  }
  std::int64_t position() const {
    return isPaused ? offset : std::min(length(), offset + (clock_.now - startedAt));
  }

 private:
  const FakeClock& clock_;
};

// A player wired to fakes, with a virtual-time loop that fires due timers.
struct VirtualHost {
  // Members are built in declaration order, so the clock and the fakes must stay above the player
  // that is wired to them. The local time is held by reference and has to outlive the host.
  explicit VirtualHost(const LocalTime& local, std::int64_t start = 0) : local(local) {
    clock.now = start;
    files.files = {u"C:\\Orvanta\\adhan\\a.mp3", u"C:\\Orvanta\\adhan\\b.mp3", u"C:\\Orvanta\\adhan\\c.mp3"};
  }

  // Runs window timers in order until `t`.
  void runUntil(std::int64_t t) {
    while (true) {
      // Timers due at the same moment fire in order of id, as min_element takes the first of
      // equals and the map is sorted.
      auto next = std::min_element(timers.timers.begin(), timers.timers.end(),
                                   [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
      if (next == timers.timers.end() || next->second.due > t) break;
      const unsigned id = next->first;
      clock.now = next->second.due;
      // Moved on before the player runs, since the handler may kill or reset this timer and leave
      // `next` dangling. The minimum of 1 ms keeps a zero interval from looping forever at one
      // instant.
      next->second.due += std::max(1u, next->second.interval);
      player.handleTimer(id);
    }
    // Covers the rest of the span after the last timer. With a 200 ms timer set at 0,
    // runUntil(500) fires at 200 and 400 and leaves the clock at 500.
    clock.now = std::max(clock.now, t);
  }
  void runFor(std::int64_t ms) { runUntil(clock.now + ms); }

  const LocalTime& local;
  FakeClock clock;
  FakeTimers timers{clock};
  FakeFiles files;
  FakeSound sound{clock};
  AdhanPlayer player{PlayerSeams{clock, local, &timers, sound, files}, u"C:\\Orvanta\\adhan\\"};
};

}  // namespace orvanta::runner::testing
