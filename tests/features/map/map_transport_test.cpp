/*
 * Runs MapTransport against two local servers on virtual time and checks what it sends, what it
 * caches and how failures change a source's status. Each test builds its own TransportFixture,
 * sets mapAnswer or streetAnswer to script a server, and calls iran() or street(), which turn the
 * event loop until the answer is there. It then reads the recorded requests, the response and the
 * status. Cache lifetimes, failure windows and request deadlines follow the one VirtualTime, so a
 * test moves them by advancing it and does not wait. The recorded request lists tell an answer
 * from the network apart from one the transport gave by itself.
 */
#include "features/map/data/map_transport.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/time/virtual_time.h"
#include "map_test_support.h"
#include "support/http/local_http_server.h"
#include "support/http/local_https_server.h"

namespace orvanta {
namespace {

using map_testing::await;
using std::chrono::seconds;
using testing::HttpRequest;
using testing::httpResponse;

constexpr Instant kTransportT0 = Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
// 64 characters, the same length as the second token in the probe test, so those two differ only
// in value.
const std::string kToken = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// A map server over TLS, a street tile server over plain HTTP, and a
// transport pointed at both, on virtual time.
struct TransportFixture {
  // First: TLS needs the application object.
  QCoreApplication& application = map_testing::app();
  // The answers and request lists stand before the servers because the servers' callbacks use
  // them: members are built in this order and destroyed in reverse, so a server is gone before
  // what it calls. Until a test sets an answer, requests get 404.
  std::function<QByteArray(const HttpRequest&)> mapAnswer = [](const HttpRequest&) { return httpResponse(404); };
  std::function<QByteArray(const HttpRequest&)> streetAnswer = [](const HttpRequest&) { return httpResponse(404); };
  std::vector<HttpRequest> mapRequests, streetRequests;
  // The request is recorded before the answer is made, so a test can see it arrive even when no
  // answer follows. mapAnswer is looked up on each call, so a test may replace it between
  // requests.
  testing::LocalHttpsServer mapServer{[this](const HttpRequest& r) {
    mapRequests.push_back(r);
    return mapAnswer(r);
  }};
  testing::LocalHttpServer streetServer{[this](const HttpRequest& r) {
    streetRequests.push_back(r);
    return streetAnswer(r);
  }};
  QTemporaryDir dir;
  std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(kTransportT0);
  std::shared_ptr<MapCache> cache;
  std::unique_ptr<MapTransport> transport;

  TransportFixture() {
    // The cache gets the same clock as the transport below, so one advance ages the entries and
    // moves the failure windows together.
    cache = std::make_shared<MapCache>(std::make_shared<MapDiskStore>(dir.path() + "/orvanta-map-v1"), time);
    MapEndpoints endpoints;
    // The ports come from the running servers, so the endpoints can only be filled in here, after
    // the members are built.
    endpoints.mapServer = QUrl(mapBase());
    endpoints.streetTemplate = streetBase() + "/{z}/{x}/{y}.png";
    endpoints.backendUrl = "https://api.test";
    transport = std::make_unique<MapTransport>(
        cache, MapTransport::Options{endpoints, time, time, testing::LocalHttpsServer::trustedSsl()});
  }
  QString mapBase() const { return "https://127.0.0.1:" + QString::number(mapServer.port()); }
  QString streetBase() const { return "http://127.0.0.1:" + QString::number(streetServer.port()); }
  QUrl mapUrl(const QString& path) const { return QUrl(mapBase() + path); }
  QUrl streetUrl(const QString& path) const { return QUrl(streetBase() + path); }

  // Always sends kToken along; tests of a missing or different token call the transport directly.
  // The wait is limited by await's 20 s of real time, which advancing the virtual clock does not
  // touch.
  MapResponse iran(const QString& path, bool cacheOnly = false, bool track = true) {
    return await(transport->resource(MapSource::iranVector, mapUrl(path), nullptr, cacheOnly, kToken, track));
  }
  MapResponse street(const QString& path) { return await(transport->resource(MapSource::osm, streetUrl(path))); }
  MapStatus status(MapSource source) { return transport->status(source).value(); }
};

QByteArray tileAnswer(const QByteArray& body, std::initializer_list<std::pair<QByteArray, QByteArray>> headers = {}) {
  return httpResponse(200, body, headers);
}

TEST(MapTransportOrigin, TheTokenGoesOnlyToTheMapServersHttpsOrigin) {
  TransportFixture f;
  f.mapAnswer = [](const HttpRequest&) { return tileAnswer("t"); };
  const QString port = QString::number(f.mapServer.port());
  const QString otherPort = QString::number(f.streetServer.port());
  // Each address differs from the map server's origin in one respect: host name, port, scheme, or
  // user details in front of the host. "localhost" leads to the same machine but is still another
  // origin, so it is refused too.
  for (const QString& url : {"https://localhost:" + port + "/t.pbf", "https://127.0.0.1:" + otherPort + "/t.pbf",
                             "http://127.0.0.1:" + port + "/t.pbf", "https://user@127.0.0.1:" + port + "/t.pbf",
                             "https://u:p@127.0.0.1:" + port + "/t.pbf", "ftp://127.0.0.1:" + port + "/t.pbf"}) {
    const auto response =
        await(f.transport->resource(MapSource::iranVector, QUrl(url), nullptr, false, kToken, true));
    EXPECT_EQ(response.status, 403) << url.toStdString();
  }
  EXPECT_EQ(await(f.transport->resource(MapSource::iranVector, f.mapUrl("/t.pbf"))).status, 403) << "no token";
  // TLS spoken to the plain HTTP port, or plain HTTP to the TLS port, need not show up as a parsed
  // request, so the transport's own count is checked besides the servers' lists.
  EXPECT_EQ(f.transport->sentCount(), 0);
  EXPECT_TRUE(f.mapRequests.empty() && f.streetRequests.empty());
  EXPECT_EQ(f.status(MapSource::iranVector), MapStatus::loading) << "a refusal before sending is no failure";

  // The counterpart to the refusals: the same path and token at the right origin do go out.
  ASSERT_EQ(f.iran("/t.pbf").status, 200);
  ASSERT_EQ(f.mapRequests.size(), 1u);
  EXPECT_EQ(f.mapRequests[0].header("authorization"), "Bearer " + QByteArray::fromStdString(kToken));
  EXPECT_EQ(f.mapRequests[0].header("user-agent"), "Orvanta (https://api.test/)");

  f.streetAnswer = [](const HttpRequest&) { return tileAnswer("png"); };
  ASSERT_EQ(f.street("/1/0/0.png").status, 200);
  EXPECT_FALSE(f.streetRequests.at(0).hasHeader("authorization"));
}

TEST(MapTransportOrigin, ARedirectIsAFailureAndItsTargetIsNeverContacted) {
  TransportFixture f;
  int stolen = 0;
  // This server differs from the map server in its port and would answer 200, so a followed
  // redirect would show in the status as well as in the count.
  testing::LocalHttpsServer elsewhere([&](const HttpRequest&) {
    ++stolen;
    return tileAnswer("t");
  });
  const QByteArray target = "https://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/t.pbf";
  f.mapAnswer = [&](const HttpRequest&) { return httpResponse(302, {}, {{"location", target}}); };
  const auto response = f.iran("/t.pbf");
  EXPECT_EQ(response.status, 302);
  EXPECT_EQ(stolen, 0);
  EXPECT_EQ(elsewhere.requestCount(), 0);
  // With the request above these make three failures, and no virtual time passes between them.
  f.iran("/t.pbf");
  f.iran("/t.pbf");
  EXPECT_EQ(f.status(MapSource::iranVector), MapStatus::unavailable) << "three redirects within 16 s";
}

TEST(MapTransportLimits, BodiesAreCappedAt8MiBWhileReading) {
  TransportFixture f;
  // Only the path ending in more.pbf gets one byte above the cap. With the cap at 8 MiB that is
  // 8,388,609 bytes against 8,388,608 for exact.pbf, so both sides of the limit are tested.
  f.mapAnswer = [](const HttpRequest& r) {
    return tileAnswer(QByteArray(MapTransport::kMaxBodyBytes + (r.path.endsWith("more.pbf") ? 1 : 0), 'x'));
  };
  EXPECT_EQ(f.iran("/exact.pbf").body.size(), MapTransport::kMaxBodyBytes);
  try {
    // A try block, since the message is checked and not just the type. An exception of another
    // type leaves the test body and fails it.
    await(f.transport->fetch(MapSource::iranVector, f.mapUrl("/more.pbf"), nullptr, {}, MapTransport::kMaxBodyBytes,
                             MapTransport::kTimeout, kToken));
    ADD_FAILURE() << "a body one byte over the cap was accepted";
  } catch (const MapFormatError& e) {
    EXPECT_STREQ(e.what(), "Map response too large");
  }
  // fetch throws for the oversized body, while resource turns the same error into a 503 answer.
  EXPECT_EQ(f.iran("/more.pbf").status, 503);
}

TEST(MapTransportLimits, ARequestEndsAtItsDeadlineOnVirtualTime) {
  TransportFixture f;
  f.mapAnswer = [](const HttpRequest&) { return QByteArray(); };  // never answers
  // await calls this after each turn of the loop while the task is unfinished, so every turn
  // counts as half a second for the transport.
  const auto tick = [&] { f.time->advance(std::chrono::milliseconds(500)); };
  try {
    await(f.transport->fetch(MapSource::iranVector, f.mapUrl("/slow.pbf"), nullptr, {}, MapTransport::kMaxBodyBytes,
                             MapTransport::kTimeout, kToken),
          tick);
    ADD_FAILURE() << "no time-out";
  } catch (const MapTimeoutError& e) {
    EXPECT_STREQ(e.what(), "Map request timed out");
    EXPECT_EQ(e.duration(), seconds(7));
  }
  // At 500 ms a turn, 14 turns reach the 7 s deadline; the bound of 8 s leaves two more turns for
  // the error to come through.
  EXPECT_LE(f.time->now() - kTransportT0, seconds(8));
  const auto response = await(
      f.transport->resource(MapSource::iranVector, f.mapUrl("/slow2.pbf"), nullptr, false, kToken, true), tick);
  EXPECT_EQ(response.status, 503);
}

TEST(MapTransportLimits, CancellingAbortsTheRequestAndIsNoFailure) {
  TransportFixture f;
  f.mapAnswer = [](const HttpRequest&) { return QByteArray(); };
  auto cancel = std::make_shared<MapCancel>();
  bool cancelled = false;
  // Unlike a time-out or an oversized body, which resource answers with 503, a cancelled request
  // reaches the caller as an exception.
  EXPECT_THROW(await(f.transport->resource(MapSource::iranVector, f.mapUrl("/t.pbf"), cancel, false, kToken, true),
                     [&] {
                       // Waits until the server has recorded the request, so that the cancel hits
                       // one already under way; the flag keeps later turns from cancelling again.
                       if (!f.mapRequests.empty() && !cancelled) {
                         cancelled = true;
                         cancel->cancel();
                       }
                     }),
               MapRequestAborted);
  EXPECT_EQ(f.status(MapSource::iranVector), MapStatus::loading);
}

TEST(MapTransportCache, FreshEntriesAnswerWithoutTheNetworkAndStaleOnesRevalidate) {
  TransportFixture f;
  f.streetAnswer = [](const HttpRequest& r) {
    // The 304 is given only when the request carries the stored etag, so the second request must
    // be a conditional one to get it.
    if (r.header("if-none-match") == "\"v1\"") {
      return httpResponse(304, {}, {{"cache-control", "max-age=60"}, {"etag", "\"v1\""}});
    }
    // An age of 2 uses up part of the max-age of 10, which leaves the entry fresh for 8 s.
    return tileAnswer("png-1", {{"cache-control", "max-age=10"}, {"etag", "\"v1\""}, {"age", "2"},
                                {"content-type", "image/png"}, {"x-private", "no"}});
  };
  EXPECT_EQ(f.street("/1/1/1.png").body, "png-1");
  EXPECT_EQ(f.status(MapSource::osm), MapStatus::online);
  EXPECT_EQ(f.street("/1/1/1.png").body, "png-1");
  EXPECT_EQ(f.streetRequests.size(), 1u) << "fresh: no request";

  // 9 s is past the 8 s that remain but within the full 10 s, so a second request is sent only if
  // the age header was counted.
  f.time->advance(seconds(9));
  const auto revalidated = f.street("/1/1/1.png");
  ASSERT_EQ(f.streetRequests.size(), 2u);
  // The caller sees 200 with the stored body, not the 304. The headers are merged: the new max-age
  // replaces the old one, and the first answer's age must go, or it would shorten the new
  // lifetime.
  EXPECT_EQ(revalidated.status, 200);
  EXPECT_EQ(revalidated.body, "png-1");
  EXPECT_FALSE(revalidated.headers.contains("age"));
  EXPECT_EQ(revalidated.headers.get("cache-control"), "max-age=60");
  EXPECT_FALSE(revalidated.headers.contains("x-private"));
  // 59 s after the revalidation is within its 60 s. Counted from the first answer it would be 68
  // s, and a third request would go out.
  f.time->advance(seconds(59));
  f.street("/1/1/1.png");
  EXPECT_EQ(f.streetRequests.size(), 2u) << "the 304's lifetime counts from the revalidation";
}

TEST(MapTransportHealth, ThreeFailuresWithin16SecondsBlockTheSourceFor45Seconds) {
  TransportFixture f;
  f.streetAnswer = [](const HttpRequest&) { return httpResponse(500); };
  f.street("/a.png");
  f.time->advance(seconds(5));
  f.street("/a.png");
  EXPECT_EQ(f.status(MapSource::osm), MapStatus::loading);
  // The failures now lie at 0, 5 and 15 s, so all three fall within 16 s; the two before were not
  // enough.
  f.time->advance(seconds(10));
  f.street("/a.png");
  EXPECT_EQ(f.status(MapSource::osm), MapStatus::unavailable);
  const auto sent = f.streetRequests.size();
  // The block runs from the third failure at 15 s. At 59 s it still holds, and the 503 is the
  // transport's own, as the server would say 500; at 60 s the 45 s are over. The refused call in
  // between does not prolong the block.
  f.time->advance(seconds(44));
  EXPECT_EQ(f.street("/a.png").status, 503);
  EXPECT_EQ(f.streetRequests.size(), sent) << "blocked: nothing sent";
  f.time->advance(seconds(1));
  f.streetAnswer = [](const HttpRequest&) { return tileAnswer("ok"); };
  EXPECT_EQ(f.street("/a.png").status, 200);
  EXPECT_EQ(f.status(MapSource::osm), MapStatus::online);

  TransportFixture g;
  g.streetAnswer = [](const HttpRequest&) { return httpResponse(500); };
  // The failures come at 0, 17, 34, 51 and 68 s, so no 16 s window holds more than one.
  for (int i = 0; i < 5; ++i) {
    g.street("/a.png");
    g.time->advance(seconds(17));
  }
  EXPECT_EQ(g.status(MapSource::osm), MapStatus::loading) << "failures 17 s apart never block";
}

TEST(MapTransportHealth, AnswersCountByKindAndSource) {
  struct Case {
    const char* name;
    MapSource source;
    QByteArray answer;
    QString path;
    int status;
    MapStatus after;  // following three such answers
  };
  // A 204 is a normal answer from the map server, counting neither as success nor as failure, but
  // a failure from the street map. A 200 whose body cannot be what was asked for becomes 502: HTML
  // or JSON by its content type, an array in place of the sprite's JSON, or nothing at all.
  const Case cases[] = {
      {"map server 401", MapSource::iranVector, httpResponse(401), "/t.pbf", 401, MapStatus::unauthorized},
      {"map server 204", MapSource::iranVector, httpResponse(204), "/t.pbf", 204, MapStatus::loading},
      {"street 204", MapSource::osm, httpResponse(204), "/t.png", 204, MapStatus::unavailable},
      {"html with 200", MapSource::osm, tileAnswer("<html>", {{"content-type", "text/html; charset=utf-8"}}), "/t.png",
       502, MapStatus::unavailable},
      {"json from the street map", MapSource::osm, tileAnswer("{}", {{"content-type", "application/json"}}), "/t.png",
       502, MapStatus::unavailable},
      {"json array from the map server", MapSource::iranVector, tileAnswer("[]"), "/sprite.json", 502,
       MapStatus::unavailable},
      {"empty 200", MapSource::iranVector, tileAnswer(""), "/t.pbf", 502, MapStatus::unavailable},
  };
  for (const Case& c : cases) {
    // A new fixture for each case, so that failures of one case do not count in the next.
    TransportFixture f;
    f.mapAnswer = f.streetAnswer = [&](const HttpRequest&) { return c.answer; };
    int status = 0;
    for (int i = 0; i < 3; ++i) {
      status = c.source == MapSource::osm ? f.street(c.path).status : f.iran(c.path).status;
      if (i == 0) EXPECT_EQ(status, c.status) << c.name;
    }
    EXPECT_EQ(f.status(c.source), c.after) << c.name;
  }
}

TEST(MapTransportStyle, TheStyleIsAlwaysRevalidatedAndItsFreshCopyServedWhenTheServerFails) {
  TransportFixture f;
  int calls = 0;
  f.mapAnswer = [&](const HttpRequest&) {
    ++calls;
    // The copy stays fresh for 600 s and the clock never moves here, so each later request comes
    // from the rule for styles and not from expiry.
    if (calls == 1) return tileAnswer("{\"version\":8}", {{"content-type", "application/json"}, {"cache-control", "max-age=600"}});
    if (calls == 2) return httpResponse(500);
    return httpResponse(401);
  };
  const QString style = "/styles/iran/style.json";
  EXPECT_EQ(f.iran(style, false, false).status, 200);
  const auto second = f.iran(style, false, false);
  EXPECT_EQ(calls, 2) << "asked again although fresh";
  EXPECT_EQ(second.status, 200);
  EXPECT_EQ(second.body, "{\"version\":8}");
  // The copy is still fresh, yet the 401 gets through, where the 500 before it was covered. The
  // status changes even though these calls pass false for track.
  EXPECT_EQ(f.iran(style, false, false).status, 401) << "a refused token is never covered by the cache";
  EXPECT_EQ(f.status(MapSource::iranVector), MapStatus::unauthorized) << "the style's refusal always counts";
  // The server would answer 401 by now, so a 200 can only come from the cache.
  EXPECT_EQ(f.iran(style, true, false).status, 200) << "cache-only mode serves the fresh style";
}

TEST(MapTransportStyle, StaleEntriesAreNotServedWhileBlockedOrInCacheOnlyMode) {
  TransportFixture f;
  f.mapAnswer = [](const HttpRequest&) { return tileAnswer("t", {{"cache-control", "max-age=5"}}); };
  ASSERT_EQ(f.iran("/t.pbf").status, 200);
  // One second past the max-age of 5, so the entry is still stored but stale.
  f.time->advance(seconds(6));
  EXPECT_EQ(f.iran("/t.pbf", true).status, 503);
  f.mapAnswer = [](const HttpRequest&) { return httpResponse(500); };
  f.iran("/u.pbf");
  f.iran("/u.pbf");
  ASSERT_EQ(f.status(MapSource::iranVector), MapStatus::unavailable);
  // The stale body is not used as a stopgap: a blocked source gives 503 for it.
  EXPECT_EQ(f.iran("/t.pbf").status, 503);
}

TEST(MapTransportProbe, OneProbePerTokenWithin45Seconds) {
  TransportFixture f;
  // Only /health answers 200, so an online result shows that the probe asked that path.
  f.mapAnswer = [](const HttpRequest& r) { return r.path == "/health" ? httpResponse(200, "ok") : httpResponse(404); };
  EXPECT_EQ(await(f.transport->checkIran(kToken)), MapStatus::online);
  EXPECT_EQ(await(f.transport->checkIran(kToken)), MapStatus::online);
  EXPECT_EQ(f.mapRequests.size(), 1u);
  // The result is kept per token: another token is probed at once, inside the first one's 45 s,
  // and gets its own verdict.
  const std::string other(64, 'e');
  f.mapAnswer = [](const HttpRequest&) { return httpResponse(403); };
  EXPECT_EQ(await(f.transport->checkIran(other)), MapStatus::unauthorized);
  EXPECT_EQ(f.mapRequests.size(), 2u);
  EXPECT_EQ(await(f.transport->checkIran("")), MapStatus::unauthorized);
  // At 45 s the kept result no longer counts, so the server's new answer is seen. The three
  // requests are the first probe, the other token's and this one.
  f.time->advance(seconds(45));
  f.mapAnswer = [](const HttpRequest&) { return httpResponse(503); };
  EXPECT_EQ(await(f.transport->checkIran(kToken)), MapStatus::unavailable);
  EXPECT_EQ(f.mapRequests.size(), 3u);
  EXPECT_EQ(f.status(MapSource::iranVector), MapStatus::loading) << "the probe leaves the health alone";
}

TEST(MapTransportClient, ServesOnlyUnrangedGets) {
  TransportFixture f;
  f.mapAnswer = [](const HttpRequest&) { return tileAnswer("tile"); };
  auto client = f.transport->imagery(false, kToken);
  EXPECT_EQ(await(client->send("POST", f.mapUrl("/t.pbf"))).status, 405);
  EXPECT_THROW(await(client->get(f.mapUrl("/a.pmtiles").toString().toStdString(), "bytes=0-99", 100)),
               tilevane::HttpClientError);
  EXPECT_TRUE(f.mapRequests.empty());
  // The body "tile" has four bytes and the limit is three: here the answer is cut and marked
  // truncated, while fetch throws when its cap is passed.
  const auto answer = await(client->get(f.mapUrl("/t.pbf").toString().toStdString(), std::nullopt, 3));
  EXPECT_EQ(answer.status, 200);
  EXPECT_TRUE(answer.truncated);
}

TEST(MapTransportSecrets, TheTokenAppearsInNoLogLineCacheFileNameOrRecord) {
  // Static because the message handler must be a plain function, so its lambda cannot capture;
  // cleared since a static list would keep lines from an earlier run of the test.
  static QStringList logged;
  logged.clear();
  const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    logged << message;
  });
  {
    // The fixture lives in its own block so that it is torn down while the handler is still in
    // place, and messages from its end are collected too.
    TransportFixture f;
    f.mapAnswer = [](const HttpRequest& r) {
      if (r.path == "/t.pbf") return tileAnswer("tile", {{"etag", "\"e\""}});
      return httpResponse(500);
    };
    f.iran("/t.pbf");
    f.iran("/broken.pbf");
    await(f.transport->checkIran(kToken));
    // Lets pending writes finish, or the listing below could miss a file.
    f.cache->waitForDisk();
    QDirIterator it(f.dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
      const QString path = it.next();
      ++files;
      EXPECT_FALSE(path.contains(QString::fromStdString(kToken)));
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_FALSE(file.readAll().contains(QByteArray::fromStdString(kToken))) << path.toStdString();
    }
    // Only the tile that came with 200 is stored; the two 500 answers leave no file. The count
    // also shows that the loop had a file to look into.
    EXPECT_EQ(files, 1);
  }
  qInstallMessageHandler(previous);
  for (const QString& line : logged) EXPECT_FALSE(line.contains(QString::fromStdString(kToken))) << line.toStdString();
}

}  // namespace
}  // namespace orvanta
