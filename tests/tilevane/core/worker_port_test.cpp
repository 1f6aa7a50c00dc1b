// Worker ports on real threads: answers in order on the owner's thread,
// per-worker handler state, a failed start running inline, a killed thread
// reported, and a dispose that returns while the worker is still busy.
#include "tilevane/core/worker_port.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "support/event_loop.h"
#include "tilevane/core/worker_test_support.h"

namespace tilevane {
namespace {

using orvanta::testing::processEventsUntil;

using testing::KeepingStarter;
using testing::RefusingStarter;

QCoreApplication& app() { return testing::workerTestApp(); }

struct Job {
  int value = 0;
  bool fail = false;
};
// Carries back what the test cannot see from its own thread: where the handler ran and how many
// jobs it had seen.
struct Answer {
  int value = 0;
  int handled = 0;  // jobs this handler saw, this one included
  bool onOwnerThread = false;
  std::string threadName;
};
using Port = WorkerPort<Job, Answer>;

// The outer lambda builds a handler and the inner one is the handler. The counter lives in the
// inner closure, so it belongs to one handler and lasts from job to job. A failing job throws
// before the increment and is therefore not counted.
Port::HandlerFactory counting(QThread* owner) {
  return [owner] {
    return [owner, handled = 0](const Job& job, const WorkerStop&) mutable -> Port::ResultPtr {
      if (job.fail) throw std::runtime_error("bad job");
      ++handled;
      return std::make_shared<const Answer>(Answer{job.value * 2, handled, QThread::currentThread() == owner,
                                                   QThread::currentThread()->objectName().toStdString()});
    };
  };
}

// Collects a port's events. The callbacks capture this object's address, so it is declared before
// the port in each test and outlives it.
struct Recorder {
  bool ready = false;
  int exited = 0;
  std::vector<Port::ResultPtr> results;
  // In the order the port expects: ready, one result, thread exited.
  Port::Events events() {
    return {[this] { ready = true; }, [this](Port::ResultPtr r) { results.push_back(std::move(r)); },
            [this] { ++exited; }};
  }
};

TEST(WorkerPort, AnswersEveryJobInOrderOnTheOwnersThreadFromANamedThreadWithItsOwnState) {
  app();
  Recorder recorder;
  Port port("tilevane test worker", counting(QThread::currentThread()), recorder.events());
  ASSERT_TRUE(port.runsOnThread());
  for (int i = 0; i < 5; ++i) port.send(std::make_shared<const Job>(Job{i}));
  port.send(std::make_shared<const Job>(Job{9, true}));
  port.send(std::make_shared<const Job>(Job{7}));
  // Seven answers are due, five plus the failing job and the one after it, because a throw still
  // produces an entry.
  ASSERT_TRUE(processEventsUntil([&] { return recorder.results.size() == 7; }));
  EXPECT_TRUE(recorder.ready);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(recorder.results[i]) << i;
    EXPECT_EQ(recorder.results[i]->value, 2 * i);
    EXPECT_EQ(recorder.results[i]->handled, i + 1);
    EXPECT_FALSE(recorder.results[i]->onOwnerThread);
    EXPECT_EQ(recorder.results[i]->threadName, "tilevane test worker");
  }
  EXPECT_EQ(recorder.results[5], nullptr) << "a handler that throws answers nullptr";
  ASSERT_TRUE(recorder.results[6]);
  // Five good jobs and this one make 6; the handler's state survived the throw in between.
  EXPECT_EQ(recorder.results[6]->handled, 6);
  EXPECT_EQ(recorder.exited, 0);
}

TEST(WorkerPort, AThreadThatCannotStartRunsTheSameHandlerInlineOneJobPerTurn) {
  app();
  RefusingStarter refusing;
  Recorder recorder;
  Port port("tilevane test worker", counting(QThread::currentThread()), recorder.events(), refusing);
  EXPECT_FALSE(port.runsOnThread());
  port.send(std::make_shared<const Job>(Job{1}));
  port.send(std::make_shared<const Job>(Job{2}));
  EXPECT_TRUE(recorder.results.empty()) << "nothing runs before the event loop turns";
  QCoreApplication::processEvents();
  // An upper bound and not an exact count, since a turn may pass without finishing a job.
  EXPECT_LE(recorder.results.size(), 1u) << "one job per turn";
  ASSERT_TRUE(processEventsUntil([&] { return recorder.results.size() == 2; }));
  EXPECT_TRUE(recorder.ready);
  EXPECT_TRUE(recorder.results[1]->onOwnerThread);
  EXPECT_EQ(recorder.results[1]->value, 4);
  // A count of 2 shows that one handler served both jobs instead of a new one being built for
  // each.
  EXPECT_EQ(recorder.results[1]->handled, 2);
}

TEST(WorkerPort, AKilledThreadIsReportedAndItsJobGetsNoAnswer) {
  app();
  KeepingStarter keeping;
  Recorder recorder;
  // Two gates fix the order between the threads: the handler fulfils the first when it has begun,
  // then blocks on the second until the test lets it go.
  std::promise<void> entered;
  std::promise<void> release;
  // A shared future can be copied into the handler's closure; a plain one can only be moved.
  auto released = release.get_future().share();
  Port port(
      "tilevane test worker",
      [&entered, released] {
        return [&entered, released](const Job& job, const WorkerStop&) -> Port::ResultPtr {
          entered.set_value();
          released.wait();
          return std::make_shared<const Answer>(Answer{job.value});
        };
      },
      recorder.events(), keeping);
  port.send(std::make_shared<const Job>(Job{1}));
  // The kill has to hit a job that is already running, so the test waits until the handler has
  // been entered.
  entered.get_future().wait();
  ASSERT_EQ(keeping.threads.size(), 1u);
  keeping.threads[0]->kill();
  release.set_value();
  ASSERT_TRUE(processEventsUntil([&] { return recorder.exited == 1; }));
  // One more turn gives a late answer the chance to show up before the list is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.results.empty());
}

TEST(WorkerPort, DisposeReturnsWhileTheWorkerIsBusyAndNothingIsDeliveredAfterIt) {
  app();
  Recorder recorder;
  std::promise<void> entered;
  std::promise<void> release;
  auto released = release.get_future().share();
  // Written on the worker's thread and read on the test's, hence atomic.
  std::atomic<bool> sawStop{false};
  std::atomic<bool> handlerEnded{false};
  {
    Port port(
        "tilevane test worker",
        [&] {
          return [&, released](const Job& job, const WorkerStop& stop) -> Port::ResultPtr {
            entered.set_value();
            released.wait();
            sawStop = stop.requested();
            handlerEnded = true;
            return std::make_shared<const Answer>(Answer{job.value});
          };
        },
        recorder.events());
    // The first job occupies the handler, so the second is still waiting when the port is
    // disposed.
    port.send(std::make_shared<const Job>(Job{1}));
    port.send(std::make_shared<const Job>(Job{2}));
    entered.get_future().wait();
    // The handler is blocked until released: a dispose that joined the
    // thread would never return.
    port.dispose();
    EXPECT_TRUE(port.isDisposed());
    // Sending to a disposed port must be harmless and produce no answer.
    port.send(std::make_shared<const Job>(Job{3}));
  }
  release.set_value();
  // The handler refers to locals of this test, so the test must not return before the handler has
  // set its last one.
  ASSERT_TRUE(processEventsUntil([&] { return handlerEnded.load(); }));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(sawStop) << "the handler can see that nobody waits for it";
  EXPECT_TRUE(recorder.results.empty());
  EXPECT_EQ(recorder.exited, 0) << "a disposed worker is not reported as dead";
}

TEST(WorkerPort, AFactoryThatThrowsEndsTheThreadAsAnExit) {
  app();
  Recorder recorder;
  // The factory runs on the worker's thread and fails before there is a handler. The port is then
  // not reported ready, the waiting job gets no answer, and one exit is reported.
  Port port(
      "tilevane test worker", []() -> Port::Handler { throw std::runtime_error("no memory"); }, recorder.events());
  port.send(std::make_shared<const Job>(Job{1}));
  ASSERT_TRUE(processEventsUntil([&] { return recorder.exited == 1; }));
  EXPECT_FALSE(recorder.ready);
  EXPECT_TRUE(recorder.results.empty());
}

}  // namespace
}  // namespace tilevane
