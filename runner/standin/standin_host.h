#pragma once

#include <cstdint>
#include <string>

#include "core/channels/codec/method_channel.h"

namespace orvanta::runner {

// The host side of the Linux program: answers the app's calls that the
// Windows host answers, as far as the app needs them here.
class StandinHost {
 public:
  StandinHost(channels::BinaryMessenger& messenger, std::string versionName, std::int32_t versionCode);
  ~StandinHost();

 private:
  channels::BasicMethodChannel tray_;
  std::string versionName_;
  std::int32_t versionCode_;
};

}  // namespace orvanta::runner
