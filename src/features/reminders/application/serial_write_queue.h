#pragma once
// Internal: runs jobs one at a time in the order they were queued. A job
// queued while another runs (for example by a listener of the running job's
// state change) waits for it instead of running inside it. A failed job
// fails only its own caller; the next job still runs.
#include <deque>
#include <functional>
#include <memory>

#include <QCoroTask>

#include "features/reminders/platform/completion.h"

namespace orvanta {

class SerialWriteQueue {
 public:
  // Completes when `job` has run; fails with its failure. Takes the queue by
  // shared pointer so it outlives the jobs it runs.
  static QCoro::Task<void> run(std::shared_ptr<SerialWriteQueue> queue, std::function<void()> job);

 private:
  struct Pending {
    std::function<void()> job;
    std::shared_ptr<Completion<bool>> done;
  };
  bool running_ = false;
  std::deque<Pending> pending_;
};

}  // namespace orvanta
