#include "core/net/qt_http_client.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <optional>

#include "core/net/http_client_provider.h"
#include "core/qt_app.h"
#include "core/time/virtual_time.h"
#include "support/event_loop.h"
#include "support/http/local_http_server.h"

namespace orvanta::net {
namespace {

using orvanta::testing::HttpRequest;
using orvanta::testing::LocalHttpServer;
using orvanta::testing::processEventsUntil;
using Request = orvanta::net::HttpRequest;

// The outcome of one send, filled in when its task ends.
struct Outcome {
  std::optional<HttpResponse> response;
  std::optional<HttpError> error;
  bool done = false;
};

std::shared_ptr<Outcome> start(HttpClient& client, Request request) {
  auto outcome = std::make_shared<Outcome>();
  [](HttpClient& c, Request r, std::shared_ptr<Outcome> o) -> QCoro::Task<void> {
    try {
      o->response = co_await c.send(std::move(r));
    } catch (const HttpError& e) {
      o->error = e;
    }
    o->done = true;
  }(client, std::move(request), outcome);
  return outcome;
}

std::shared_ptr<Outcome> sendAndWait(HttpClient& client, Request request) {
  auto outcome = start(client, std::move(request));
  EXPECT_TRUE(processEventsUntil([&] { return outcome->done; }, 10000));
  return outcome;
}

QByteArray answer(int status, const QByteArray& reason, const QByteArray& body, const QByteArray& extraHeaders = {}) {
  return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Length: " +
         QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

QUrl urlOf(const LocalHttpServer& server, const char* path = "/") {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QString::fromLatin1(path)));
}

class NetHttpClient : public ::testing::Test {
 protected:
  NetHttpClient() { orvanta::testing::qtApp(); }
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  QtHttpClient client_{time_};
};

TEST_F(NetHttpClient, ConditionalGetRoundTripsTheEntityTag) {
  std::vector<QByteArray> sentTags;
  LocalHttpServer server([&](const HttpRequest& r) {
    sentTags.push_back(r.header("if-none-match"));
    if (r.header("if-none-match") == "\"v1\"") return answer(304, "Not Modified", {}, "ETag: \"v1\"\r\n");
    return answer(200, "OK", R"({"a":1})", "ETag: \"v1\"\r\nContent-Type: application/json\r\n");
  });
  const auto first = sendAndWait(client_, Request::conditionalGet(urlOf(server, "/feed"), std::nullopt));
  ASSERT_TRUE(first->response) << (first->error ? first->error->what() : "");
  EXPECT_EQ(first->response->status, 200);
  EXPECT_EQ(first->response->body, R"({"a":1})");
  const auto etag = first->response->etag();
  ASSERT_EQ(etag, QByteArray("\"v1\""));

  const auto second = sendAndWait(client_, Request::conditionalGet(urlOf(server, "/feed"), etag));
  ASSERT_TRUE(second->response);
  EXPECT_TRUE(second->response->isNotModified());
  EXPECT_TRUE(second->response->body.isEmpty());
  EXPECT_EQ(sentTags, (std::vector<QByteArray>{QByteArray(), "\"v1\""}));
}

TEST_F(NetHttpClient, EveryStatusIsAnAnswerNotAnError) {
  // A 304 the client did not ask for and server errors reach the caller as
  // they are; judging them is the caller's business.
  for (const auto& [status, reason] : std::vector<std::pair<int, QByteArray>>{
           {304, "Not Modified"}, {400, "Bad Request"}, {401, "Unauthorized"}, {404, "Not Found"},
           {409, "Conflict"}, {418, "Teapot"}, {429, "Too Many Requests"}, {500, "Internal Server Error"},
           {503, "Unavailable"}}) {
    LocalHttpServer server([&](const HttpRequest&) { return answer(status, reason, status == 304 ? "" : "oops"); });
    const auto outcome = sendAndWait(client_, Request::get(urlOf(server)));
    ASSERT_TRUE(outcome->response) << status << (outcome->error ? outcome->error->what() : "");
    EXPECT_EQ(outcome->response->status, status);
    EXPECT_EQ(outcome->response->body, status == 304 ? "" : "oops");
  }
}

TEST_F(NetHttpClient, AStalledBodyRunsIntoTheWholeRequestDeadline) {
  bool asked = false;
  LocalHttpServer server([&](const HttpRequest&) {
    asked = true;
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly the first bytes");
  });
  const auto outcome = start(client_, Request::get(urlOf(server)).withDeadline(std::chrono::seconds(15)));
  ASSERT_TRUE(processEventsUntil([&] { return asked; }));
  processEventsUntil([] { return false; }, 50);
  time_->advance(std::chrono::milliseconds(14999));
  processEventsUntil([] { return false; }, 50);
  EXPECT_FALSE(outcome->done);
  time_->advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(processEventsUntil([&] { return outcome->done; }));
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->kind(), HttpErrorKind::timedOut);
  EXPECT_TRUE(outcome->error->isConnectionError());
}

TEST_F(NetHttpClient, HeadDeadlineAndIdleTimeoutStopSilentServers) {
  LocalHttpServer silent([](const HttpRequest&) { return QByteArray(); });
  Request noHead = Request::get(urlOf(silent)).withDeadline({});
  noHead.headDeadline = std::chrono::seconds(15);
  const auto a = start(client_, noHead);
  processEventsUntil([] { return false; }, 50);
  time_->advance(std::chrono::seconds(15));
  ASSERT_TRUE(processEventsUntil([&] { return a->done; }));
  ASSERT_TRUE(a->error);
  EXPECT_EQ(a->error->kind(), HttpErrorKind::timedOut);

  bool asked = false;
  LocalHttpServer stalling([&](const HttpRequest&) {
    asked = true;
    return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
  });
  Request idle = Request::get(urlOf(stalling)).withDeadline({});
  idle.idleTimeout = std::chrono::seconds(30);
  std::size_t streamed = 0;
  idle.onChunk = [&](QByteArrayView chunk) { streamed += std::size_t(chunk.size()); };
  const auto b = start(client_, idle);
  ASSERT_TRUE(processEventsUntil([&] { return asked && streamed == 3; }));
  time_->advance(std::chrono::seconds(29));
  processEventsUntil([] { return false; }, 50);
  EXPECT_FALSE(b->done);
  time_->advance(std::chrono::seconds(1));
  ASSERT_TRUE(processEventsUntil([&] { return b->done; }));
  ASSERT_TRUE(b->error);
  EXPECT_EQ(b->error->kind(), HttpErrorKind::timedOut);
}

TEST_F(NetHttpClient, TheBodyCapHoldsWithAndWithoutAnAnnouncedLength) {
  const QByteArray big(4096, 'x');
  LocalHttpServer announced([&](const HttpRequest&) { return answer(200, "OK", big); });
  // Chunked: the length is known only while reading.
  LocalHttpServer chunked([&](const HttpRequest&) {
    QByteArray out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 4; ++i) out += "400\r\n" + QByteArray(1024, 'y') + "\r\n";
    return out + "0\r\n\r\n";
  });
  for (LocalHttpServer* server : {&announced, &chunked}) {
    const auto over = sendAndWait(client_, Request::get(urlOf(*server)).withMaxBodyBytes(1000));
    ASSERT_TRUE(over->error);
    EXPECT_EQ(over->error->kind(), HttpErrorKind::bodyTooLarge);
    const auto exact = sendAndWait(client_, Request::get(urlOf(*server)).withMaxBodyBytes(4096));
    ASSERT_TRUE(exact->response);
    EXPECT_EQ(exact->response->body.size(), 4096);
  }
}

TEST_F(NetHttpClient, SendsOnlyHttpAndHttps) {
  for (const char* text : {"file:///etc/passwd", "ftp://127.0.0.1/x", "/relative", "data:text/plain,hi", ""}) {
    const auto outcome = sendAndWait(client_, Request::get(QUrl(QString::fromLatin1(text))));
    ASSERT_TRUE(outcome->error) << text;
    EXPECT_EQ(outcome->error->kind(), HttpErrorKind::invalidUrl) << text;
  }
}

TEST_F(NetHttpClient, PostsJsonWithItsHeaders) {
  std::optional<HttpRequest> seen;
  LocalHttpServer server([&](const HttpRequest& r) {
    seen = r;
    return answer(204, "No Content", {});
  });
  const auto outcome =
      sendAndWait(client_, Request::postJson(urlOf(server, "/api/v2/x"), R"({"k":"v"})").withBearerToken("tok"));
  ASSERT_TRUE(outcome->response);
  EXPECT_EQ(outcome->response->status, 204);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->method, "POST");
  EXPECT_EQ(seen->path, "/api/v2/x");
  EXPECT_EQ(seen->header("content-type"), "application/json");
  EXPECT_EQ(seen->header("accept"), "application/json");
  EXPECT_EQ(seen->header("authorization"), "Bearer tok");
  EXPECT_EQ(seen->body, R"({"k":"v"})");
}

TEST_F(NetHttpClient, RedirectsStayWithinTheOriginAndNeverCarryAToken) {
  LocalHttpServer elsewhere([](const HttpRequest&) { return answer(200, "OK", "elsewhere"); });
  std::vector<QByteArray> paths;
  LocalHttpServer server([&](const HttpRequest& r) {
    paths.push_back(r.path);
    if (r.path == "/moved") return answer(302, "Found", {}, "Location: /target\r\n");
    if (r.path == "/away") return answer(302, "Found", {}, "Location: " + urlOf(elsewhere, "/x").toEncoded() + "\r\n");
    return answer(200, "OK", "target");
  });
  const auto same = sendAndWait(client_, Request::get(urlOf(server, "/moved")));
  ASSERT_TRUE(same->response);
  EXPECT_EQ(same->response->body, "target");
  EXPECT_EQ(same->response->url.path(), "/target");

  const auto away = sendAndWait(client_, Request::get(urlOf(server, "/away")));
  ASSERT_TRUE(away->error);
  EXPECT_EQ(away->error->kind(), HttpErrorKind::redirect);

  paths.clear();
  const auto withToken = sendAndWait(client_, Request::get(urlOf(server, "/moved")).withBearerToken("secret"));
  ASSERT_TRUE(withToken->response);
  EXPECT_EQ(withToken->response->status, 302);
  EXPECT_EQ(paths, std::vector<QByteArray>{"/moved"});
}

TEST_F(NetHttpClient, ConnectionFailuresNameTheAddressWithoutItsQuery) {
  quint16 closedPort = 0;
  {
    LocalHttpServer gone([](const HttpRequest&) { return QByteArray(); });
    closedPort = gone.port();
  }
  const QUrl url(QStringLiteral("http://127.0.0.1:%1/p?token=secret").arg(closedPort));
  const auto outcome = sendAndWait(client_, Request::get(url));
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->kind(), HttpErrorKind::connection);
  EXPECT_TRUE(outcome->error->isConnectionError());
  EXPECT_EQ(std::string(outcome->error->what()).find("secret"), std::string::npos) << outcome->error->what();
  EXPECT_EQ(outcome->error->url(), QStringLiteral("http://127.0.0.1:%1/p").arg(closedPort));
}

TEST_F(NetHttpClient, AbortTriggerAndCloseEndRequestsUnderWay) {
  LocalHttpServer silent([](const HttpRequest&) { return QByteArray(); });
  auto trigger = std::make_shared<HttpAbortTrigger>();
  Request aborted = Request::get(urlOf(silent));
  aborted.abortTrigger = trigger;
  const auto a = start(client_, aborted);
  processEventsUntil([] { return false; }, 30);
  trigger->abort();
  ASSERT_TRUE(processEventsUntil([&] { return a->done; }));
  ASSERT_TRUE(a->error);
  EXPECT_EQ(a->error->kind(), HttpErrorKind::aborted);
  // A trigger that already fired stops the request before it is sent.
  const auto again = sendAndWait(client_, aborted);
  ASSERT_TRUE(again->error);
  EXPECT_EQ(again->error->kind(), HttpErrorKind::aborted);

  const auto b = start(client_, Request::get(urlOf(silent)));
  processEventsUntil([] { return false; }, 30);
  client_.close();
  ASSERT_TRUE(processEventsUntil([&] { return b->done; }));
  ASSERT_TRUE(b->error);
  EXPECT_EQ(b->error->kind(), HttpErrorKind::closed);
  const auto later = sendAndWait(client_, Request::get(urlOf(silent)));
  ASSERT_TRUE(later->error);
  EXPECT_EQ(later->error->kind(), HttpErrorKind::closed);
}

TEST_F(NetHttpClient, StreamsTheHeadThenChunksAndKeepsNoBody) {
  LocalHttpServer server([](const HttpRequest&) { return answer(200, "OK", "0123456789"); });
  std::optional<HttpResponseHead> head;
  QByteArray streamed;
  bool chunkBeforeHead = false;
  Request request = Request::get(urlOf(server)).withHeader("accept-encoding", "identity");
  request.onHead = [&](const HttpResponseHead& h) { head = h; };
  request.onChunk = [&](QByteArrayView chunk) {
    chunkBeforeHead = chunkBeforeHead || !head;
    streamed.append(chunk);
  };
  const auto outcome = sendAndWait(client_, request);
  ASSERT_TRUE(outcome->response);
  ASSERT_TRUE(head);
  EXPECT_FALSE(chunkBeforeHead);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->contentLength, 10);
  EXPECT_EQ(streamed, "0123456789");
  EXPECT_TRUE(outcome->response->body.isEmpty());
}

TEST(NetHttpClientProvider, DisposingTheProviderClosesTheClient) {
  orvanta::testing::qtApp();
  auto time = std::make_shared<VirtualTime>();
  LocalHttpServer server([](const HttpRequest&) { return answer(200, "OK", "hi"); });
  std::shared_ptr<HttpClient> client;
  {
    state::ProviderContainer scope({timerServiceProvider.overrideWithValue(time)});
    client = scope.read(httpClientProvider);
    EXPECT_EQ(client, scope.read(httpClientProvider));
    const auto ok = sendAndWait(*client, Request::get(urlOf(server)));
    ASSERT_TRUE(ok->response);
  }
  const auto after = sendAndWait(*client, Request::get(urlOf(server)));
  ASSERT_TRUE(after->error);
  EXPECT_EQ(after->error->kind(), HttpErrorKind::closed);
}

}  // namespace
}  // namespace orvanta::net
