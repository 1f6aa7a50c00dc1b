/*
 * Runs the range client over real sockets against a local server, both directly and beneath the
 * PMTiles provider. Each test creates the application object first, because Qt networking needs
 * it, then drives coroutines to their end through await, which pumps the event loop that client
 * and server share. The cases cover slices by range, a host that sends everything, and requests
 * that must fail.
 */
#include "tilevane/provider/network_range_client.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include "local_range_server.h"
#include "pmtiles_test_archive.h"
#include "tilevane/provider/pmtiles_provider.h"

namespace tilevane {
namespace {

using testing::Bytes;

// QCoreApplication keeps references to argc and argv, so they are static and live as long as the
// instance. Repeated calls return the same object.
QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "network_range_client_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// Runs the event loop until the task ends (QCoro::waitFor never returns for a
// task that ends before its loop starts).
template <typename T>
T await(QCoro::Task<T> task) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
  };
  // Shared with the coroutine, which may still be running when the deadline passes; it then writes
  // into memory it co-owns instead of a dead stack frame.
  auto outcome = std::make_shared<Outcome>();
  // Task and outcome are passed as parameters, not captured, because a coroutine copies its
  // parameters into its frame while captures would die with this temporary lambda.
  [](QCoro::Task<T> t, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
    try {
      o->value.emplace(co_await std::move(t));
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  QDeadlineTimer deadline(20000);
  while (!outcome->done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Fails the test instead of blocking the run; an error thrown by the task itself is rethrown
  // below, so EXPECT_THROW works on awaited calls.
  if (!outcome->done) throw std::runtime_error("task did not finish within 20 s");
  if (outcome->error) std::rethrow_exception(outcome->error);
  return std::move(*outcome->value);
}

// One small tile, then 8 MiB of tile data nobody asks for.
Bytes bigArchive() {
  testing::ArchiveParts p;
  p.root = testing::serializeDirectory({{0, 0, 3, 1}});
  p.tiles = {7, 8, 9};
  // Growing keeps the first three bytes and fills the rest with 1, so a wrong offset or length
  // shows up in the tile's contents.
  p.tiles.resize(std::size_t{8} << 20, 1);
  return testing::buildArchive(p);
}

TEST(NetworkRangeClientTest, ReadsTilesThroughByteRanges) {
  app();
  testing::LocalRangeServer server(bigArchive());
  QNetworkAccessManager network;
  NetworkRangeClient client(network);
  auto source = await(PmTilesVectorTileProvider::open(server.url(), client));
  const TileResponse tile = await(source->load(TileKey(0, 0, 0), CancellationToken::none()));
  ASSERT_TRUE(tile.isData());
  EXPECT_EQ(*tile.bytes, (Bytes{7, 8, 9}));
  // One request to open the archive and one for the tile. The first asks for 16384 bytes, so the 8
  // MiB of filler stays on the server.
  ASSERT_EQ(server.ranges.size(), 2u);
  EXPECT_EQ(server.ranges[0], "bytes=0-16383");
}

TEST(NetworkRangeClientTest, AHostIgnoringRangesIsCutOffAtTheLimit) {
  app();
  testing::LocalRangeServer server(bigArchive());
  server.ignoreRanges = true;
  QNetworkAccessManager network;
  NetworkRangeClient client(network);
  // The server replies 200 with over 8 MiB to a request for 100 bytes. The client must stop at the
  // limit and set truncated, so callers can tell a cut body from a whole one.
  const HttpAnswer a = await(client.get(server.url(), std::string("bytes=0-99"), 100));
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body.size(), 100u);
  EXPECT_TRUE(a.truncated);
  // The source still opens from the start of the body and slices its tile.
  auto source = await(PmTilesVectorTileProvider::open(server.url(), client));
  const TileResponse tile = await(source->load(TileKey(0, 0, 0), CancellationToken::none()));
  ASSERT_TRUE(tile.isData());
  EXPECT_EQ(*tile.bytes, (Bytes{7, 8, 9}));
}

TEST(NetworkRangeClientTest, RefusesOtherSchemesAndReportsUnreachableHosts) {
  app();
  QNetworkAccessManager network;
  NetworkRangeClient client(network, std::chrono::seconds(5));
  EXPECT_THROW(await(client.get("file:///etc/passwd", std::nullopt, 10)), HttpClientError);
  // A port nothing listens on (the server is closed again at once).
  std::string closed;
  {
    // Lives only for this block: the URL is copied out, then the destructor closes the port.
    testing::LocalRangeServer server({});
    closed = server.url();
  }
  try {
    await(client.get(closed + "?access_token=secret", std::nullopt, 10));
    ADD_FAILURE() << "no error";
  } catch (const HttpClientError& e) {
    // The query carries a credential, and error texts tend to end up in logs, so the message must
    // not repeat it.
    const std::string message = e.what();
    EXPECT_EQ(message.find("secret"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tilevane
