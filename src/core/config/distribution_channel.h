#pragma once

#include <QString>

namespace orvanta {

// Where the build is distributed: two app stores, direct and web downloads,
// and everything else.
enum class DistributionChannel { bazaar, myket, direct, web, development };

// "bazaar", "myket", "direct" and "web" give that channel; any other text
// (the Windows build's "windows" among them) gives development.
DistributionChannel parseDistributionChannel(const QString& text);
QString distributionChannelId(DistributionChannel channel);

}  // namespace orvanta
