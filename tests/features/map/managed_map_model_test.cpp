/*
 * Runs a ManagedMapModel against two loopback servers, one serving vector tiles over HTTPS and one
 * serving street tiles over HTTP, and checks which map it shows. The fixture starts the servers,
 * points a provider container at them and hands out models attached to it. Requests travel over
 * real sockets, so the tests turn the event loop until a condition holds, while clock and timers
 * share one virtual time that a test advances by hand. The map server reads the fixture's fields
 * at each request, so a test sets them before the request they should affect.
 */
#include "features/map/presentation/managed_map_model.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/state/state.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "core/time/virtual_time.h"
#include "features/map/application/map_providers.h"
#include "map_test_support.h"
#include "support/event_loop.h"
#include "support/http/local_http_server.h"
#include "support/http/local_https_server.h"

namespace orvanta {
namespace {

using testing::HttpRequest;
using testing::httpResponse;

// 64 lowercase hex digits. The map server compares the bearer header with it, and the first test
// searches the written files for it.
const std::string kToken = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";

// Puts the sign in the lowest bit so that small negative numbers stay short as varints: 0 gives 0,
// -1 gives 1, 4096 gives 8192 and -4096 gives 8191. The left shift is done unsigned, and n >> 31
// is all ones for a negative n, which flips the shifted bits.
std::uint32_t zigzag(std::int32_t n) { return (std::uint32_t(n) << 1) ^ std::uint32_t(n >> 31); }

// One "water" layer whose only feature is a square covering the whole tile.
QByteArray waterTile() {
  std::vector<std::uint8_t> geometry;
  // Writes seven bits per byte, lowest first, with the high bit set on each byte but the last:
  // 8192 becomes 0x80 0x40.
  const auto varint = [](std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
      out.push_back(std::uint8_t(v | 0x80));
      v >>= 7;
    }
    out.push_back(std::uint8_t(v));
  };
  // Each command is its id plus its count shifted left by three: 9 is one MoveTo, 26 is three
  // LineTo, 15 is ClosePath. The pairs are steps from the previous point, so the ring runs (0,0),
  // (4096,0), (4096,4096), (0,4096) and closes.
  for (std::uint32_t v : {9u, zigzag(0), zigzag(0), 26u, zigzag(4096), zigzag(0), zigzag(0), zigzag(4096),
                          zigzag(-4096), zigzag(0), 15u}) {
    varint(geometry, v);
  }
  std::vector<std::uint8_t> feature;
  // A protobuf key is the field number shifted left by three plus the wire type, 0 for a varint
  // and 2 for bytes with a length. The length comes before the bytes, which is why geometry,
  // feature, layer and tile are built from the inside out.
  varint(feature, 3 << 3 | 0);
  varint(feature, 3);  // polygon
  varint(feature, 4 << 3 | 2);
  varint(feature, geometry.size());
  feature.insert(feature.end(), geometry.begin(), geometry.end());
  std::vector<std::uint8_t> layer;
  varint(layer, 15 << 3 | 0);
  varint(layer, 2);
  varint(layer, 1 << 3 | 2);
  // The byte length of "water". It has to change with the name, and the name has to match the
  // style's source-layer, or the fill layer finds nothing to draw.
  varint(layer, 5);
  for (char c : std::string("water")) layer.push_back(std::uint8_t(c));
  varint(layer, 2 << 3 | 2);
  varint(layer, feature.size());
  layer.insert(layer.end(), feature.begin(), feature.end());
  varint(layer, 5 << 3 | 0);
  // The layer's extent. The square spans the tile because its side is the same 4096.
  varint(layer, 4096);
  std::vector<std::uint8_t> tile;
  varint(tile, 3 << 3 | 2);
  varint(tile, layer.size());
  tile.insert(tile.end(), layer.begin(), layer.end());
  return QByteArray(reinterpret_cast<const char*>(tile.data()), qsizetype(tile.size()));
}

QByteArray pngTile() {
  QImage image(256, 256, QImage::Format_ARGB32);
  image.fill(Qt::green);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Member order matters: the server handler reads the fields declared above it through this, so
// they are built before the server and destroyed after it.
struct ModelFixture {
  QGuiApplication& application = map_testing::guiApp();
  bool mapServerUp = true;
  QByteArray waterFill = "#aad3df";
  // Filled before the handler checks anything, so refused requests are recorded too and an empty
  // list means that no request arrived.
  std::vector<QByteArray> mapPaths;
  testing::LocalHttpsServer mapServer{[this](const HttpRequest& r) {
    mapPaths.push_back(r.path);
    if (!mapServerUp) return httpResponse(503);
    // Applies to /health as well, so without the right token even the health check gets 401.
    if (r.header("authorization") != "Bearer " + QByteArray::fromStdString(kToken)) return httpResponse(401);
    if (r.path == "/health") return httpResponse(200, "ok");
    if (r.path == "/styles/iran/style.json") {
      // The port is looked up while answering, when the server is already listening. The markup in
      // the attribution is there so that a test can see it reduced to plain text.
      const QByteArray style = R"({"version":8,"sources":{"iran":{"type":"vector","tiles":[")" + mapBase().toUtf8() +
                               R"(/tiles/{z}/{x}/{y}.pbf"],"maxzoom":14,"attribution":"<a href=\"x\">&copy; Makers</a>"}},
          "layers":[{"id":"bg","type":"background","paint":{"background-color":"#f0ede5"}},
                    {"id":"water","type":"fill","source":"iran","source-layer":"water","paint":{"fill-color":")" +
                               waterFill + R"("}}]})";
      return httpResponse(200, style, {{"content-type", "application/json"}});
    }
    // The same square for any tile address, so whichever tile the model asks for has water at its
    // middle.
    if (r.path.startsWith("/tiles/")) return httpResponse(200, waterTile(), {{"content-type", "application/x-protobuf"}});
    return httpResponse(404);
  }};
  testing::LocalHttpServer streetServer{[](const HttpRequest&) { return httpResponse(200, pngTile()); }};
  QTemporaryDir dir;
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1)));
  std::unique_ptr<state::ProviderContainer> scope;

  QString mapBase() const { return "https://127.0.0.1:" + QString::number(mapServer.port()); }

  explicit ModelFixture(std::optional<std::string> token = kToken) {
    MapEndpoints endpoints;
    endpoints.mapServer = QUrl(mapBase());
    endpoints.streetTemplate = "http://127.0.0.1:" + QString::number(streetServer.port()) + "/{z}/{x}/{y}.png";
    scope = std::make_unique<state::ProviderContainer>(std::vector<state::Override>{
        sharedPreferencesProvider.overrideWithValue(KeyValueStore::load(dir.filePath("store.json"))),
        mapCacheFolderProvider.overrideWithValue(dir.filePath("orvanta-map-v1")),
        mapEndpointsProvider.overrideWithValue(endpoints),
        mapTlsProvider.overrideWithValue(testing::LocalHttpsServer::trustedSsl()),
        mapTokenReaderProvider.overrideWithValue([token] { return token; }),
        clockProvider.overrideWithValue(std::shared_ptr<Clock>(time)),
        timerServiceProvider.overrideWithValue(std::shared_ptr<TimerService>(time)),
    });
  }
  // The container goes first, while the servers, the folder and the virtual time its overrides
  // refer to still exist.
  ~ModelFixture() { scope.reset(); }

  // Profile and starting position are set before attach. The model is attached to the fixture's
  // container, so it must be destroyed before the fixture; declaring it later in the test does
  // that.
  std::unique_ptr<ManagedMapModel> model(const char* profile, double latitude, double longitude) {
    auto model = std::make_unique<ManagedMapModel>();
    model->setProfile(profile);
    model->setInitialLatitude(latitude);
    model->setInitialLongitude(longitude);
    model->attach(*scope);
    return model;
  }
  // Loads the visible tile at zoom 6 over Tehran through the model's layer.
  const QImage* loadTile(ManagedMapModel& model) {
    MapTileLayer* layer = model.tileLayer();
    if (!layer) return nullptr;
    const MapTileId id{6, 42, 25};
    layer->want({id});
    // Settled does not mean loaded: a tile that failed leaves a null image, which callers take as
    // not there yet.
    testing::processEventsUntil([&] { return layer->isSettled(id); });
    return layer->image(id);
  }
  // The Iran map's frame of a 256 px view centred on tile 6/42/25 (over
  // Tehran), once that tile is drawn and faded in; null without a vector map.
  QImage drawVector(ManagedMapModel& model) {
    VectorTileLayer* layer = model.vectorLayer();
    if (!layer) return QImage();
    const double n = std::exp2(6.0);
    // The middle of the tile: 42.5 / 64 * 360 - 180 = 59.0625 degrees east. Row 25.5 gives about
    // 34.3 degrees north by the inverse Mercator formula, so pixel (128,128) is the tile's middle.
    const double longitude = 42.5 / n * 360 - 180;
    const double latitude = std::atan(std::sinh(M_PI * (1 - 2 * 25.5 / n))) * 180 / M_PI;
    layer->viewChanged(MapCameraState{{latitude, longitude}, 6}, 256, 256, 0, false);
    const auto drawn = [&] {
      // Each poll runs a frame itself before it looks at the tile. Any state other than loading
      // ends the wait.
      layer->runFrame();
      const auto* tile = layer->state().currentTiles().find(tilevane::TileKey(6, 42, 25));
      return tile && tile->state() != tilevane::TileState::loading;
    };
    if (!testing::processEventsUntil(drawn, 30000)) return QImage();
    time->advance(std::chrono::milliseconds(150));
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it makes a spot the layer did not paint come
    // out transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer->paint(painter);
    return image;
  }
};

TEST(ManagedMapModelTest, ShowsTheIranMapFromALocalHttpsMapServer) {
  ModelFixture f;
  auto model = f.model("airQualityStations", 35.7, 51.4);
  // A view bound to the layer hears of it only when the layer itself is
  // replaced, not at every status the sources report while it loads.
  int layers = 0, shown = 0;
  // Connected after attach, so signals sent during attach itself are not counted.
  QObject::connect(model.get(), &ManagedMapModel::layerChanged, [&layers] { ++layers; });
  QObject::connect(model.get(), &ManagedMapModel::shownChanged, [&shown] { ++shown; });
  ASSERT_TRUE(testing::processEventsUntil([&] { return model->captionKey() == "mapCaptionIran"; }))
      << model->shownSource().toStdString() << " " << model->captionKey().toStdString();
  EXPECT_EQ(model->shownSource(), "iranVector");
  EXPECT_EQ(model->attribution().toStdString(), "© OpenStreetMap contributors · © Makers");
  ASSERT_NE(model->vectorLayer(), nullptr);
  EXPECT_EQ(model->tileLayer(), nullptr);
  const QImage frame = f.drawVector(*model);
  ASSERT_FALSE(frame.isNull());
  // The background is #f0ede5, so this colour can come only from the water fill.
  EXPECT_EQ(frame.pixelColor(128, 128), QColor(0xaa, 0xd3, 0xdf)) << "the water square";
  EXPECT_FALSE(model->recovering());
  EXPECT_EQ(layers, 1);
  EXPECT_GT(shown, layers);

  // Panned to Istanbul: the street map, without a caption.
  model->cameraMoved(41.0, 28.97);
  // Checked without turning the event loop: the change of source happens inside cameraMoved.
  EXPECT_EQ(model->shownSource(), "osm");
  EXPECT_EQ(layers, 2);
  ASSERT_TRUE(testing::processEventsUntil([&] { return f.loadTile(*model) != nullptr; }));
  EXPECT_TRUE(testing::processEventsUntil([&] { return model->captionKey().isEmpty(); }));

  // The token is in no file the run wrote: the key-value file, cache names or records.
  f.scope->read(mapCacheProvider)->waitForDisk();
  QDirIterator files(f.dir.path(), QDir::Files, QDirIterator::Subdirectories);
  int count = 0;
  while (files.hasNext()) {
    const QString path = files.next();
    ++count;
    EXPECT_FALSE(path.contains(QString::fromStdString(kToken))) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(QByteArray::fromStdString(kToken))) << path.toStdString();
  }
  // Keeps the scan from passing on an empty folder, or on one that holds a single file.
  EXPECT_GT(count, 1);
}

TEST(ManagedMapModelTest, TheTileShowsTheFillTheStyleGives) {
  // Two colours, both unlike the fixture's default, so a fixed colour in the drawing code could
  // not pass.
  for (const char* fill : {"#c03a2b", "#2b7fc0"}) {
    ModelFixture f;
    f.waterFill = fill;
    auto model = f.model("iranLocal", 35.7, 51.4);
    ASSERT_TRUE(
        testing::processEventsUntil([&] { return model->shownSource() == "iranVector" && model->vectorLayer(); }));
    const QImage frame = f.drawVector(*model);
    ASSERT_FALSE(frame.isNull()) << fill;
    EXPECT_EQ(frame.pixelColor(128, 128), QColor(fill)) << fill;
  }
}

TEST(ManagedMapModelTest, WithoutATokenTheStreetMapStandsInAndNothingReachesTheMapServer) {
  ModelFixture f(std::nullopt);
  auto model = f.model("iranLocal", 35.7, 51.4);
  ASSERT_TRUE(f.loadTile(*model));  // the street tile makes the street map online
  EXPECT_TRUE(testing::processEventsUntil([&] { return model->captionKey() == "mapCaptionFallback"; }))
      << model->captionKey().toStdString();
  EXPECT_EQ(model->shownSource(), "osm");
  EXPECT_FALSE(model->recovering());
  EXPECT_TRUE(f.mapPaths.empty());
}

TEST(ManagedMapModelTest, AnUnreachableMapServerFallsBackAndIsRetriedEvery50Seconds) {
  ModelFixture f;
  f.mapServerUp = false;
  auto model = f.model("iranLocal", 35.7, 51.4);
  ASSERT_TRUE(testing::processEventsUntil([&] { return model->recovering(); }));
  ASSERT_TRUE(f.loadTile(*model));
  EXPECT_TRUE(testing::processEventsUntil([&] { return model->captionKey() == "mapCaptionFallback"; }))
      << model->captionKey().toStdString();
  // The server must be up before the time moves, or the retry would meet 503 again.
  f.mapServerUp = true;
  const auto probes = std::count(f.mapPaths.begin(), f.mapPaths.end(), QByteArray("/health"));
  f.time->advance(ManagedMapModel::kRecoveryDelay);
  EXPECT_TRUE(testing::processEventsUntil([&] { return model->captionKey() == "mapCaptionIran"; }))
      << model->captionKey().toStdString();
  // The caption alone would not show that the health check was asked again.
  EXPECT_GT(std::count(f.mapPaths.begin(), f.mapPaths.end(), QByteArray("/health")), probes);
}

}  // namespace
}  // namespace orvanta
