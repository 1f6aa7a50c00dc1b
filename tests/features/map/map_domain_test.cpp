/*
 * Checks the map rules that need no network, disk or running clock: which source is shown, which
 * addresses are built, what counts as a token, how long a cached answer stays fresh, how it is
 * laid out as a record and which imagery metadata is accepted. Input goes straight into the
 * functions, and moments are passed in as values counted from kT0. Where a rule has many cases, a
 * table lists them and the loop prints the one that fails. The tests share no changing state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "features/map/domain/esri_metadata.h"
#include "features/map/domain/map_cache_entry.h"
#include "features/map/domain/map_endpoints.h"
#include "features/map/domain/map_source.h"
#include "features/map/domain/map_token.h"

namespace orvanta {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

constexpr Instant kT0 = Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));

TEST(MapSourceResolution, PicksThePrimaryUntilItFailsThenTheStreetMap) {
  struct Case {
    MapProfile profile;
    MapStatus primary, fallback;
    ResolvedMapSource expected;
  };
  // The result pairs a source with the status to show. A primary that is online, cached or still
  // loading is kept. Once it is unavailable or unauthorized the street map takes over with its own
  // status, except that `online` is reported as `fallback`. For qiblaStreet and citySelection the
  // street map is already the primary, so its failure status is passed on even when the fallback
  // argument says online.
  const Case cases[] = {
      {MapProfile::qiblaStreet, MapStatus::unavailable, MapStatus::online, {MapSource::osm, MapStatus::unavailable}},
      {MapProfile::iranLocal, MapStatus::unauthorized, MapStatus::online, {MapSource::osm, MapStatus::fallback}},
      {MapProfile::iranLocal, MapStatus::unavailable, MapStatus::cached, {MapSource::osm, MapStatus::cached}},
      {MapProfile::iranLocal, MapStatus::cached, MapStatus::online, {MapSource::iranVector, MapStatus::cached}},
      {MapProfile::iranLocal, MapStatus::loading, MapStatus::unavailable, {MapSource::iranVector, MapStatus::loading}},
      {MapProfile::qiblaSatellite, MapStatus::unavailable, MapStatus::loading, {MapSource::osm, MapStatus::loading}},
      {MapProfile::qiblaSatellite, MapStatus::online, MapStatus::unavailable, {MapSource::esri, MapStatus::online}},
      {MapProfile::citySelection, MapStatus::unauthorized, MapStatus::online, {MapSource::osm, MapStatus::unauthorized}},
  };
  for (const Case& c : cases) {
    const auto got = resolveMapSource(c.profile, c.primary, c.fallback);
    EXPECT_EQ(got, c.expected) << toText(c.profile) << " " << toText(c.primary) << " " << toText(c.fallback)
                               << " gave " << toText(got.source) << " " << toText(got.status);
  }
  EXPECT_EQ(toText(MapSource::iranVector), "MapSource.iranVector");
  EXPECT_EQ(toText(MapStatus::unauthorized), "MapStatus.unauthorized");
}

TEST(MapSourceEndpoints, MetadataUriKeepsTheImageryPathBeforeTileAndOnlyAsksForPjson) {
  MapEndpoints endpoints;
  endpoints.imageryTemplate = "https://imagery.example:8443/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}?k=1";
  endpoints.mapServer = QUrl("https://maps.example");
  endpoints.backendUrl = "https://api.example";
  // The path is cut before "/tile" and the template's query is dropped, so k=1 does not travel
  // along, while the port 8443 and the capitals in the path stay as given.
  EXPECT_EQ(endpoints.imageryMetadataUri().toString(),
            "https://imagery.example:8443/ArcGIS/rest/services/World_Imagery/MapServer?f=pjson");
  EXPECT_EQ(endpoints.styleUri().toString(), "https://maps.example/styles/iran/style.json");
  EXPECT_EQ(endpoints.healthUri().toString(), "https://maps.example/health");
  EXPECT_EQ(endpoints.userAgent(), "Orvanta (https://api.example/)");
  // The numbers are passed in the order z, x, y.
  EXPECT_EQ(fillTileTemplate("https://t/{z}/{x}/{y}.png", 3, 5, 2), "https://t/3/5/2.png");
  EXPECT_FALSE(MapEndpoints{}.styleUri().isValid()) << "no map server: no style address";
}

TEST(MapSourceToken, OnlySixtyFourLowercaseHexDigitsAreAToken) {
  const std::string good(64, 'a');
  EXPECT_EQ(parseMapToken(good), good);
  // One digit short, one too many, upper case, empty, a letter past f and a trailing space: the
  // input is neither trimmed nor lowered before the check.
  for (const std::string& bad : {std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'A'), std::string(),
                                std::string(63, 'a') + "g", std::string(63, 'a') + " "}) {
    EXPECT_FALSE(parseMapToken(bad)) << bad;
  }
  // SHA-256 of "abc".
  EXPECT_EQ(mapTokenFingerprint("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(MapCacheHeaders, DirectivesSplitAtCommasAndKeepTheValueAfterTheLastEquals) {
  // Names are lowered and the quotes around a value removed. With two equals signs, `a=b=c`, the
  // name ends at the first and the value starts after the last, so b is lost.
  const auto d = cacheDirectives(MapHeaders{{"Cache-Control", "Public, MAX-AGE=\"600\", a=b=c, no-cache"}});
  EXPECT_EQ(d.at("public"), "");
  EXPECT_EQ(d.at("max-age"), "600");
  EXPECT_EQ(d.at("a"), "c");
  EXPECT_TRUE(d.count("no-cache"));
  // When a directive is repeated, the later one wins.
  EXPECT_EQ(cacheDirectives(MapHeaders{{"cache-control", "max-age=5, max-age=9"}}).at("max-age"), "9");

  const MapHeaders all{{"x-other", "1"}, {"vary", "*"}, {"etag", "\"e\""}, {"date", "d"}, {"content-type", "t"}};
  const MapHeaders kept = cacheHeadersOf(all);
  ASSERT_EQ(kept.entries().size(), 4u);
  // The order is the function's own: date comes before etag although the input has them the other
  // way round.
  EXPECT_EQ(kept.entries()[0].first, "date");
  EXPECT_EQ(kept.entries()[1].first, "etag");
  EXPECT_EQ(kept.entries()[3].first, "content-type");
}

TEST(MapCacheHeaders, HttpDatesAreReadStrictly) {
  const auto date = parseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->time_since_epoch(), std::chrono::seconds(784111777));
  // The first two are the older RFC 850 and asctime forms. The others each break one part: zone
  // name, day of the month, hour, weekday, case of the month, or the two-digit day; one is empty.
  for (const char* bad : {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
                          "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 24:00:00 GMT", "Xyz, 06 Nov 1994 08:49:37 GMT",
                          "Sun, 06 nov 1994 08:49:37 GMT", "", "Sun, 6 Nov 1994 08:49:37 GMT"}) {
    EXPECT_FALSE(parseHttpDate(bad)) << bad;
  }
}

TEST(MapCacheFreshness, FollowsTheHeadersAndEachSourcesDefault) {
  const seconds retention = hours(24 * 30);
  struct Case {
    const char* name;
    MapSource source;
    MapHeaders headers;
    // Time since the entry was saved at kT0, not since the server's own date.
    std::chrono::microseconds elapsed;
    bool fresh;
  };
  // An entry is fresh while its age is strictly below its lifetime, so the limit itself is already
  // stale. An `age` header adds to the time elapsed: 90 + 10 reaches max-age 100. A `date` one
  // minute before kT0 counts as 60 seconds of age, and 41 more make 101. An unreadable max-age
  // hands over to expires minus date, here 600 seconds, so 599 is still fresh. For iranVector the
  // retention caps a longer max-age.
  const Case cases[] = {
      {"street default 7 days, inside", MapSource::osm, {}, hours(24 * 7) - seconds(1), true},
      {"street default 7 days, at the end", MapSource::osm, {}, hours(24 * 7), false},
      {"imagery without headers", MapSource::esri, {}, seconds(0), false},
      {"imagery with max-age", MapSource::esri, {{"cache-control", "max-age=60"}}, seconds(59), true},
      {"iran default is the retention", MapSource::iranVector, {}, retention - seconds(1), true},
      {"iran max-age of a year ends with the retention", MapSource::iranVector,
       {{"cache-control", "max-age=31536000"}}, retention, false},
      {"no-cache", MapSource::osm, {{"cache-control", "no-cache"}}, seconds(0), false},
      {"no-store", MapSource::osm, {{"cache-control", "no-store"}}, seconds(0), false},
      {"age counts", MapSource::osm, {{"cache-control", "max-age=100"}, {"age", "90"}}, seconds(10), false},
      {"negative max-age is zero", MapSource::osm, {{"cache-control", "max-age=-5"}}, seconds(0), false},
      {"max-age that is not a number falls to expires", MapSource::osm,
       {{"cache-control", "max-age=abc"}, {"date", "Sun, 01 Mar 2026 00:00:00 GMT"},
        {"expires", "Sun, 01 Mar 2026 00:10:00 GMT"}},
       seconds(599), true},
      {"expires in the past", MapSource::osm, {{"expires", "Sat, 28 Feb 2026 00:00:00 GMT"}}, seconds(0), false},
      {"apparent age from the date", MapSource::osm,
       {{"cache-control", "max-age=100"}, {"date", "Sat, 28 Feb 2026 23:59:00 GMT"}}, seconds(41), false},
  };
  for (const Case& c : cases) {
    const MapCacheEntry entry{"x", c.headers, kT0};
    EXPECT_EQ(entry.isFresh(c.source, kT0 + c.elapsed, retention), c.fresh) << c.name;
  }
  // The extra parentheses keep the macro from splitting the braces at their commas. The star is
  // recognised despite the spaces around it.
  EXPECT_FALSE((MapCacheEntry{"x", {{"vary", " * "}}, kT0}.storable()));
  EXPECT_TRUE((MapCacheEntry{"x", {{"vary", "accept"}}, kT0}.storable()));
}

TEST(MapCacheRecord, RoundTripsAndRejectsEveryMalformedRecord) {
  // The body starts with a zero byte, hence the explicit size 6; such bytes have to survive the
  // round trip.
  const MapCacheEntry entry{QByteArray("\x00\x01tile", 6), {{"etag", "\"v1\""}, {"date", "Sun, 01 Mar 2026 00:00:00 GMT"}},
                            kT0 + std::chrono::milliseconds(123)};
  const QByteArray record = entry.encode();
  EXPECT_EQ(MapCacheEntry::decode(record), entry);
  // Skips the four-byte length. The headers keep the entry's order, as sorting by name would put
  // date before etag.
  EXPECT_TRUE(record.mid(4).startsWith("{\"headers\":{\"etag\""));

  // Builds a record whose big-endian length is right, so the cases using it fail because of their
  // JSON alone. "[1,2]" gets the prefix 00 00 00 05.
  const auto withBlock = [](const QByteArray& json, const QByteArray& body = "b") {
    const auto n = static_cast<std::uint32_t>(json.size());
    QByteArray out;
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + json + body;
  };
  const QByteArray bad[] = {
      QByteArray("\x00\x00", 2),
      QByteArray("\x00\x00\x10\x00{}", 6),  // length beyond the file
      withBlock("[1,2]"),
      withBlock("{\"headers\":{},\"savedAt\":1,\"x\":0}"),
      withBlock("{\"headers\":{\"a\":1},\"savedAt\":1}"),
      withBlock("{\"headers\":[],\"savedAt\":1}"),
      withBlock("{\"headers\":{},\"savedAt\":1.5}"),
      withBlock("{\"headers\":{},\"savedAt\":8640000000000001}"),
      withBlock("{\"headers\":{},\"savedAt\":\"1\"}"),
      withBlock("{\"headers\":{}"),
  };
  for (const QByteArray& record : bad) {
    EXPECT_THROW(MapCacheEntry::decode(record), MapCacheRecordError) << record.toHex().toStdString();
  }
  // A negative time and an empty body are still valid. QByteArray compares null and empty as
  // equal.
  EXPECT_EQ(MapCacheEntry::decode(withBlock("{\"headers\":{},\"savedAt\":-5}", "")).bytes, QByteArray());
}

TEST(MapCacheLimitsTest, StoredLimitsAreClampedSoARestoredBackupCannotWipeOrOverflowTheCache) {
  EXPECT_EQ(MapCacheLimits::clampMb(0), 1);
  EXPECT_EQ(MapCacheLimits::clampMb(-7), 1);
  EXPECT_EQ(MapCacheLimits::clampMb(300), 300);
  EXPECT_EQ(MapCacheLimits::clampMb(INT64_MAX), 1048576);
  // 1048576 × 1048576 bytes is 2^40. Clamping before the multiplication keeps INT64_MAX from
  // overflowing.
  EXPECT_EQ(MapCacheLimits::bytesOfMb(INT64_MAX), std::int64_t(1) << 40);
  EXPECT_EQ(MapCacheLimits::clampDays(0), 1);
  EXPECT_EQ(MapCacheLimits::clampDays(100000), 3650);
  EXPECT_EQ(MapCacheLimits::clampDays(INT64_MIN), 1);
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

TEST(MapImageryMetadata, ReadsTheDeepestLevelAndTheAttributionAndRefusesOtherProjections) {
  const auto read = [](const char* json) { return EsriMetadata::fromBytes(json); };
  const auto withLods = read(R"({"tileInfo":{"spatialReference":{"wkid":102100,"latestWkid":3857},
      "lods":[{"level":5},{"level":19},{"level":31},{"level":"20"},7]},"copyrightText":"  Imagery credits  "})");
  // The string "20" and the bare 7 are skipped without an error and level 31 is not taken, which
  // leaves 19. The spatial reference passes because latestWkid is 3857; it outranks wkid, as the
  // refused pair 4326 and 3857 below shows.
  EXPECT_EQ(withLods.maxZoom, 19);
  EXPECT_EQ(withLods.attribution, "Imagery credits");
  const auto noLods = read(R"({"tileInfo":{"spatialReference":{"wkid":3857}},"copyrightText":""})");
  // Without lods, and with an empty credit line, the defaults stay in place.
  EXPECT_EQ(noLods, EsriMetadata{});
  EXPECT_THROW(read(R"({"tileInfo":{"spatialReference":{"wkid":4326}}})"), IncompatibleImageryError);
  EXPECT_THROW(read(R"({"tileInfo":{"spatialReference":{"latestWkid":4326,"wkid":3857}}})"), IncompatibleImageryError);
  EXPECT_THROW(read(R"({"tileInfo":{}})"), IncompatibleImageryError);
  EXPECT_THROW(read(R"({})"), IncompatibleImageryError);
  // From here on the document itself is malformed, which is reported as std::invalid_argument.
  // Note that `lods` of the wrong type throws, whereas a bad element inside the array is passed
  // over.
  EXPECT_THROW(read(R"([1])"), std::invalid_argument);
  EXPECT_THROW(read(R"({"tileInfo":{"spatialReference":{"wkid":3857}},"copyrightText":5})"), std::invalid_argument);
  EXPECT_THROW(read(R"({"tileInfo":{"spatialReference":{"wkid":3857},"lods":{}}})"), std::invalid_argument);
}

}  // namespace
}  // namespace orvanta
