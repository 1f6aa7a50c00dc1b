#pragma once

#include "core/config/build_config.h"
#include "core/config/distribution_channel.h"
#include "core/state/state.h"

namespace orvanta {

// Where this build is distributed, from the build-time channel text.
inline const state::Provider<DistributionChannel> storeUpdateChannelProvider{
    "storeUpdateChannelProvider",
    [](state::Ref) { return parseDistributionChannel(QString::fromLatin1(BuildConfig::distributionChannel)); }};

}  // namespace orvanta
