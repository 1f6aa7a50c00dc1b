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

}  // namespace tilevane::testing
