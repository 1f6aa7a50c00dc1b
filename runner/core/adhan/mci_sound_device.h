#pragma once

// The sound device on the media control interface's string commands: one
// fixed device alias, MP3 files opened by the "mpegvideo" driver.

#include <cstdint>
#include <string>

#include "runner/core/host_seams.h"

namespace orvanta::runner {

// Sends one command text. Returns the interface's code (0 = success); for a
// status query `reply` receives the answer (at most 127 units).
class MciPort {
 public:
  virtual ~MciPort() = default;
  virtual std::uint32_t send(const std::u16string& command, std::u16string* reply) = 0;
};

inline constexpr const char16_t* kMciAlias = u"orvanta_adhan";
inline constexpr std::size_t kMciReplyUnits = 128;

class MciSoundDevice : public SoundDevice {
 public:
  explicit MciSoundDevice(MciPort& port) : port_(port) {}

  // A path the command could not hold literally (a quotation mark or a
  // control character in it) is refused without sending anything, so a file
  // name can never add words to the command.
  bool open(const std::u16string& path) override;
  bool useMilliseconds() override;
  void setVolume(int permille) override;
  bool playFrom(std::int64_t positionMs) override;
  bool seekTo(std::int64_t positionMs) override;
  bool pause() override;
  bool resume() override;
  std::string status(std::string_view item) override;
  void close() override;

 private:
  bool send(const std::u16string& command) { return port_.send(command, nullptr) == 0; }
  MciPort& port_;
};

}  // namespace orvanta::runner
