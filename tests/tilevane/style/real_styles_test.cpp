// Real styles, each served from its fixture folder by a local server, read
// whole through StyleReader. What the logger heard, the theme and what the
// style holds are compared with snapshots committed beside each style; run
// with ORVANTA_UPDATE_STYLE_SNAPSHOTS=1 to write them anew after a
// deliberate change.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "style_file_server.h"
#include "support/fixture_rewrite.h"
#include "tilevane/provider/network_range_client.h"
#include "tilevane/provider/network_vector_tile_provider.h"
#include "tilevane/style/style_reader.h"
#include "tools/probe/ops/style_theme_json.h"

namespace tilevane {
namespace {

using Json = nlohmann::ordered_json;

// Ends in a slash because the helpers append relative paths to it directly.
const std::string kFixtures = std::string(ORVANTA_FIXTURES_DIR) + "/style/real/";

// Gives nullopt when the file cannot be opened, which stays distinct from an empty file, whose
// result is an empty array.
std::optional<QByteArray> readFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// A sheet as large as its index says, in one colour.
QByteArray sheetFor(const QByteArray& indexBytes) {
  const Json index = Json::parse(indexBytes.toStdString());
  // Starting from 1 keeps the image valid for an index without icons. Otherwise the sheet reaches
  // the farthest right and bottom edge: icons at x 0 and 20 with widths 20 and 16 need 36 columns.
  int width = 1, height = 1;
  for (const auto& [name, icon] : index.items()) {
    width = std::max(width, icon["x"].get<int>() + icon["width"].get<int>());
    height = std::max(height, icon["y"].get<int>() + icon["height"].get<int>());
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(20, 120, 200, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Serves /<style>/… from the fixture folder; sheets are drawn from their
// index and glyph ranges answer an empty (valid) range.
void serveFixtures(testing::StyleFileServer& server) {
  // No file is registered with put() here, so every request comes through this function. The query
  // is cut off before the path is matched.
  server.generate = [](const std::string& target) -> std::optional<testing::StyleFileServer::File> {
    const std::string path = target.substr(0, target.find('?'));
    // A path with ".." could climb out of the fixture folder; it is answered with 404.
    if (path.find("..") != std::string::npos) return std::nullopt;
    if (path.find("/fonts/") != std::string::npos) return testing::StyleFileServer::File{200, ""};  // an empty range
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png" && path.find("/sprites/") != std::string::npos) {
      // Drops the leading slash and the four characters of ".png", five in all, then reads the
      // index of the same name: "/a/sprites/s.png" becomes "a/sprites/s.json". Without an index
      // there is no size to draw, and the sheet is a 404 too.
      auto index = readFile(kFixtures + path.substr(1, path.size() - 5) + ".json");
      if (!index) return std::nullopt;
      return testing::StyleFileServer::File{200, sheetFor(*index)};
    }
    auto bytes = readFile(kFixtures + path.substr(1));
    if (!bytes) return std::nullopt;
    return testing::StyleFileServer::File{200, *bytes};
  };
}

// Puts "{origin}" in place of the server's address, so that a snapshot does not depend on the
// port. The search goes on from the replaced spot and ends because the placeholder does not
// contain the address itself.
std::string withoutOrigin(std::string text, const std::string& origin) {
  for (std::size_t at = text.find(origin); at != std::string::npos; at = text.find(origin, at)) {
    text.replace(at, origin.size(), "{origin}");
  }
  return text;
}

// Reduces a style to the values worth pinning down in a snapshot. It must run before the style is
// disposed, as it asks the live providers, sprites and glyphs.
Json styleSummary(const Style& style, const std::string& origin) {
  Json vector = Json::object();
  for (const auto& [id, provider] : style.providers.providers) {
    Json entry = {{"minzoom", provider->minzoom()}, {"maxzoom", provider->maxzoom()}};
    // A network provider is recorded by its URL template. Any other kind is recorded by its cache
    // key, which the common interface offers.
    if (auto* network = dynamic_cast<NetworkVectorTileProvider*>(provider.get())) {
      entry["template"] = withoutOrigin(network->urlTemplate(), origin);
    } else {
      entry["cacheKey"] = withoutOrigin(provider->cacheKey(), origin);
    }
    // The key is written only when a promote id is set, so gaining or losing one shows as a
    // changed snapshot.
    if (const PromoteId* promote = style.providers.promoteIdOf(id)) entry["promoteId"] = promote->toString();
    vector[id] = std::move(entry);
  }
  Json raster = Json::object();
  for (const auto& [id, source] : style.rasterSources) {
    raster[id] = {{"tileSize", source.tileSize},
                  {"encoding", source.encoding ? Json(source.encoding->toString()) : Json()}};
  }
  Json attributions = Json::array();
  for (const auto& a : style.attributions) attributions.push_back(a.plainText);
  // Stays null when the style has no sprites, which the snapshot keeps apart from a sheet with 0
  // icons.
  Json sprites = nullptr;
  if (style.sprites) {
    sprites = {{"url", withoutOrigin(style.sprites->url(), origin)},
               {"pixelRatio", style.sprites->pixelRatio()},
               {"icons", style.sprites->sprites().size()}};
  }
  return Json{{"name", style.name},
              {"vector", std::move(vector)},
              {"raster", std::move(raster)},
              {"sprites", std::move(sprites)},
              {"glyphs", style.glyphs ? Json(withoutOrigin(style.glyphs->urlTemplate(), origin)) : Json()},
              {"attributions", std::move(attributions)}};
}

// Compares one JSON value with its committed file, or writes that file in update mode. The fatal
// check on a missing file leaves only this function, so the caller still goes on to its other
// snapshots.
void compareWithSnapshot(const std::string& file, const Json& actual) {
  const std::string path = kFixtures + file;
  if (orvanta::testing::rewritesExpectations("ORVANTA_UPDATE_STYLE_SNAPSHOTS")) {
    std::ofstream(path) << actual.dump(1) << "\n";
    // The failure is not fatal: the remaining snapshots are still written, yet an update run can
    // never pass as a green one.
    ADD_FAILURE() << "wrote " << path << " anew: look at it, then run again without ORVANTA_UPDATE_STYLE_SNAPSHOTS";
    return;
  }
  auto expected = readFile(path);
  ASSERT_TRUE(expected.has_value()) << "no snapshot " << path;
  // Json is the ordered variant here, so a change in the order of keys counts as a difference as
  // well.
  EXPECT_EQ(Json::parse(expected->toStdString()), actual) << file << " differs; actual:\n" << actual.dump(1);
}

class RealStyleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RealStyleTest, ReadsWholeAsItsSnapshotsSay) {
  // Qt's networking needs the application object, so it is made before the server and the network
  // manager.
  testing::styleTestApp();
  const std::string name = GetParam();
  testing::StyleFileServer server;
  serveFixtures(server);
  QNetworkAccessManager network;
  NetworkRangeClient client(network);
  Json messages = Json::array();
  // The callback holds references to messages and server. Addresses are replaced as each message
  // arrives, so the list can be compared as it stands.
  StyleReader reader(server.url("/" + name + "/style.json"), {},
                     [&](const std::string& m) { messages.push_back(withoutOrigin(m, server.origin())); }, client,
                     "fa");
  Style style;
  try {
    style = testing::awaitTask(reader.read());
  } catch (const std::exception& e) {
    FAIL() << e.what() << "; messages: " << messages.dump(1);
  }
  // Glyph prefetching runs after the read; its failures would be messages too.
  if (style.glyphs) {
    // Waits for the glyph requests to drain before the messages are compared; otherwise a late
    // failure could slip past the snapshot. It gives up after spinUntil's five seconds.
    ASSERT_TRUE(testing::spinUntil([&] { return style.glyphs->pendingCount() == 0; }));
  }

  compareWithSnapshot(name + "/expected_messages.json", messages);
  compareWithSnapshot(name + "/expected_theme.json", orvanta::probe::themeJson(*style.theme));
  compareWithSnapshot(name + "/expected_style.json", styleSummary(style, server.origin()));
  style.dispose();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealStyleTest,
                         ::testing::Values("gl-styles-basic-v8", "gl-styles-bright-v8", "gl-styles-satellite-v9",
                                           "gl-styles-streets-v12", "tileserver-basic-preview", "protomaps-light",
                                           "versatiles-osm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "protomaps-light" runs as "protomaps_light". The cast is needed
                           // because isalnum is undefined for negative char values.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tilevane
