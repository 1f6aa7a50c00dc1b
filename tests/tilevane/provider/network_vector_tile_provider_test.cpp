// The HTTP tile source over a scripted client and virtual time: its status
// table, retries and their pauses, one request per URL, cancellation and
// disposal.
#include "tilevane/provider/network_vector_tile_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/time/virtual_time.h"
#include "tilevane/cache/shared_future.h"

namespace tilevane {
namespace {

using namespace std::chrono_literals;

// Every GET waits until the test answers it.
class ScriptedClient final : public RangeHttpClient {
 public:
  // One recorded request with the promise that will answer it. Held by shared_ptr so that both the
  // test and the suspended coroutine can reach it while the list grows.
  struct Call {
    std::string url;
    std::size_t maxBodyBytes = 0;
    SharedPromise<HttpAnswer> answer;
  };

  // Records the call before suspending, so a test can count requests as soon as a load has
  // started.
  QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string>, std::size_t maxBodyBytes,
                              HttpHeaders) override {
    auto call = std::make_shared<Call>();
    call->url = url;
    call->maxBodyBytes = maxBodyBytes;
    calls.push_back(call);
    const SharedFuture<HttpAnswer> answer = call->answer.future();
    co_return co_await answer;
  }

  void answer(std::size_t i, int status, std::string body = {}) {
    calls.at(i)->answer.setValue(HttpAnswer{status, std::vector<std::uint8_t>(body.begin(), body.end()), false});
  }
  // The exception surfaces at the co_await in get, which looks to the provider like a connection
  // that failed without any HTTP status.
  void fail(std::size_t i) { calls.at(i)->answer.setError(std::make_exception_ptr(HttpClientError("refused"))); }

  std::vector<std::shared_ptr<Call>> calls;
};

// A task's result once it has one; the task runs on its own meanwhile.
template <typename T>
struct PendingAnswer {
  // The slot is shared, because startTask returns this object by value while the coroutine still
  // has to fill in the result.
  std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
  bool done() const { return value->has_value(); }
  // Valid only once done() is true; before that the optional is empty and reading it is undefined.
  const T& get() const { return **value; }
};
// QCoro tasks start running when created, so by the time this returns the load has gone as far as
// its first wait and its request is already visible in the client. An answer given later resumes
// it within the same call, with no event loop involved.
template <typename T>
PendingAnswer<T> startTask(QCoro::Task<T> task) {
  PendingAnswer<T> pending;
  [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<void> {
    out->emplace(co_await std::move(t));
  }(std::move(task), pending.value);
  return pending;
}

// The provider receives a raw pointer to client and a log callback capturing this, so the harness
// must outlive every provider it makes. The tests declare it first for that reason.
struct SourceHarness {
  std::shared_ptr<orvanta::VirtualTime> time = std::make_shared<orvanta::VirtualTime>();
  ScriptedClient client;
  std::vector<std::string> log;
  std::unique_ptr<NetworkVectorTileProvider> provider(int retries = NetworkVectorTileProvider::kDefaultRetries,
                                                      std::string urlTemplate = "https://t.example/{z}/{x}/{y}.pbf") {
    return std::make_unique<NetworkVectorTileProvider>(urlTemplate, 14, 0, &client, retries, time,
                                                       [this](const std::string& m) { log.push_back(m); });
  }
};

TEST(NetworkVectorTileProvider, AnswersByStatusWithoutRetryingWhatCannotChange) {
  // An empty 200 counts as a missing tile, just like 204, 404 and 410, even if a 404 carries a
  // body. 401 and 403 are errors, but final ones.
  struct Case {
    int status;
    std::string body;
    TileResponse::Kind kind;
  } cases[] = {
      {200, "tile", TileResponse::Kind::kData},      {200, "", TileResponse::Kind::kNotFound},
      {204, "", TileResponse::Kind::kNotFound},      {404, "x", TileResponse::Kind::kNotFound},
      {410, "", TileResponse::Kind::kNotFound},      {401, "", TileResponse::Kind::kError},
      {403, "denied", TileResponse::Kind::kError},
  };
  for (const auto& c : cases) {
    SourceHarness h;
    auto provider = h.provider();
    auto pending = startTask(provider->load(TileKey(3, 2, 1), CancellationToken::none()));
    ASSERT_EQ(h.client.calls.size(), 1u);
    EXPECT_EQ(h.client.calls[0]->url, "https://t.example/3/2/1.pbf");
    // Each request is capped at 8 MiB, that is 8388608 bytes.
    EXPECT_EQ(h.client.calls[0]->maxBodyBytes, std::size_t{8} << 20);
    h.client.answer(0, c.status, c.body);
    // Virtual time has not moved since the answer, so a result here proves that no retry pause was
    // started.
    ASSERT_TRUE(pending.done()) << c.status << " answers at once, without a retry";
    EXPECT_EQ(pending.get().kind, c.kind) << c.status;
    if (c.kind == TileResponse::Kind::kData) {
      EXPECT_EQ(std::string(pending.get().bytes->begin(), pending.get().bytes->end()), c.body);
    }
    EXPECT_EQ(h.client.calls.size(), 1u) << c.status;
    if (c.status == 401 || c.status == 403) {
      // A refusal leaves one log line naming the status and the tile's URL.
      ASSERT_EQ(h.log.size(), 1u);
      EXPECT_EQ(h.log[0], "tile request unauthorized (" + std::to_string(c.status) + "): https://t.example/3/2/1.pbf");
    }
  }
}

TEST(NetworkVectorTileProvider, RetriesFailuresAfter250And500MsThenGivesAnError) {
  SourceHarness h;
  auto provider = h.provider();
  auto pending = startTask(provider->load(TileKey(1, 0, 0), CancellationToken::none()));
  h.client.answer(0, 500);
  // Stops 1 ms short of the pause to pin its length from both sides: attempts start at 0, 250 and
  // 750 ms.
  h.time->advance(249ms);
  EXPECT_EQ(h.client.calls.size(), 1u);
  h.time->advance(1ms);
  ASSERT_EQ(h.client.calls.size(), 2u) << "second attempt 250 ms later";
  // A thrown client error uses up an attempt just as the 500 before it did, and the next pause
  // doubles to 500 ms.
  h.client.fail(1);
  h.time->advance(499ms);
  EXPECT_EQ(h.client.calls.size(), 2u);
  h.time->advance(1ms);
  ASSERT_EQ(h.client.calls.size(), 3u) << "third attempt 500 ms later";
  h.client.answer(2, 502);
  ASSERT_TRUE(pending.done());
  EXPECT_EQ(pending.get().kind, TileResponse::Kind::kError);
  // Three failures give a single log line, written after the last one and carrying its status,
  // 502.
  ASSERT_EQ(h.log.size(), 1u);
  EXPECT_EQ(h.log[0], "tile request failed: https://t.example/1/0/0.pbf (HTTP 502)");
  // No timer may be left behind once the load has ended.
  EXPECT_EQ(h.time->pendingCount(), 0u);
}

TEST(NetworkVectorTileProvider, ASecondAttemptCanBringTheTileAndNoRetriesMeansOneAttempt) {
  SourceHarness h;
  auto provider = h.provider();
  auto pending = startTask(provider->load(TileKey(1, 0, 0), CancellationToken::none()));
  h.client.answer(0, 500);
  h.time->advance(250ms);
  h.client.answer(1, 200, "late");
  ASSERT_TRUE(pending.done());
  EXPECT_TRUE(pending.get().isData());

  SourceHarness once;
  // Zero counts retries, not attempts: the first request still goes out, and its failure ends the
  // load without a pause.
  auto single = once.provider(0);
  auto failed = startTask(single->load(TileKey(1, 0, 0), CancellationToken::none()));
  once.client.answer(0, 500);
  ASSERT_TRUE(failed.done());
  EXPECT_EQ(failed.get().kind, TileResponse::Kind::kError);
  EXPECT_EQ(once.time->pendingCount(), 0u);
}

TEST(NetworkVectorTileProvider, LoadsOfOneUrlShareARequestThatLastsWhileAnyCallerWaits) {
  SourceHarness h;
  auto provider = h.provider();
  auto a = std::make_shared<CancellationToken>();
  auto b = std::make_shared<CancellationToken>();
  auto first = startTask(provider->load(TileKey(2, 1, 1), a));
  auto second = startTask(provider->load(TileKey(2, 1, 1), b));
  // Uses the token of the second load but another URL, so three loads make two requests.
  auto other = startTask(provider->load(TileKey(2, 1, 2), b));
  ASSERT_EQ(h.client.calls.size(), 2u) << "one request per URL";
  // Cancels one of the two callers. The request must go on for the other, and the cancelled caller
  // still receives the shared answer.
  a->cancel();
  h.client.answer(0, 200, "shared");
  ASSERT_TRUE(first.done() && second.done());
  EXPECT_TRUE(second.get().isData()) << "one caller still waited";
  EXPECT_EQ(first.get().bytes, second.get().bytes) << "both get the one answer";
  // The remaining flight is the request for 2/1/2.
  EXPECT_EQ(provider->flightCount(), 1u);

  // This token was the only one behind the second request, so even a 200 with a body ends as
  // cancelled. The load that shared the token earlier is finished and unaffected.
  b->cancel();
  h.client.answer(1, 200, "too late");
  ASSERT_TRUE(other.done());
  EXPECT_EQ(other.get().kind, TileResponse::Kind::kCancelled) << "cancelled in flight, whatever the status";
  EXPECT_EQ(provider->flightCount(), 0u);
}

TEST(NetworkVectorTileProvider, DisposalEndsLoadsAsCancelledAndLetsGoOfAnOwnClientOnce) {
  SourceHarness h;
  auto provider = h.provider();
  auto pending = startTask(provider->load(TileKey(0, 0, 0), CancellationToken::none()));
  provider->dispose();
  // A second disposal must change nothing, here and for the provider with its own client below.
  provider->dispose();
  EXPECT_TRUE(provider->isDisposed());
  // The answer comes after disposal and would have been a tile; the waiting load must still end,
  // and as cancelled.
  h.client.answer(0, 200, "tile");
  ASSERT_TRUE(pending.done());
  EXPECT_EQ(pending.get().kind, TileResponse::Kind::kCancelled);
  auto after = startTask(provider->load(TileKey(0, 0, 0), CancellationToken::none()));
  ASSERT_TRUE(after.done());
  EXPECT_EQ(after.get().kind, TileResponse::Kind::kCancelled);
  // The load started after disposal ended without reaching the client, so the count stays at the
  // one earlier request.
  EXPECT_EQ(h.client.calls.size(), 1u);
  EXPECT_FALSE(provider->ownsClient()) << "a client handed in stays its owner's";

  // With no client passed in, the provider makes its own and has to close it on disposal.
  NetworkVectorTileProvider own("https://t.example/{z}/{x}/{y}.pbf", 14, 0);
  EXPECT_TRUE(own.ownsClient());
  EXPECT_TRUE(own.hasOpenOwnClient());
  own.dispose();
  own.dispose();
  EXPECT_FALSE(own.hasOpenOwnClient());
}

TEST(NetworkVectorTileProvider, FillsEveryPlaceholderAndKeepsTheTemplateAsItsCacheKey) {
  // Both {z} are replaced, in the path and in the query, while the unknown {s} stays as written.
  EXPECT_EQ(NetworkVectorTileProvider::tileUrl("https://a/{z}/{x}/{y}?z={z}&s={s}", TileKey(12, 2650, 1612)),
            "https://a/12/2650/1612?z=12&s={s}");
  SourceHarness h;
  auto provider = h.provider(2, "https://a/fixed.pbf");
  EXPECT_EQ(provider->cacheKey(), "https://a/fixed.pbf");
  auto a = startTask(provider->load(TileKey(1, 0, 0), CancellationToken::none()));
  auto b = startTask(provider->load(TileKey(5, 3, 3), CancellationToken::none()));
  // Requests are joined by their finished URL, not by tile key, so two different tiles wait on one
  // call and its answer completes both.
  ASSERT_EQ(h.client.calls.size(), 1u) << "a template without placeholders names one URL";
  h.client.answer(0, 200, "same");
  EXPECT_TRUE(a.done() && b.done());
}

}  // namespace
}  // namespace tilevane
