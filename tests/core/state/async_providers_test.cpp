/*
 * Steps asynchronous providers through their states by hand: a build awaits a gate, the test opens
 * or fails that gate, and the waiting coroutine resumes inside that very call. Expectations can
 * therefore follow at once, and only auto-disposal needs pending events to run. Gated builds and
 * refreshes draw from one sequence per test, so an index into `gates` is the order in which they
 * started. That lets a test finish them out of order, after a newer build has begun, or after the
 * container is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/qt_app.h"
#include "core/state/state.h"

namespace orvanta::state {
namespace {

using orvanta::testing::runPendingEvents;

// An awaitable the test opens by hand, so each await ends exactly when the
// test says.
class Gate {
 public:
  // The awaiter holds a plain reference, so the gate must outlive the await; the coroutines below
  // keep a shared pointer to it in their own frames. A gate has room for one waiter, and a second
  // would replace the first.
  auto wait() {
    struct Awaiter {
      Gate& gate;
      // A gate settled beforehand lets the coroutine run on without suspending.
      bool await_ready() const { return gate.settled_; }
      void await_suspend(std::coroutine_handle<> waiter) { gate.waiter_ = waiter; }
      int await_resume() {
        // An empty message marks success, so `fail` needs a non-empty text to have an effect.
        if (!gate.error_.empty()) throw std::runtime_error(gate.error_);
        return gate.value_;
      }
    };
    return Awaiter{*this};
  }
  void open(int value) {
    value_ = value;
    settle();
  }
  void fail(std::string message) {
    error_ = std::move(message);
    settle();
  }

 private:
  void settle() {
    settled_ = true;
    // The handle is cleared before resuming, so settling again cannot resume a coroutine that has
    // already moved on. With nobody waiting, the outcome is just stored for a later `wait`.
    if (waiter_) std::exchange(waiter_, {}).resume();
  }
  bool settled_ = false;
  int value_ = 0;
  std::string error_;
  std::coroutine_handle<> waiter_;
};

// Hands out one gate per build.
struct Gates {
  // Shared ownership keeps a gate usable after its build has ended or its container is destroyed.
  std::deque<std::shared_ptr<Gate>> all;
  std::shared_ptr<Gate> next() {
    all.push_back(std::make_shared<Gate>());
    return all.back();
  }
  // Throws `std::out_of_range` if the build with that index has not started, which also catches a
  // rebuild that failed to begin.
  Gate& operator[](size_t i) { return *all.at(i); }
};

class AsyncProvidersTest : public ::testing::Test {
 protected:
  void SetUp() override { orvanta::testing::qtApp(); }
  Gates gates;
  // Gets one entry per successful await in `number`; false means the build had been superseded or
  // disposed by then. A failed gate throws before the entry is added.
  std::vector<bool> aliveAfterAwait;
  // The coroutine uses the captured `this` after its await, and captures live in the closure
  // rather than in the coroutine frame. The provider is a fixture member, so it outlasts the
  // containers local to the tests.
  FutureProvider<int> number{"number", [this](Ref ref) -> QCoro::Task<int> {
                               auto gate = gates.next();
                               int value = co_await gate->wait();
                               aliveAfterAwait.push_back(ref.alive());
                               co_return value;
                             }};
};

TEST_F(AsyncProvidersTest, LoadsThenHoldsData) {
  ProviderContainer scope;
  std::vector<AsyncValue<int>> heard;
  auto subscription = scope.listen(number, [&](const AsyncValue<int>& next) { heard.push_back(next); });

  const auto first = scope.read(number);
  EXPECT_TRUE(first.isLoading());
  EXPECT_FALSE(first.hasValue());

  gates[0].open(5);
  const auto loaded = scope.read(number);
  EXPECT_FALSE(loaded.isLoading());
  EXPECT_EQ(loaded.value(), 5);
  // The initial loading state is not reported, because subscribing alone makes no call; the move
  // to data is the single change heard.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], AsyncValue<int>::data(5));
}

TEST_F(AsyncProvidersTest, ReloadKeepsThePreviousDataAndAFailedReloadToo) {
  ProviderContainer scope;
  auto subscription = scope.listen(number, [](const AsyncValue<int>&) {});
  gates[0].open(1);

  scope.invalidate(number);
  auto reloading = scope.read(number);
  EXPECT_TRUE(reloading.isLoading());
  ASSERT_NE(reloading.valueOrNull(), nullptr);
  EXPECT_EQ(*reloading.valueOrNull(), 1);

  gates[1].fail("offline");
  auto failed = scope.read(number);
  EXPECT_FALSE(failed.isLoading());
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(failed.errorMessage(), "offline");
  ASSERT_NE(failed.valueOrNull(), nullptr);
  EXPECT_EQ(*failed.valueOrNull(), 1);
  // With an error present `value()` throws, even though `valueOrNull()` still offers the old 1.
  EXPECT_THROW(failed.value(), std::runtime_error);

  scope.invalidate(number);
  // Nothing reads between invalidating and opening, so gate 2 exists only because the subscription
  // makes the rebuild start at once.
  gates[2].open(3);
  EXPECT_EQ(scope.read(number), AsyncValue<int>::data(3)) << "success clears the old error";
}

TEST_F(AsyncProvidersTest, ASupersededBuildsOutcomeIsDropped) {
  ProviderContainer scope;
  auto subscription = scope.listen(number, [](const AsyncValue<int>&) {});
  scope.invalidate(number);  // the first build is still waiting
  gates[0].open(1);
  EXPECT_TRUE(scope.read(number).isLoading()) << "a stale answer must not land";
  // The first coroutine did resume and found its ref dead; its result 1 was then discarded, not
  // its execution.
  EXPECT_EQ(aliveAfterAwait, std::vector<bool>{false});
  gates[1].open(2);
  EXPECT_EQ(scope.read(number), AsyncValue<int>::data(2));
}

TEST_F(AsyncProvidersTest, OutcomesArrivingAfterDisposalOrTeardownAreHarmless) {
  FutureProvider<int> temporary{"temporary",
                                [this](Ref) -> QCoro::Task<int> {
                                  auto gate = gates.next();
                                  co_return co_await gate->wait();
                                },
                                Lifetime::autoDispose};
  {
    ProviderContainer scope;
    scope.read(temporary);
    runPendingEvents();
    EXPECT_FALSE(scope.exists(temporary));
    gates[0].open(1);

    // Takes gate 1 and leaves `number` suspended when the container is destroyed at the end of
    // this block.
    scope.read(number);
  }
  gates[1].open(2);  // the container is gone
  // `temporary` records nothing, so the single false comes from `number`.
  EXPECT_EQ(aliveAfterAwait, std::vector<bool>{false});
}

TEST_F(AsyncProvidersTest, TasksThatFinishAtOnceGiveDataAtOnce) {
  FutureProvider<int> immediate{"immediate", [](Ref) -> QCoro::Task<int> { co_return 9; }};
  FutureProvider<int> failing{"failing", [](Ref) -> QCoro::Task<int> {
                                throw std::runtime_error("no");
                                // Never reached, but a `co_return` in the body is what makes the
                                // lambda a coroutine, so the throw is stored in the task instead
                                // of escaping the call.
                                co_return 0;
                              }};
  ProviderContainer scope;
  EXPECT_EQ(scope.read(immediate), AsyncValue<int>::data(9));
  EXPECT_EQ(scope.read(failing).errorMessage(), "no");
}

TEST_F(AsyncProvidersTest, WatchersOfAFutureRebuildWhenItCompletes) {
  Provider<std::string> label{"label", [this](Ref ref) {
                                auto value = ref.watch(number);
                                return value.isLoading() ? std::string("…") : std::to_string(value.value());
                              }};
  ProviderContainer scope;
  std::vector<std::string> heard;
  auto subscription = scope.listen(label, [&](const std::string& next) { heard.push_back(next); });
  EXPECT_EQ(scope.read(label), "…");
  gates[0].open(4);
  // Opening the gate turns `number` into data, which rebuilds `label` and calls the listener
  // before `open` returns.
  EXPECT_EQ(heard, std::vector<std::string>{"4"});
}

class Inbox : public AsyncNotifier<int> {
 public:
  explicit Inbox(Gates& gates) : gates_(gates) {}
  QCoro::Task<int> build(Ref) override {
    auto gate = gates_.next();
    co_return co_await gate->wait();
  }
  // A method with an await: checks liveness before touching state.
  QCoro::Task<> refresh() {
    // Taken before the await and kept in the frame, so it can be checked afterwards without
    // touching a notifier that may be gone.
    auto alive = aliveToken();
    auto gate = gates_.next();
    int value = co_await gate->wait();
    if (!alive) co_return;
    setState(AsyncValue<int>::data(value));
  }

 private:
  Gates& gates_;
};

TEST_F(AsyncProvidersTest, AsyncNotifiersBuildAndUpdateTheirState) {
  AsyncNotifierProvider<Inbox> inbox{"inbox", [this] { return std::make_unique<Inbox>(gates); },
                                     Lifetime::autoDispose};
  ProviderContainer scope;
  auto subscription = scope.listen(inbox, [](const AsyncValue<int>&) {});
  gates[0].open(1);
  EXPECT_EQ(scope.read(inbox), AsyncValue<int>::data(1));

  // QCoro tasks start eagerly, so gate 1 is already taken when the call returns, and the dropped
  // task still finishes later.
  scope.read(inbox.notifier()).refresh();
  gates[1].open(2);
  EXPECT_EQ(scope.read(inbox), AsyncValue<int>::data(2));

  // Disposed while a refresh waits: the refresh ends without touching it.
  scope.read(inbox.notifier()).refresh();
  subscription.close();
  runPendingEvents();
  EXPECT_FALSE(scope.exists(inbox));
  gates[2].open(3);
}

TEST_F(AsyncProvidersTest, FutureFamiliesKeepOneTaskPerArgumentAndCanBeOverridden) {
  FutureProviderFamily<int, int> scaled{"scaled", [this](Ref, int factor) -> QCoro::Task<int> {
                                          auto gate = gates.next();
                                          int value = co_await gate->wait();
                                          co_return value * factor;
                                        }};
  ProviderContainer scope;
  auto two = scope.listen(scaled(2), [](const AsyncValue<int>&) {});
  auto three = scope.listen(scaled(3), [](const AsyncValue<int>&) {});
  ASSERT_EQ(gates.all.size(), 2u);
  // Finished in reverse order: gate 1 belongs to factor 3 and gives 30, gate 0 to factor 2 and
  // gives 20.
  gates[1].open(10);
  gates[0].open(10);
  EXPECT_EQ(scope.read(scaled(2)), AsyncValue<int>::data(20));
  EXPECT_EQ(scope.read(scaled(3)), AsyncValue<int>::data(30));

  ProviderContainer overridden({scaled.overrideWith([](Ref, int factor) -> QCoro::Task<int> { co_return -factor; })});
  EXPECT_EQ(overridden.read(scaled(4)), AsyncValue<int>::data(-4));
}

TEST(AsyncValueTest, WithPreviousCarriesOverWhatTheStateAllows) {
  const auto data = AsyncValue<int>::data(1);
  const auto error = AsyncValue<int>::error(std::runtime_error("x"));
  const auto loadingAfterData = AsyncValue<int>::loading().withPrevious(data);
  EXPECT_TRUE(loadingAfterData.isLoading());
  EXPECT_EQ(*loadingAfterData.valueOrNull(), 1);
  // Loading keeps an earlier error as well as an earlier value, so `hasError` does not imply that
  // loading has ended.
  const auto loadingAfterError = AsyncValue<int>::loading().withPrevious(error);
  EXPECT_TRUE(loadingAfterError.hasError());
  EXPECT_EQ(AsyncValue<int>::data(2).withPrevious(data), AsyncValue<int>::data(2));
  // The fallback 0 turns a lost value into a failed comparison instead of a null dereference.
  EXPECT_EQ(error.withPrevious(data).valueOrNull() ? *error.withPrevious(data).valueOrNull() : 0, 1);
  EXPECT_THROW(AsyncValue<int>::loading().value(), std::logic_error);
  // `when` goes by the current state: the retained value 1 does not lead to the data branch.
  const std::string chosen =
      loadingAfterData.when([](int) { return std::string("data"); },
                            [](std::exception_ptr) { return std::string("error"); },
                            [] { return std::string("loading"); });
  EXPECT_EQ(chosen, "loading");
}

}  // namespace
}  // namespace orvanta::state
