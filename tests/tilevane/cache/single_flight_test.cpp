#include "tilevane/cache/single_flight.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tilevane/cache/cancellation_token.h"
#include "tilevane/cache/shared_future.h"

namespace tilevane {
namespace {

// A task that waits for the test to release it, counting how often it ran.
struct GatedTask {
  int started = 0;
  SharedPromise<int> gate;
  std::shared_ptr<JoinedCancellationToken> token;

  SingleFlight<std::string, int>::Task task() {
    return [this](std::shared_ptr<JoinedCancellationToken> t) -> QCoro::Task<int> {
      ++started;
      token = t;
      const int v = co_await gate.future();
      co_return v * 2;
    };
  }
};

TEST(SingleFlightTest, ConcurrentCallersShareOneTaskAndItsResult) {
  SingleFlight<std::string, int> flights;
  GatedTask g;
  auto a = flights.run("k", g.task());
  auto b = flights.run("k", g.task());
  EXPECT_EQ(g.started, 1);
  EXPECT_FALSE(a.isReady());
  g.gate.setValue(21);
  ASSERT_TRUE(a.isReady() && b.isReady());
  EXPECT_EQ(a.get(), 42);
  EXPECT_EQ(b.get(), 42);
  EXPECT_FALSE(flights.contains("k"));

  // Once done, the next run starts a new task.
  GatedTask again;
  flights.run("k", again.task());
  EXPECT_EQ(again.started, 1);
}

TEST(SingleFlightTest, SharedTokenIsCancelledOnlyWhenEveryJoinerCancelled) {
  SingleFlight<std::string, int> flights;
  GatedTask g;
  auto tokenA = std::make_shared<CancellationToken>();
  auto tokenB = std::make_shared<CancellationToken>();
  flights.run("k", g.task(), tokenA);
  auto b = flights.run("k", g.task(), tokenB);
  tokenA->cancel();
  EXPECT_FALSE(g.token->isCancelled());
  tokenB->cancel();
  EXPECT_TRUE(g.token->isCancelled());
  // A joiner without a token keeps the task alive.
  flights.run("k", g.task());
  EXPECT_FALSE(g.token->isCancelled());
  // A joiner that cancelled still receives the shared result.
  g.gate.setValue(1);
  EXPECT_EQ(b.get(), 2);
}

TEST(SingleFlightTest, ErrorsReachEveryJoinerAndClearForgetsFlights) {
  SingleFlight<std::string, int> flights;
  SharedPromise<int> gate;
  auto failing = [&](std::shared_ptr<JoinedCancellationToken>) -> QCoro::Task<int> {
    co_await gate.future();
    throw std::runtime_error("boom");
  };
  auto a = flights.run("k", failing);
  auto b = flights.run("k", failing);
  flights.clear();
  EXPECT_FALSE(flights.contains("k"));
  GatedTask fresh;
  auto c = flights.run("k", fresh.task());
  EXPECT_EQ(fresh.started, 1);
  gate.setValue(0);
  EXPECT_THROW(a.get(), std::runtime_error);
  EXPECT_THROW(b.get(), std::runtime_error);
  // The old flight's completion leaves the new flight registered.
  EXPECT_TRUE(flights.contains("k"));
  fresh.gate.setValue(5);
  EXPECT_EQ(c.get(), 10);
}

TEST(CancellationTokenTest, JoinedTokensNestAndNoneNeverCancels) {
  auto inner = std::make_shared<JoinedCancellationToken>();
  auto leaf = std::make_shared<CancellationToken>();
  inner->add(leaf);
  JoinedCancellationToken outer;
  EXPECT_FALSE(outer.isCancelled());  // no members: not cancelled
  outer.add(inner);
  leaf->cancel();
  EXPECT_TRUE(outer.isCancelled());
  CancellationToken::none()->cancel();
  EXPECT_FALSE(CancellationToken::none()->isCancelled());
  JoinedCancellationToken own;
  own.cancel();
  EXPECT_TRUE(own.isCancelled());
}

}  // namespace
}  // namespace tilevane
