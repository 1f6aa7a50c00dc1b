/*
 * Decides what a managed map shows from plain inputs, without keeping state. effectiveProfile
 * picks the profile from the camera's position, and decideManagedMap expects that result in its
 * inputs. It settles the primary's status, resolves the shown source from it, and derives
 * recovery, caption and retry from both, so those steps must stay in this order.
 */
#include "features/map/domain/managed_map_rules.h"

#include <algorithm>

namespace orvanta {

bool inIranBox(double latitude, double longitude) {
  return latitude >= 24.03947 && latitude <= 39.79045 && longitude >= 44.02303 && longitude <= 63.35413;
}

MapProfile effectiveProfile(MapProfile profile, bool inIranCoverage) {
  if (profile == MapProfile::qiblaSatellite) return profile;
  if (inIranCoverage) return MapProfile::iranLocal;
  return profile == MapProfile::iranLocal ? MapProfile::citySelection : profile;
}

ManagedMapDecision decideManagedMap(const ManagedMapInputs& in) {
  ManagedMapDecision out;
  switch (in.profile) {
    case MapProfile::iranLocal:
      // A refused or unreachable server outranks the style record, so an earlier good style status
      // cannot hide it. Otherwise the style's status counts, and loading stands in until there is
      // one.
      if (in.primaryHealth == MapStatus::unauthorized || in.primaryHealth == MapStatus::unavailable) {
        out.primaryStatus = in.primaryHealth;
      } else {
        out.primaryStatus = in.styleStatus.value_or(MapStatus::loading);
      }
      break;
    case MapProfile::qiblaSatellite:
      out.primaryStatus = in.metadataIncompatible ? MapStatus::unavailable : in.primaryHealth;
      break;
    default: out.primaryStatus = in.primaryHealth; break;
  }
  out.resolved = resolveMapSource(in.profile, out.primaryStatus, in.streetHealth);
  // With a token, recovery aims at the Iran map itself even while the street map is shown in its
  // place. An unauthorized primary does not match here.
  if (in.profile == MapProfile::iranLocal && in.tokenPresent &&
      (out.primaryStatus == MapStatus::cached || out.primaryStatus == MapStatus::unavailable)) {
    out.recovery = MapSource::iranVector;
  } else if (out.resolved.status == MapStatus::unavailable) {
    out.recovery = out.resolved.source;
  }
  const auto& r = out.resolved;
  // The first match wins. Cached, unavailable and loading describe the shown source whichever it
  // is, and the satellite test must precede the general fallback test, which would otherwise claim
  // a street map standing in for imagery.
  if (r.status == MapStatus::cached) {
    out.captionKey = "mapCaptionCached";
  } else if (r.status == MapStatus::unavailable) {
    out.captionKey = "mapCaptionUnavailable";
  } else if (r.status == MapStatus::loading) {
    out.captionKey = "mapCaptionLoading";
  } else if (r.source == MapSource::osm && in.profile == MapProfile::qiblaSatellite) {
    out.captionKey = "mapCaptionSatelliteUnavailable";
  } else if (r.status == MapStatus::fallback) {
    out.captionKey = "mapCaptionFallback";
  } else if (r.status == MapStatus::online && r.source == MapSource::iranVector) {
    out.captionKey = "mapCaptionIran";
  }
  // Retry is also offered while a working street map replaces the imagery, since the satellite
  // view is still missing.
  out.retry = r.status == MapStatus::unavailable || (r.source == MapSource::osm && primaryOf(in.profile) == MapSource::esri);
  return out;
}

std::string mapAttributionText(MapSource source, const std::string& imageryAttribution,
                               const std::vector<std::string>& styleAttributions) {
  switch (source) {
    case MapSource::esri: return imageryAttribution;
    case MapSource::osm: return kStreetMapCredit;
    case MapSource::iranVector: break;
  }
  std::vector<std::string> parts;
  for (const std::string& text : styleAttributions) {
    if (std::find(parts.begin(), parts.end(), text) == parts.end()) parts.push_back(text);
  }
  bool credited = false;
  // A substring match is enough, so a longer style text that contains the credit prevents a second
  // one.
  for (const std::string& text : parts) credited = credited || text.find(kStreetMapCredit) != std::string::npos;
  if (!credited) parts.insert(parts.begin(), kStreetMapCredit);
  std::string joined;
  // Style texts "A", "B", "A" become "© OpenStreetMap contributors · A · B".
  for (const std::string& text : parts) joined += (joined.empty() ? "" : " · ") + text;
  return joined;
}

}  // namespace orvanta
