#pragma once
// What the tests of worker threads share: the application whose event loop
// carries the workers' answers, and thread starters that refuse every start
// or keep the threads they start.
#include <vector>

#include <QCoreApplication>

#include "tilevane/core/worker_thread.h"

namespace tilevane::testing {

inline QCoreApplication& workerTestApp() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "worker_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

class RefusingStarter final : public WorkerThreadStarter {
 public:
  bool start(WorkerThread&) override {
    ++refused;
    return false;
  }
  int refused = 0;
};

class KeepingStarter final : public WorkerThreadStarter {
 public:
  bool start(WorkerThread& thread) override {
    threads.push_back(&thread);
    return WorkerThreadStarter::start(thread);
  }
  std::vector<WorkerThread*> threads;
};

// Keeps the first thread it is given made but not running until
// startFirst(), so that jobs sent to it are certain to be still queued when
// a test kills it; later threads start at once.
class HoldingStarter final : public WorkerThreadStarter {
 public:
  bool start(WorkerThread& thread) override {
    threads.push_back(&thread);
    return threads.size() == 1 || WorkerThreadStarter::start(thread);
  }
  void startFirst() { threads.front()->start(); }
  std::vector<WorkerThread*> threads;
};

}  // namespace tilevane::testing
