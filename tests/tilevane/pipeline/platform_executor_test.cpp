// Preparation workers on real threads: how many start, what they are sent,
// a dead worker replaced, the UI-thread fall-back, cancellation and dispose.
#include "tilevane/pipeline/platform_executor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/event_loop.h"
#include "tilevane/pipeline/pipeline_test_support.h"

namespace tilevane {
namespace {

using namespace pipeline_testing;
using orvanta::testing::processEventsUntil;

// Keeps the threads it starts; refuses the first `refuseFirst` starts; with
// `deferred` it says yes but starts a thread only when the test says so.
class KeepingStarter : public WorkerThreadStarter {
 public:
  explicit KeepingStarter(int refuseFirst = 0, bool deferred = false) : refuseFirst_(refuseFirst), deferred_(deferred) {}
  // A refused start counts as an attempt but leaves nothing in threads. With refuseFirst 1, the
  // second thread asked for is therefore threads[0]. The pointers are borrowed and are good only
  // while the threads exist.
  bool start(WorkerThread& thread) override {
    if (++attempts <= refuseFirst_) return false;
    threads.push_back(&thread);
    return deferred_ || WorkerThreadStarter::start(thread);
  }
  void startDeferred(std::size_t i) { WorkerThreadStarter::start(*threads.at(i)); }
  int attempts = 0;
  std::vector<WorkerThread*> threads;

 private:
  int refuseFirst_;
  bool deferred_;
};

// Feature 0 has the class primary and feature 1 the class minor, so the harness's filter has to
// select index 0 alone.
Bytes roadsTile() {
  TestLayer roads{"roads", {"class"}, {std::string("primary"), std::string("minor")}};
  roads.features.push_back({1, 2, line(0, 0, 10, 10), {0, 0}});
  roads.features.push_back({2, 2, line(0, 0, 20, 20), {0, 1}});
  return encodeTile({roads});
}

// Members are destroyed in reverse order, so the harness gives up its executor before the starter
// and the filter ids that the executor was built with.
struct ExecutorHarness {
  FilterIds filterIds;
  std::int32_t primary = *filterIds.intern(nlohmann::ordered_json::parse(R"(["==", "class", "primary"])"));
  KeepingStarter starter;
  std::shared_ptr<PlatformExecutor> executor;

  explicit ExecutorHarness(KeepingStarter s = KeepingStarter(), int maxWorkers = PlatformExecutor::kMaxWorkers) : starter(s) {
    app();
    executor = std::make_shared<PlatformExecutor>(filterIds, starter, maxWorkers);
  }
  // All inputs carry the same tile bytes, and x tells the jobs apart. Without a filter, filterIds
  // stays unset, which is not the same as an empty map.
  PrepareInputPtr input(std::int64_t x, bool withFilter = true) {
    auto in = std::make_shared<PrepareInput>();
    in->z = 14;
    in->x = x;
    in->bytes = share(roadsTile());
    in->wanted = {{"roads", std::nullopt}};
    if (withFilter) in->filterIds = std::map<std::string, std::vector<std::int32_t>>{{"roads", {primary}}};
    return in;
  }
  Pending<PreparedTilePtr> prepare(std::int64_t x, std::int64_t priority = 0, bool withFilter = true,
                                   std::shared_ptr<CancellationToken> token = nullptr) {
    return watch(executor->prepare(input(x, withFilter), std::move(token), priority));
  }
};

// Asks whether the filter was evaluated at all, not whether something matched: a filter that
// matches no feature still has an entry, while a tile prepared without filters has none.
bool resolved(const PreparedTilePtr& tile, std::int32_t filter) {
  return tile && tile->layer("roads") && tile->layer("roads")->filterResults().count(filter) != 0;
}

TEST(PlatformExecutor, ThreeJobsStartTwoWorkersThatResolveFilters) {
  ExecutorHarness h;
  auto a = h.prepare(1), b = h.prepare(2), c = h.prepare(3);
  // No event has been processed yet, so both starts were asked for within the prepare calls
  // themselves, and the third job did not ask for another.
  EXPECT_EQ(h.executor->workersLiveOrStarting(), 2) << "one start per dispatch step, two at most";
  ASSERT_TRUE(processEventsUntil([&] { return a.done() && b.done() && c.done(); }));
  EXPECT_EQ(h.starter.threads.size(), 2u);
  // The jobs can all be finished before the second worker has reported in, so its arrival is
  // waited for.
  EXPECT_TRUE(processEventsUntil([&] { return h.executor->liveWorkers() == 2u; })) << "never more than two";
  for (const auto* p : {&a, &b, &c}) ASSERT_TRUE(resolved(p->get(), h.primary));
  EXPECT_EQ(c.get()->key, TileKey(14, 3, 0));
  EXPECT_EQ(a.get()->layer("roads")->filterResults().at(h.primary),
            std::optional<std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0}));
  EXPECT_EQ(h.starter.threads[0]->objectName(), QStringLiteral("vector-tile-prepare"));
}

TEST(PlatformExecutor, OneWorkerGetsEachFilterTextOnceAndServesTheLowestPriorityFirst) {
  ExecutorHarness h(KeepingStarter(), 1);
  std::vector<std::int64_t> order;
  auto note = [&](std::int64_t x) { return [&order, x] { order.push_back(x); }; };
  // The three jobs are handed in before any event is processed, so they wait together for the one
  // worker. Priorities 5, 1 and 3 must then finish as 1, 3, 5, whatever the order of the calls.
  h.executor->prepare(h.input(5), nullptr, 5).onReady(note(5));
  h.executor->prepare(h.input(1, false), nullptr, 1).onReady(note(1));
  h.executor->prepare(h.input(3), nullptr, 3).onReady(note(3));
  ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::int64_t>{1, 3, 5}));
  EXPECT_EQ(h.starter.threads.size(), 1u);
  // Job 1 names no filter, and jobs 3 and 5 name the same one, so a single text serves all three.
  EXPECT_EQ(h.executor->filterTextsShipped(), 1u) << "the second job names a filter the worker has";
  EXPECT_EQ(h.executor->jobsRun(), 3u);
}

TEST(PlatformExecutor, AWorkerThatDiesLosesItsJobAndIsReplacedWithFiltersSentAgain) {
  ExecutorHarness h;
  auto first = h.prepare(1);
  ASSERT_EQ(h.starter.threads.size(), 1u);
  // The thread is killed before this one has processed any event. The job given to it is not tried
  // again: it completes with null.
  h.starter.threads[0]->kill();
  ASSERT_TRUE(processEventsUntil([&] { return first.done(); }));
  EXPECT_EQ(first.get(), nullptr);
  // The job pending when the first worker came up started a second one.
  ASSERT_TRUE(processEventsUntil([&] { return h.executor->liveWorkers() == 1; }));
  // The dead worker no longer counts, so only the replacement is left.
  EXPECT_EQ(h.executor->workersLiveOrStarting(), 1);
  auto second = h.prepare(2);
  ASSERT_TRUE(processEventsUntil([&] { return second.done(); }));
  EXPECT_TRUE(resolved(second.get(), h.primary));
  EXPECT_GE(h.starter.threads.size(), 2u);
  // The text went out once with the lost job and once more to the replacement, which makes 2.
  EXPECT_EQ(h.executor->filterTextsShipped(), 2u) << "a new worker starts with nothing shipped";
}

TEST(PlatformExecutor, WithoutAnyWorkerTilesArePreparedOnThisThreadWithoutFilters) {
  // The first start is refused and the second is accepted without a thread running, so no worker
  // can take the jobs. They must finish all the same, although one worker still counts as
  // starting.
  ExecutorHarness h(KeepingStarter(1, true));
  auto a = h.prepare(1), b = h.prepare(2);
  ASSERT_EQ(h.starter.threads.size(), 1u) << "the second start succeeds, its thread still to come up";
  ASSERT_TRUE(processEventsUntil([&] { return a.done() && b.done(); }));
  EXPECT_TRUE(h.executor->inFallbackMode());
  for (const auto* p : {&a, &b}) {
    ASSERT_NE(p->get(), nullptr);
    EXPECT_TRUE(p->get()->layer("roads")->filterResults().empty());
  }
  // Index 0 is the thread of the second attempt, as the refused one was not kept.
  h.starter.startDeferred(0);
  ASSERT_TRUE(processEventsUntil([&] { return h.executor->workersLiveOrStarting() == 0; }));
  EXPECT_EQ(h.executor->liveWorkers(), 0u) << "a worker that comes up in the fall-back mode is let go";
  auto later = h.prepare(3);
  ASSERT_TRUE(processEventsUntil([&] { return later.done(); }));
  EXPECT_NE(later.get(), nullptr);
  EXPECT_EQ(h.starter.attempts, 2) << "no start is tried in the fall-back mode";
}

TEST(PlatformExecutor, CancelledJobsAndDisposalCompleteWithNothing) {
  ExecutorHarness h(KeepingStarter(), 1);
  auto token = std::make_shared<CancellationToken>();
  auto kept = h.prepare(1);
  auto dropped = h.prepare(2, 0, true, token);
  // With a single worker and no event processed so far, the second job is still waiting when its
  // token is cancelled.
  token->cancel();
  ASSERT_TRUE(processEventsUntil([&] { return kept.done() && dropped.done(); }));
  EXPECT_NE(kept.get(), nullptr);
  EXPECT_EQ(dropped.get(), nullptr);
  EXPECT_EQ(h.executor->jobsRun(), 1u) << "a job cancelled while pending never reaches a worker";

  auto a = h.prepare(3), b = h.prepare(4);
  h.executor->dispose();
  // No event is processed between dispose and these checks, so dispose itself has to complete the
  // waiting jobs.
  EXPECT_TRUE(a.done() && b.done());
  EXPECT_EQ(a.get(), nullptr);
  EXPECT_EQ(b.get(), nullptr);
  auto after = h.prepare(5);
  EXPECT_TRUE(after.done()) << "at once";
  EXPECT_EQ(after.get(), nullptr);
  // Gives events left over from before the disposal a chance to arrive while the harness is still
  // there.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(PlatformExecutor, AnInputWithoutFiltersGoesBareAndATileThatFailsGivesNothing) {
  ExecutorHarness h(KeepingStarter(), 1);
  auto bare = h.prepare(1, 0, false);
  auto broken = watch(h.executor->prepare(
      [&] {
        auto in = std::make_shared<PrepareInput>(*h.input(2));
        // The bytes start like gzip but are no complete stream, so unpacking fails. The failure
        // has to come back as a null tile and leave the other job alone.
        in->bytes = share({0x1F, 0x8B, 0, 0});
        return in;
      }(),
      nullptr, 0));
  ASSERT_TRUE(processEventsUntil([&] { return bare.done() && broken.done(); }));
  EXPECT_NE(bare.get(), nullptr);
  EXPECT_EQ(broken.get(), nullptr);
  // The text counts as sent even though the tile that needed it could not be decoded.
  EXPECT_EQ(h.executor->filterTextsShipped(), 1u) << "only the broken tile's filter was sent";
}

}  // namespace
}  // namespace tilevane
