/*
 * Lets adhan tests run with no host, disk or notification system behind them, and decide when an
 * answer arrives. A Gate parks the coroutine of a fake's call; the test looks at what is recorded
 * so far, then releases the gate, and the rest of the call runs inside release(). start() wraps a
 * task so that its result or exception lands in a shared TaskOutcome, to be read once done is
 * true. The fakes keep their switches and records in public fields, so a test sets the switches
 * before it makes the call.
 */
#pragma once
// Test doubles of the adhan side: a platform that records its calls and can
// hold their answers, a download store in memory, a notification service
// that records, and helpers to run tasks to their end.

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QCoroTask>

#include "features/reminders/platform/notification_service.h"
#include "features/prayer/data/adhan_download_store.h"
#include "features/prayer/platform/adhan_platform.h"

namespace orvanta::testing {
namespace {

// Holds the coroutines that await it (co_await gate.wait()) until released.
class Gate {
 public:
  // Holds a plain pointer, so the gate must outlive each coroutine parked on it.
  struct Waiter {
    Gate* gate;
    bool await_ready() const noexcept { return gate->open_; }
    void await_suspend(std::coroutine_handle<> h) { gate->waiting_.push_back(h); }
    void await_resume() const noexcept {}
  };
  Waiter wait() { return Waiter{this}; }
  void release() {
    // Opened before anything is resumed, so a coroutine that waits on this gate again passes
    // straight through instead of parking on a list nobody will resume.
    open_ = true;
    // Moved to a local because a resumed coroutine may drop the last owner of the gate; the loop
    // touches no member.
    auto waiting = std::move(waiting_);
    for (auto h : waiting) h.resume();
  }
  bool waiting() const { return !waiting_.empty(); }

 private:
  bool open_ = false;
  std::vector<std::coroutine_handle<>> waiting_;
};

template <class T>
struct TaskOutcome {
  std::optional<T> value;
  std::exception_ptr error;
  // Set last, after value or error, so a reader that sees true finds the outcome settled.
  bool done = false;
};

template <class T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out) {
  // An exception is stored and not passed on, because start() drops the returned task and nobody
  // would see it. The task and the outcome are parameters by value, so the coroutine frame keeps
  // them alive.
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      out->value = co_await std::move(task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

// Starts a task; its outcome fills in as it runs.
inline std::shared_ptr<TaskOutcome<bool>> start(QCoro::Task<void> task) {
  // A void task has nothing to store, so value true stands for an end without an exception.
  auto out = std::make_shared<TaskOutcome<bool>>();
  // The lambda captures nothing: the coroutine can outlive the lambda object, and only parameters
  // are copied into its frame.
  [](QCoro::Task<void> t, std::shared_ptr<TaskOutcome<bool>> o) -> QCoro::Task<void> {
    try {
      co_await std::move(t);
      o->value = true;
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), out);
  return out;
}

template <class T>
std::shared_ptr<TaskOutcome<T>> start(QCoro::Task<T> task) {
  auto out = std::make_shared<TaskOutcome<T>>();
  drive<T>(std::move(task), out);
  return out;
}

class FakeAdhanPlatform : public AdhanPlatform {
 public:
  struct Schedule {
    std::vector<AdhanScheduleEvent> events;
    std::optional<SpeakingClockConfig> clock;
  };
  struct ModeCall {
    std::string mode;
    std::int64_t until = 0;
    std::shared_ptr<Gate> gate;
  };

  bool native = true;
  bool failSchedule = false;
  bool failMode = false;
  bool holdModes = false;
  std::vector<Schedule> schedules;
  std::vector<ModeCall> modes;
  std::vector<std::string> stopped;

  bool supportsNativePlayback() const override { return native; }
  QCoro::Task<void> setSchedule(std::vector<AdhanScheduleEvent> events, std::optional<SpeakingClockConfig> clock, bool,
                                std::string, double) override {
    // Thrown before the record is made, so a failed call leaves no entry in schedules.
    if (failSchedule) throw AdhanPlatformError(AdhanPlatformError::Kind::notImplemented, "", "no host");
    schedules.push_back({std::move(events), std::move(clock)});
    co_return;
  }
  QCoro::Task<std::set<std::string>> existingRaw(std::vector<std::string> names) override {
    // Each name asked for counts as present.
    co_return std::set<std::string>(names.begin(), names.end());
  }
  QCoro::Task<void> preview(AdhanPlayRequest) override { co_return; }
  QCoro::Task<void> playTestAdhan(AdhanPlayRequest) override { co_return; }
  QCoro::Task<std::optional<PlaybackProgress>> progress() override { co_return std::nullopt; }
  QCoro::Task<void> seek(std::int64_t) override { co_return; }
  QCoro::Task<void> setPreviewVolume(double) override { co_return; }
  QCoro::Task<void> stop() override { co_return; }
  QCoro::Task<void> stopPrayer(std::string name) override {
    stopped.push_back(std::move(name));
    co_return;
  }
  QCoro::Task<void> setAudioMode(std::string mode, std::int64_t untilMs) override {
    auto gate = std::make_shared<Gate>();
    // Opened in advance unless modes are held, so the wait below then passes without suspending.
    if (!holdModes) gate->release();
    // Recorded before the wait, since a test reaches the gate of a held call through modes.
    modes.push_back({mode, untilMs, gate});
    // Copied before the wait: changing failMode while a call is held affects later calls, not this
    // one.
    const bool fail = failMode;
    co_await gate->wait();
    if (fail) throw AdhanPlatformError(AdhanPlatformError::Kind::hostError, "x", "refused");
  }
};

class FakeDownloadStore : public AdhanDownloadStore {
 public:
  std::map<std::string, std::string> files;  // id -> path
  bool failPaths = false;  // as when the folder cannot be made

  QCoro::Task<std::set<std::string>> downloaded() override {
    std::set<std::string> ids;
    for (const auto& [id, _] : files) ids.insert(id);
    co_return ids;
  }
  QCoro::Task<std::optional<std::string>> pathOf(std::string id) override {
    if (failPaths) throw AdhanDownloadError(AdhanDownloadError::Kind::file, "the adhan folder could not be created");
    const auto it = files.find(id);
    if (it == files.end()) co_return std::nullopt;
    co_return it->second;
  }
  // Leaves files as it is; a test puts a finished download there itself.
  QCoro::Task<void> download(Muezzin, Progress) override { co_return; }
  QCoro::Task<void> remove(std::string id) override {
    files.erase(id);
    co_return;
  }
  bool accepts(const Muezzin& m) const override { return m.audioUrl.has_value() && !refused.contains(m.id); }

  std::set<std::string> refused;  // ids whose download would be refused before the network
};

class RecordingNotificationService : public NotificationService {
 public:
  std::vector<std::vector<ReminderNotificationRequest>> replaced;
  std::deque<std::shared_ptr<Gate>> holds;  // each replace waits for the next gate, when there is one
  int permissionRequests = 0;

  QCoro::Task<NotificationCapabilities> capabilities() override { co_return {}; }
  QCoro::Task<bool> requestPermission() override {
    ++permissionRequests;
    co_return true;
  }
  QCoro::Task<void> replacePrayers(std::vector<ReminderNotificationRequest> requests,
                                   NotificationChannelText) override {
    std::shared_ptr<Gate> gate;
    if (!holds.empty()) {
      // Gates are taken in the order of the calls. With one gate held, the first call waits while
      // a second one finds none and finishes first.
      gate = holds.front();
      holds.pop_front();
    }
    if (gate) co_await gate->wait();
    // Recorded after the wait, so replaced lists the calls in the order they finished, not the
    // order they were made.
    replaced.push_back(std::move(requests));
  }
  QCoro::Task<void> replaceReminders(std::vector<ReminderNotificationRequest>, NotificationChannelText) override {
    co_return;
  }
  QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }
};

}  // namespace
}  // namespace orvanta::testing
