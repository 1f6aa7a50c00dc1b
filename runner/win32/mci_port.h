#pragma once

#include "runner/core/adhan/mci_sound_device.h"

namespace orvanta::runner {

// The media control interface's string commands, sent without a callback
// window.
class Win32MciPort : public MciPort {
 public:
  std::uint32_t send(const std::u16string& command, std::u16string* reply) override;
};

}  // namespace orvanta::runner
