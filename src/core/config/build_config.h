#pragma once

namespace orvanta {

// Constants fixed when the program is built.
struct BuildConfig {
  // Where this build is distributed; read through DistributionChannel::parse.
  static constexpr const char* distributionChannel = ORVANTA_DISTRIBUTION_CHANNEL;
};

}  // namespace orvanta
