/*
 * Checks how a style document becomes a Style: first the URL, promote id and elevation encoding
 * rules on plain values, then whole reads against a local HTTP server. The read tests register
 * files on the Harness's server, run a StyleReader until its task ends, and compare the resulting
 * Style, the logged messages and the requests the server recorded. Files have to be registered
 * before the read, since an unknown path answers 404. An unusable document ends the read with an
 * exception, whereas a broken source or sprite sheet costs only itself and a message as long as
 * another source is usable.
 */
#include "tilevane/style/style_reader.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "style_file_server.h"
#include "tilevane/provider/network_range_client.h"
#include "tilevane/provider/pmtiles_provider.h"
#include "tilevane/provider/pmtiles_test_archive.h"
#include "tilevane/provider/network_vector_tile_provider.h"
#include "tilevane/style/style_urls.h"
#include "tilevane/text/glyph_pbf_writer.h"

namespace tilevane {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;
using testing::StyleFileServer;
using testing::awaitTask;

// Encodes an image of one colour as PNG bytes in memory, to serve as the body of a sprite sheet.
QByteArray png(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray text(const Json& json) { return QByteArray::fromStdString(json.dump()); }

// One reader over a local server, with the messages it logged.
struct Harness {

  // Reads a path on the harness's own server and rethrows whatever the read throws. The reader
  // ends with this call while the Style lives on; messages and recorded requests pile up over
  // several reads of one harness.
  Style read(const std::string& path, const std::string& language = "", HttpHeaders headers = {}) {
    StyleReader reader(server.url(path), std::move(headers), [this](const std::string& m) { messages.push_back(m); },
                       client, language);
    return awaitTask(reader.read());
  }
  // Takes a full URL, where read() takes a path, so that asset, file and vendor schemes can be
  // tried too. It returns the text of the failure, or "no error" when the read succeeds, which
  // then fails the caller's comparison.
  std::string readError(const std::string& url) {
    StyleReader reader(url, {}, [this](const std::string& m) { messages.push_back(m); }, client, "");
    try {
      awaitTask(reader.read());
    } catch (const StyleReaderException& e) {
      return e.toString();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  // Stands first because members are initialised in the order of their declaration: the
  // application object must exist before the server and the network manager below are built. The
  // comma expression makes it and then yields true.
  bool appReady = (testing::styleTestApp(), true);
  StyleFileServer server;
  // Declared ahead of the client that is built on it, so it is also destroyed after it.
  QNetworkAccessManager network;
  NetworkRangeClient client{network};
  std::vector<std::string> messages;
};

// The smallest style with one usable source. Keys in extra replace those of the same name and are
// otherwise added, so a test states only what it is about.
Json vectorStyle(Json extra = Json::object()) {
  Json style = {{"version", 8},
                {"name", "Test"},
                {"sources", {{"v", {{"type", "vector"}, {"tiles", {"https://tiles.example/{z}/{x}/{y}.pbf"}}}}}},
                {"layers", Json::array()}};
  for (auto& [key, value] : extra.items()) style[key] = value;
  return style;
}

TEST(StyleReaderUrls, FollowTheUrlRules) {
  struct Case {
    std::string got, want;
  };
  // Vendor URLs are expanded against this host. They keep a {key} placeholder that substituteKey
  // fills, here with nothing, as no key is passed.
  const std::string host = "api.example";
  const Case cases[] = {
      {expandMapboxUri("mapbox://styles/u/s", host), "https://api.example/styles/v1/u/s?access_token={key}"},
      {substituteKey(expandMapboxUri("mapbox://styles/u/s", host)), "https://api.example/styles/v1/u/s?access_token="},
      {expandMapboxUri("mapbox://sprites/u/s", host), "https://api.example/styles/v1/u/s/sprite?access_token={key}"},
      {expandMapboxUri("mapbox://fonts/u/{fontstack}/{range}.pbf", host),
       "https://api.example/fonts/v1/u/{fontstack}/{range}.pbf?access_token={key}"},
      {substituteKey(expandMapboxUri("mapbox://a.b", host)), "https://api.example/v4/a.b.json?secure&access_token="},
      {expandMapboxUri("https://x.example/s.json", host), "https://x.example/s.json"},
      // No vendor host is built in: the URL stays as written and is refused.
      {expandMapboxUri("mapbox://styles/u/s"), "mapbox://styles/u/s"},
      {resolveStyleUrl("//cdn.example/t.json", "https://a.example/s.json"), "https://cdn.example/t.json"},
      {resolveStyleUrl("sprites/s", "https://a.example/styles/x.json?v=1"), "https://a.example/styles/sprites/s"},
      {resolveStyleUrl("../t.json", "https://a.example/styles/x.json"), "https://a.example/t.json"},
      {resolveStyleUrl("/t.json", "asset://maps/x.json"), "asset://maps/t.json"},
      {resolveStyleUrl("asset://maps/t.json", "https://a.example/x.json"), "asset://maps/t.json"},
      {resolveStyleUrl("t.json", "not a url:%"), "t.json"},
      {resolveStyleTemplate("tiles/{z}/{x}/{y}.pbf", "https://a.example/v/tiles.json"),
       "https://a.example/v/tiles/{z}/{x}/{y}.pbf"},
      {resolveStyleTemplate("https://a.example/{z}/{x}/{y}.pbf", "https://b.example/"),
       "https://a.example/{z}/{x}/{y}.pbf"},
      {spriteFileUrl("https://a.example/sprite?x=1&key=2", "@2x", ".json"), "https://a.example/sprite@2x.json?x=1&key=2"},
      {spriteFileUrl("https://a.example/sprite", "", ".png"), "https://a.example/sprite.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The reference resolution examples of RFC 3986 (5.4.1 and 5.4.2), except
// "//g", which this reader reads as https.
TEST(StyleReaderUrls, ResolveLikeTheUriStandard) {
  // The last segment of the base, "d;p", gives way to the relative path, so "g" yields /b/c/g and
  // "../g" yields /b/g. Steps above the root are dropped. Dots after a "?" or "#" are plain text
  // and stay.
  const std::string base = "http://a/b/c/d;p?q";
  const std::pair<const char*, const char*> examples[] = {
      {"g:h", "g:h"}, {"g", "http://a/b/c/g"}, {"./g", "http://a/b/c/g"}, {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"}, {"?y", "http://a/b/c/d;p?y"}, {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"}, {"g#s", "http://a/b/c/g#s"}, {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"}, {"g;x", "http://a/b/c/g;x"}, {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"}, {".", "http://a/b/c/"}, {"./", "http://a/b/c/"}, {"..", "http://a/b/"},
      {"../", "http://a/b/"}, {"../g", "http://a/b/g"}, {"../..", "http://a/"}, {"../../", "http://a/"},
      {"../../g", "http://a/g"}, {"../../../g", "http://a/g"}, {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"}, {"/../g", "http://a/g"}, {"g.", "http://a/b/c/g."}, {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."}, {"..g", "http://a/b/c/..g"}, {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"}, {"g/./h", "http://a/b/c/g/h"}, {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"}, {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"}, {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"}, {"g#s/../x", "http://a/b/c/g#s/../x"}, {"http:g", "http:g"},
  };
  for (const auto& [relative, want] : examples) EXPECT_EQ(resolveStyleUrl(relative, base), want) << relative;
}

TEST(StyleReaderUrls, AssetKeysStayInsideTheBundle) {
  // Refused are the empty key, any ".." segment even in the middle, a leading slash, a drive
  // letter in either case with or without a slash, and backslashes.
  for (const char* refused : {"", "../secret.json", "maps/../../x", "/etc/passwd", "C:/styles/a.json", "c:x",
                              "maps\\a.json", "maps/..", ".."}) {
    EXPECT_TRUE(assetKeyProblem(refused).has_value()) << refused;
  }
  // Dots within a name are harmless; only a whole ".." segment leads upwards.
  for (const char* allowed : {"maps/style.json", "style.json", "a.b/c_d-e.json"}) {
    EXPECT_FALSE(assetKeyProblem(allowed).has_value()) << allowed;
  }
}

TEST(StyleReaderValues, PromoteIdAndDemEncoding) {
  // A plain text names one property for all source layers. An empty text, a number and an
  // expression name none, so parse gives nothing for them.
  EXPECT_EQ(PromoteId::parse(Json("osm_id")), PromoteId("osm_id"));
  EXPECT_FALSE(PromoteId::parse(Json("")).has_value());
  EXPECT_FALSE(PromoteId::parse(Json(3)).has_value());
  EXPECT_FALSE(PromoteId::parse(Json::parse(R"(["get", "id"])")).has_value());
  EXPECT_FALSE(PromoteId::parse(Json::parse(R"({"a": 1})")).has_value());
  // In a map the entries that are no text are dropped one by one, so "water" goes and "roads"
  // stays. The map {"a": 1} above has no entry left after that and counts as no promote id.
  const auto mixed = PromoteId::parse(Json::parse(R"({"roads": "rid", "water": 7})"));
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(*mixed, PromoteId::bySourceLayer({{"roads", "rid"}}));
  EXPECT_EQ(mixed->toString(), "PromoteId.bySourceLayer({roads: rid})");
  EXPECT_EQ(PromoteId("id").toString(), "PromoteId(id)");
  const auto a = PromoteId::bySourceLayer({{"x", "1"}, {"y", "2"}});
  // Same pairs in the opposite order. Equality must ignore the order, and the hash has to follow,
  // or equal ids would be lost in a hash table.
  const auto b = *PromoteId::parse(Json::parse(R"({"y": "2", "x": "1"})"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<PromoteId>()(a), std::hash<PromoteId>()(b));
  EXPECT_NE(a, PromoteId("x"));

  EXPECT_EQ(StyleReader::demEncoding(Json::parse(R"({"encoding": "terrarium"})")), DemEncoding::terrarium());
  EXPECT_EQ(StyleReader::demEncoding(Json::parse(R"({"encoding": "mapbox"})")), DemEncoding::mapbox());
  // Without a named encoding the mapbox one applies.
  EXPECT_EQ(StyleReader::demEncoding(Json::parse(R"({})")), DemEncoding::mapbox());
  // A custom encoding may leave out factors: those for green and blue default to 1 and the shift
  // to 0.
  EXPECT_EQ(StyleReader::demEncoding(Json::parse(R"({"encoding": "custom", "redFactor": 2})")),
            (DemEncoding{2, 1, 1, 0}));
  EXPECT_EQ(DemEncoding::mapbox().toString(), "DemEncoding(6553.6, 25.6, 0.1, 10000.0)");
  const double nan = std::nan("");
  // The fields compare as plain doubles, so an encoding with a NaN is not even equal to one built
  // the same way.
  EXPECT_NE((DemEncoding{nan, 1, 1, 0}), (DemEncoding{nan, 1, 1, 0}));
}

TEST(StyleReaderRead, ReadsSourcesSpritesGlyphsAndAttributions) {
  Harness h;
  // The template is relative to this document and not to the style, which lies in another folder;
  // the two would resolve to different addresses.
  h.server.put("/v/tiles.json", text(Json::parse(R"({"tiles": ["tiles/{z}/{x}/{y}.pbf"], "maxzoom": 12,
      "attribution": "<a href='https://osm.example/copyright'>© OSM</a> contributors"})")));
  h.server.put("/styles/sprite@2x.json", text(Json::parse(R"({"dot": {"x": 0, "y": 0, "width": 4, "height": 4}})")));
  h.server.put("/styles/sprite@2x.png", png(8, 4, Qt::red));
  // One glyph, id 65, which is the letter A; its advance of 4 serves below to recognise it.
  const auto glyphBody = glyph_testing::glyphBody({{{.id = 65, .width = 2, .height = 2, .advance = 4}}});
  // The path is registered in its encoded form: the spaces of the font names are sent as %20,
  // while the comma between them stays.
  h.server.put("/fonts/Noto%20Sans,Noto%20Kufi/0-255.pbf",
               QByteArray(reinterpret_cast<const char*>(glyphBody.data()), static_cast<qsizetype>(glyphBody.size())));
  // A document with faults on purpose. The number as name and the malformed center and zoom are
  // passed over without a message, and so are source "n", whose tiles hold no text, and "plain",
  // which is no object. Layers "a" and "c" ask for the same font stack, and the font of "b" is an
  // expression.
  const Json style = Json::parse(R"({
    "version": 8, "name": 42, "center": ["x", 1], "zoom": "far",
    "sprite": "sprite", "glyphs": "../fonts/{fontstack}/{range}.pbf",
    "sources": {
      "v": {"type": "vector", "url": "../v/tiles.json", "promoteId": {"roads": "rid", "water": 7}},
      "r": {"type": "raster", "tiles": ["//imagery.example/{z}/{x}/{y}.png"], "tileSize": 256.9,
            "attribution": "© <b>OSM</b>   contributors"},
      "d": {"type": "raster-dem", "tiles": ["dem/{z}/{x}/{y}.png"], "encoding": "custom", "redFactor": 2},
      "g": {"type": "geojson", "data": {"type": "FeatureCollection", "features": []}},
      "n": {"type": "vector", "tiles": [7, null]},
      "bad": {"type": "vector", "tiles": ["t/{z}/{x}/{y}"], "minzoom": "low"},
      "deep": {"type": "vector", "tiles": ["t/{z}/{x}/{y}"], "maxzoom": 1e12},
      "wide": {"type": "raster", "tiles": ["t/{z}/{x}/{y}"], "tileSize": -1},
      "plain": 3
    },
    "layers": [
      {"id": "a", "type": "symbol", "source": "v", "source-layer": "x",
       "layout": {"text-field": "{name}", "text-font": ["Noto Sans", "Noto Kufi"]}},
      {"id": "b", "type": "symbol", "source": "v", "source-layer": "x",
       "layout": {"text-font": ["get", "font"]}},
      {"id": "c", "type": "symbol", "source": "v", "source-layer": "x",
       "layout": {"text-font": ["Noto Sans", "Noto Kufi"]}}
    ]})");
  // Registered with its query, so it is found only if the reader sends that query along.
  h.server.put("/styles/style.json?token=s3cret", text(style));

  Style read = h.read("/styles/style.json?token=s3cret", "", {{"x-test", "yes"}});

  // The messages follow the order of the sources in the document. Each unusable source is reported
  // by name and the read goes on with the next.
  EXPECT_THAT(h.messages,
              ElementsAre("source \"g\": type \"geojson\" skipped (only vector, raster and raster-dem sources are "
                          "rendered)",
                          "source \"bad\" unavailable: StyleReaderException: \"minzoom\" is a text, not a number",
                          "source \"deep\" unavailable: StyleReaderException: \"maxzoom\" out of range: 1000000000000.0",
                          "source \"wide\" unavailable: StyleReaderException: \"tileSize\" out of range: -1"));
  // A name that is no text becomes an empty one.
  EXPECT_EQ(read.name, "");
  ASSERT_EQ(read.providers.providers.size(), 1u);
  auto* vector = dynamic_cast<NetworkVectorTileProvider*>(read.providers["v"]);
  ASSERT_NE(vector, nullptr);
  // A relative template in a TileJSON document resolves against that document.
  EXPECT_EQ(vector->urlTemplate(), h.server.url("/v/tiles/{z}/{x}/{y}.pbf"));
  // Neither the source nor its TileJSON gives a minzoom, so it is 0, whereas the maxzoom of 12
  // comes from the TileJSON.
  EXPECT_EQ(vector->minzoom(), 0);
  EXPECT_EQ(vector->maxzoom(), 12);
  ASSERT_NE(read.providers.promoteIdOf("v"), nullptr);
  EXPECT_EQ(*read.providers.promoteIdOf("v"), PromoteId::bySourceLayer({{"roads", "rid"}}));

  // "r" and "d" are left; "wide" was refused for its tile size.
  ASSERT_EQ(read.rasterSources.size(), 2u);
  const RasterTileSource* raster = read.rasterSource("r");
  ASSERT_NE(raster, nullptr);
  // A fractional tile size is cut off and not rounded: 256.9 becomes 256.
  EXPECT_EQ(raster->tileSize, 256);
  EXPECT_FALSE(raster->encoding.has_value());
  auto* rasterProvider = dynamic_cast<NetworkVectorTileProvider*>(raster->provider.get());
  EXPECT_EQ(rasterProvider->urlTemplate(), "https://imagery.example/{z}/{x}/{y}.png");
  // The maxzoom when the source gives none.
  EXPECT_EQ(rasterProvider->maxzoom(), 22);
  const RasterTileSource* dem = read.rasterSource("d");
  ASSERT_NE(dem, nullptr);
  // "d" states no tile size and gets the default of 512.
  EXPECT_EQ(dem->tileSize, 512);
  EXPECT_EQ(dem->encoding, (DemEncoding{2, 1, 1, 0}));
  // A template in the style resolves against the style URL.
  EXPECT_EQ(dynamic_cast<NetworkVectorTileProvider*>(dem->provider.get())->urlTemplate(),
            h.server.url("/styles/dem/{z}/{x}/{y}.png"));

  // Both "v" and "r" bring an attribution. With the markup removed and the spaces collapsed they
  // read the same, so only the first is kept, with its original markup.
  ASSERT_EQ(read.attributions.size(), 1u);
  EXPECT_EQ(read.attributions[0].text, "<a href='https://osm.example/copyright'>© OSM</a> contributors");
  EXPECT_EQ(read.attributions[0].plainText, "© OSM contributors");

  ASSERT_TRUE(read.sprites.has_value());
  EXPECT_EQ(read.sprites->pixelRatio(), 2);
  EXPECT_EQ(read.sprites->url(), h.server.url("/styles/sprite@2x.png"));
  EXPECT_NE((*read.sprites)["dot"], nullptr);
  // The sheet of double density is tried first, and as it works the plain one is never asked for.
  EXPECT_EQ(h.server.count("/styles/sprite.json"), 0u);

  ASSERT_NE(read.glyphs, nullptr);
  EXPECT_EQ(read.glyphs->urlTemplate(), h.server.url("/fonts/{fontstack}/{range}.pbf"));
  // The glyph range is fetched after the read has ended, so the event loop has to keep running
  // until it arrives. Until then rangeOf gives null.
  ASSERT_TRUE(testing::spinUntil([&] { return read.glyphs->rangeOf("Noto Sans,Noto Kufi", 0) != nullptr; }));
  EXPECT_EQ(read.glyphs->rangeOf("Noto Sans,Noto Kufi", 0)->glyph(U'A')->advance, 4);
  // Two layers name this stack, yet it is requested once.
  EXPECT_EQ(h.server.count("/fonts/Noto%20Sans,Noto%20Kufi/0-255.pbf"), 1u);

  // The headers given for the style must go out with every request, those for TileJSON, sprites
  // and glyphs included.
  for (const auto& request : h.server.requests) EXPECT_EQ(request.header("x-test"), "yes") << request.path.data();
  read.dispose();
}

TEST(StyleReaderRead, SpritesFallBackToThePlainSheet) {
  Harness h;
  // Only the plain pair is registered, so the first attempt, for "@2x", meets a 404.
  h.server.put("/sprite.json", text(Json::parse(R"({"dot": {"x": 0, "y": 0, "width": 2, "height": 2}})")));
  h.server.put("/sprite.png", png(2, 2, Qt::blue));
  h.server.put("/style.json", text(vectorStyle({{"sprite", h.server.url("/sprite?key=abc")}})));
  Style read = h.read("/style.json");
  // The message hides the value of the key in both places where the URL appears.
  EXPECT_THAT(h.messages, ElementsAre("sprite sheet " + h.server.url("/sprite@2x.json?key=***") +
                                      " not usable: StyleReaderException: HTTP 404 for " +
                                      h.server.url("/sprite@2x.json?key=***")));
  ASSERT_TRUE(read.sprites.has_value());
  EXPECT_EQ(read.sprites->pixelRatio(), 1);
  // The file is registered without a query, but the server records the request as sent. This shows
  // that the real key still goes out although the log masks it.
  EXPECT_EQ(h.server.count("/sprite.png?key=abc"), 1u);
}

TEST(StyleReaderRead, BrokenSpritesLeaveTheStyleWithoutThem) {
  Harness h;
  // The two attempts break at different steps: the first index is an array and not an object,
  // while the second index is good but its image cannot be decoded.
  h.server.put("/s@2x.json", QByteArray("[1]"));
  h.server.put("/s.json", text(Json::parse(R"({"a": {"x": 0, "y": 0, "width": 2, "height": 2}})")));
  h.server.put("/s.png", QByteArray("not a png"));
  h.server.put("/style.json", text(vectorStyle({{"sprite", "s"}})));
  Style read = h.read("/style.json");
  EXPECT_FALSE(read.sprites.has_value());
  ASSERT_EQ(h.messages.size(), 2u);
  EXPECT_EQ(h.messages[0], "sprite sheet " + h.server.url("/s@2x.json") +
                               " not usable: StyleReaderException: expected JSON object from " +
                               h.server.url("/s@2x.json"));
  // Only the start is compared, since the rest is the decoder's own text.
  EXPECT_THAT(h.messages[1], ::testing::StartsWith("sprite sheet " + h.server.url("/s.json") + " not usable: "));
}

TEST(StyleReaderRead, FailuresOfTheDocumentFailTheRead) {
  Harness h;
  h.server.put("/array.json", QByteArray("[]"));
  h.server.put("/broken.json", QByteArray("{\"version\": "));
  // Both sources drop out, one for its type and one because its TileJSON lists no tiles. With none
  // left the whole read fails.
  h.server.put("/empty.json", text(Json::parse(R"({"version": 8, "sources": {
      "g": {"type": "geojson", "data": {}}, "r": {"type": "raster", "url": "tj.json"}}, "layers": []})")));
  h.server.put("/tj.json", text(Json::parse(R"({"tilejson": "3.0.0"})")));
  // An access token is masked in the exception text too.
  EXPECT_EQ(h.readError(h.server.url("/missing.json?access_token=abc")),
            "StyleReaderException: HTTP 404 for " + h.server.url("/missing.json?access_token=***"));
  EXPECT_EQ(h.readError(h.server.url("/array.json")),
            "StyleReaderException: expected JSON object from " + h.server.url("/array.json"));
  // The JSON library words this error, so just a fragment of it is checked.
  EXPECT_THAT(h.readError(h.server.url("/broken.json")), ::testing::HasSubstr("parse error"));
  EXPECT_EQ(h.readError(h.server.url("/empty.json")), "StyleReaderException: style contains no usable sources");
}

TEST(StyleReaderRead, RefusesUnsafeOrUnexpandedUrlsUnsent) {
  Harness h;
  // Harness sets no vendor host, so the URL stays unexpanded and is refused.
  EXPECT_EQ(h.readError("mapbox://styles/u/s"), "StyleReaderException: no vendor host is set for mapbox://styles/u/s");
  EXPECT_EQ(h.readError("asset://../style.json"),
            "StyleReaderException: asset key leaving the bundle: asset://../style.json");
  EXPECT_EQ(h.readError("asset:///etc/passwd"), "StyleReaderException: absolute asset path: asset:///etc/passwd");
  EXPECT_EQ(h.readError("asset://C:/style.json"),
            "StyleReaderException: asset key with a drive letter: asset://C:/style.json");
  EXPECT_EQ(h.readError("file:///etc/passwd"), "StyleReaderException: unsupported URL file:///etc/passwd");
  // The refusals rest on the URL text alone: not one request reached the server.
  EXPECT_TRUE(h.server.paths.empty());
}

TEST(StyleReaderRead, ReadsBundledAssets) {
  Harness h;
  // The temporary reader lives until the end of this statement, which spans the whole wait, so the
  // task may use it safely. The logger is left empty, which is allowed.
  Style read = awaitTask(StyleReader("asset://tests/style/asset_style.json", {}, {}, h.client, "").read());
  EXPECT_EQ(read.name, "Bundled");
  ASSERT_NE(read.providers["v"], nullptr);
  EXPECT_EQ(h.readError("asset://tests/style/none.json"),
            "StyleReaderException: no bundled asset asset://tests/style/none.json");
}

TEST(StyleReaderRead, LanguageRewritesLabelsAndNamesTheTheme) {
  Harness h;
  Json style = vectorStyle({{"name", "Base"}, {"version", 8}});
  style["layers"] = Json::parse(R"([{"id": "l", "type": "symbol", "source": "v", "source-layer": "p",
      "layout": {"text-field": ["get", "name"]}}])");
  h.server.put("/style.json", text(style));
  // The language becomes part of the theme id, so the themes for two languages of one style never
  // share an id. The id is compared within the statement, while the temporary Style still exists.
  EXPECT_EQ(h.read("/style.json", "fa").theme->id(), "Base@8#|language=fa");
  EXPECT_EQ(h.read("/style.json").theme->id(), "Base@8#");
}

TEST(StyleReaderRead, FollowsArchiveSources) {
  Harness h;
  testing::ArchiveParts parts;
  // The directory has one entry, for the three tile bytes below.
  parts.root = testing::serializeDirectory({{0, 0, 3, 1}});
  parts.tiles = {7, 8, 9};
  parts.minZoom = 2;
  parts.maxZoom = 9;
  h.server.put("/data/a.pmtiles", testing::buildArchive(parts));
  h.server.put("/style.json", text(Json::parse(R"({"version": 8, "sources": {
      "p": {"type": "vector", "url": "pmtiles://data/a.pmtiles", "maxzoom": 6, "tiles": ["ignored/{z}"]},
      "broken": {"type": "vector", "url": "pmtiles://data/missing.pmtiles"}}, "layers": []})")));
  Style read = h.read("/style.json");
  auto* archive = dynamic_cast<PmTilesVectorTileProvider*>(read.providers["p"]);
  ASSERT_NE(archive, nullptr);
  // The minzoom of 2 comes from the archive, while the style's maxzoom of 6 narrows the archive's
  // 9.
  EXPECT_EQ(archive->minzoom(), 2);
  EXPECT_EQ(archive->maxzoom(), 6);
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_THAT(h.messages[0], ::testing::StartsWith("source \"broken\" unavailable: "));
  read.dispose();
  // The raw pointer is still valid here: dispose() closes the provider, but the Style, still in
  // scope, keeps the object.
  EXPECT_TRUE(archive->isDisposed());
}

TEST(StyleReaderStandIns, NetworkProviderMakesOneRequestPerTile) {
  Harness h;
  h.server.put("/t/3/2/1.pbf", QByteArray("tile"));
  NetworkVectorTileProvider provider(h.server.url("/t/{z}/{x}/{y}.pbf"), 14, 0);
  // No client is passed in, so the provider makes one and has to close it itself.
  EXPECT_TRUE(provider.ownsClient());
  const TileResponse tile = awaitTask(provider.load(TileKey(3, 2, 1), CancellationToken::none()));
  ASSERT_TRUE(tile.isData());
  EXPECT_EQ(std::string(tile.bytes->begin(), tile.bytes->end()), "tile");
  // A 404 is an ordinary answer of its own kind and not an exception.
  EXPECT_EQ(awaitTask(provider.load(TileKey(3, 0, 0), CancellationToken::none())).kind, TileResponse::Kind::kNotFound);
  // Exactly two paths for two loads: the missing tile is not asked for again.
  EXPECT_THAT(h.server.paths, ElementsAre("/t/3/2/1.pbf", "/t/3/0/0.pbf"));
  provider.dispose();
  // The second call checks that disposing twice does no harm.
  provider.dispose();
  EXPECT_TRUE(provider.isDisposed());
  // A load after disposal ends as cancelled and does not throw, so late callers need no check of
  // their own.
  EXPECT_EQ(awaitTask(provider.load(TileKey(3, 2, 1), CancellationToken::none())).kind,
            TileResponse::Kind::kCancelled);
}

}  // namespace
}  // namespace tilevane
