#pragma once

// The small operating-system seams the host logic runs against. The Win32
// program implements them with the real APIs; tests use fakes and virtual
// time. Everything is called on the host's one thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta::runner {

// Wall-clock time as milliseconds since 1970-01-01 UTC, read afresh.
class HostClock {
 public:
  virtual ~HostClock() = default;
  virtual std::int64_t nowMs() const = 0;
};

// Fields of the operating system's local time at an instant.
struct LocalFields {
  int hour = 0;     // 0..23
  int minute = 0;   // 0..59
  int second = 0;   // 0..59
  int weekday = 1;  // 1 = Monday .. 7 = Sunday
  friend bool operator==(const LocalFields&, const LocalFields&) = default;
};

class LocalTime {
 public:
  virtual ~LocalTime() = default;
  virtual LocalFields at(std::int64_t unixSeconds) const = 0;
};

// Timers owned by the main window; a timer with the same id replaces the
// earlier one. Failures are not reported.
class WindowTimers {
 public:
  virtual ~WindowTimers() = default;
  virtual void setTimer(unsigned id, unsigned delayMs) = 0;
  virtual void killTimer(unsigned id) = 0;
};

class FileProbe {
 public:
  virtual ~FileProbe() = default;
  // True when the path names something that exists and is not a folder.
  virtual bool isRegularFile(const std::u16string& path) const = 0;
};

// One sound device that plays one file at a time. Each call is one device
// command; the bool is whether the device accepted it.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual bool open(const std::u16string& path) = 0;
  virtual bool useMilliseconds() = 0;
  // Loudness in thousandths, 0..1000.
  virtual void setVolume(int permille) = 0;
  virtual bool playFrom(std::int64_t positionMs) = 0;
  virtual bool seekTo(std::int64_t positionMs) = 0;
  virtual bool pause() = 0;
  virtual bool resume() = 0;
  // Status item "mode", "position" or "length"; empty when the query fails.
  virtual std::string status(std::string_view item) = 0;
  virtual void close() = 0;
};

}  // namespace orvanta::runner
