#pragma once

#include <chrono>
#include <memory>

namespace orvanta {

// A UTC instant with microsecond precision (the same alias is declared where
// other cores need it without this module).
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The source of "now". Controllers take one from clockProvider so that tests
// can run on virtual time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
};

// The system's wall clock.
class SystemClock final : public Clock {
 public:
  Instant now() const override {
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  }
};

// The system's clock moved by a fixed offset (previews that show a chosen
// day while time still passes).
class ShiftedClock final : public Clock {
 public:
  explicit ShiftedClock(std::chrono::microseconds offset) : offset_(offset) {}
  Instant now() const override { return SystemClock().now() + offset_; }

 private:
  std::chrono::microseconds offset_;
};

}  // namespace orvanta
