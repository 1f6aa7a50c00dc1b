/*
 * Checks the rules that choose a map as plain functions, with no server, clock or event loop. The
 * camera position and the requested profile give an effective profile; that profile and the status
 * of each source give a decision on what to show, what to recover, which caption to use and
 * whether to offer a retry. A last test covers the credit line for the chosen source.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "features/map/domain/managed_map_rules.h"

namespace orvanta {
namespace {

using S = MapStatus;

TEST(ManagedMapRules, TheCameraChoosesTheIranMapOrTheStreetMap) {
  EXPECT_TRUE(inIranBox(35.7, 51.4));                       // Tehran
  EXPECT_FALSE(inIranBox(41.0, 28.97));                     // Istanbul
  // A point on the edge counts as inside, so turning an inclusive comparison into a strict one
  // fails here.
  EXPECT_TRUE(inIranBox(24.03947, 44.02303));               // bounds included
  // Ordered comparisons with NaN are false, so a test written as "not outside" would wrongly
  // accept it.
  EXPECT_FALSE(inIranBox(std::nan(""), 51.4));
  EXPECT_EQ(effectiveProfile(MapProfile::airQualityStations, true), MapProfile::iranLocal);
  EXPECT_EQ(effectiveProfile(MapProfile::airQualityStations, false), MapProfile::airQualityStations);
  // Outside the box the Iran profile gives way to the city one, while the satellite profile below
  // ignores the box.
  EXPECT_EQ(effectiveProfile(MapProfile::iranLocal, false), MapProfile::citySelection);
  EXPECT_EQ(effectiveProfile(MapProfile::qiblaSatellite, true), MapProfile::qiblaSatellite);
  EXPECT_EQ(effectiveProfile(MapProfile::qiblaStreet, true), MapProfile::iranLocal);
}

TEST(ManagedMapRules, StateTable) {
  struct Case {
    const char* name;
    // Filled by position. Neighbouring fields share a type, so swapping two in ManagedMapInputs
    // would still compile and quietly change what the rows mean.
    ManagedMapInputs in;
    ResolvedMapSource shown;
    // The source to try again, or nullopt for none. It is independent of retry: the cached row has
    // a recovery without a retry, the incompatible imagery row a retry without a recovery.
    std::optional<MapSource> recovery;
    const char* caption;
    bool retry;
  };
  // Rows that look alike differ in recovery: with the server down the street map is the fallback
  // and iranVector is to be recovered, while with no token the same fallback shows and nothing is.
  // A cached style keeps iranVector on screen but still asks for its recovery.
  const Case cases[] = {
      {"iran online", {MapProfile::iranLocal, S::online, S::loading, S::online, false, true},
       {MapSource::iranVector, S::online}, std::nullopt, "mapCaptionIran", false},
      {"no style yet", {MapProfile::iranLocal, S::loading, S::loading, std::nullopt, false, true},
       {MapSource::iranVector, S::loading}, std::nullopt, "mapCaptionLoading", false},
      {"server down, nothing cached, street online",
       {MapProfile::iranLocal, S::unavailable, S::online, S::unavailable, false, true},
       {MapSource::osm, S::fallback}, MapSource::iranVector, "mapCaptionFallback", false},
      {"server down, style cached", {MapProfile::iranLocal, S::cached, S::loading, S::cached, false, true},
       {MapSource::iranVector, S::cached}, MapSource::iranVector, "mapCaptionCached", false},
      {"no token", {MapProfile::iranLocal, S::loading, S::online, S::unauthorized, false, false},
       {MapSource::osm, S::fallback}, std::nullopt, "mapCaptionFallback", false},
      {"no token, street down", {MapProfile::iranLocal, S::loading, S::unavailable, S::unauthorized, false, false},
       {MapSource::osm, S::unavailable}, MapSource::osm, "mapCaptionUnavailable", true},
      {"transport refusal wins over a cached style",
       {MapProfile::iranLocal, S::unauthorized, S::online, S::cached, false, true},
       {MapSource::osm, S::fallback}, std::nullopt, "mapCaptionFallback", false},
      {"street map unavailable", {MapProfile::citySelection, S::unavailable, S::unavailable, std::nullopt, false, true},
       {MapSource::osm, S::unavailable}, MapSource::osm, "mapCaptionUnavailable", true},
      {"street map online", {MapProfile::citySelection, S::online, S::online, std::nullopt, false, true},
       {MapSource::osm, S::online}, std::nullopt, "", false},
      {"imagery incompatible", {MapProfile::qiblaSatellite, S::online, S::online, std::nullopt, true, true},
       {MapSource::osm, S::fallback}, std::nullopt, "mapCaptionSatelliteUnavailable", true},
      {"imagery online", {MapProfile::qiblaSatellite, S::online, S::online, std::nullopt, false, true},
       {MapSource::esri, S::online}, std::nullopt, "", false},
  };
  for (const Case& c : cases) {
    const ManagedMapDecision d = decideManagedMap(c.in);
    // EXPECT and the row's name let one run report each row that fails.
    EXPECT_EQ(d.resolved, c.shown) << c.name << ": " << toText(d.resolved.source) << " " << toText(d.resolved.status);
    EXPECT_EQ(d.recovery, c.recovery) << c.name;
    EXPECT_EQ(d.captionKey, c.caption) << c.name;
    EXPECT_EQ(d.retry, c.retry) << c.name;
  }
}

TEST(ManagedMapRules, AttributionCreditsTheStreetMapOnce) {
  // Repeated texts are dropped, and the street map credit is put in front because none of the
  // texts contains it.
  EXPECT_EQ(mapAttributionText(MapSource::iranVector, "", {"© Makers", "© Makers", "Data"}),
            "© OpenStreetMap contributors · © Makers · Data");
  // Here a text already contains that credit, so none is added and the given order stays.
  EXPECT_EQ(mapAttributionText(MapSource::iranVector, "", {"© Makers", "© OpenStreetMap contributors and others"}),
            "© Makers · © OpenStreetMap contributors and others");
  // The street map ignores both the imagery text and the style's texts.
  EXPECT_EQ(mapAttributionText(MapSource::osm, "x", {"y"}), "© OpenStreetMap contributors");
  EXPECT_EQ(mapAttributionText(MapSource::esri, "Imagery", {}), "Imagery");
}

}  // namespace
}  // namespace orvanta
