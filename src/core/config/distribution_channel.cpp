/*
 * Converts between distribution channels and their text ids. Parsing compares the text with the
 * ids that distributionChannelId gives, so each spelling is written only once.
 */
#include "core/config/distribution_channel.h"

#include <array>

namespace orvanta {

namespace {
// A new channel must be added here as well as to the switch, or parsing will not find it.
constexpr std::array channels = {DistributionChannel::bazaar, DistributionChannel::myket, DistributionChannel::direct,
                                 DistributionChannel::web, DistributionChannel::development};
}

QString distributionChannelId(DistributionChannel channel) {
  switch (channel) {
    case DistributionChannel::bazaar: return QStringLiteral("bazaar");
    case DistributionChannel::myket: return QStringLiteral("myket");
    case DistributionChannel::direct: return QStringLiteral("direct");
    case DistributionChannel::web: return QStringLiteral("web");
    case DistributionChannel::development: return QStringLiteral("development");
  }
  return QStringLiteral("development");
}

DistributionChannel parseDistributionChannel(const QString& text) {
  for (auto channel : channels) {
    // The match is exact and case-sensitive, so "Bazaar" gives development.
    if (channel != DistributionChannel::development && distributionChannelId(channel) == text) return channel;
  }
  return DistributionChannel::development;
}

}  // namespace orvanta
