#pragma once
// The occasions feed the whole application sees, and how the last sync with
// the backend went. It starts from whatever the repository has cached
// (without waiting for anything) and refreshes on request; at most one
// refresh runs at a time and overlapping callers share it.
//
//   auto& occasions = scope.read(occasionsProvider.notifier());
//   runDetached(occasions.refresh());              // home screen, first frame
//   co_await occasions.refresh(/*force=*/true);    // pull to refresh
//
// Readers select what they need: the calendar providers the offsets, the
// prayer settings the clock shift, the screens the occasions.
#include <coroutine>
#include <memory>
#include <vector>

#include "core/state/notifier.h"
#include "features/occasions/domain/occasion_feed.h"

namespace orvanta {

// idle: no refresh since the provider was built; loading: talking to the
// backend; updated: the last refresh succeeded (new, confirmed, or recent
// enough); failed: the last refresh failed.
enum class OccasionSyncStatus { idle, loading, updated, failed };

// No value equality: every new state notifies; readers that select a part
// compare that part.
struct OccasionsState {
  OccasionFeedRef feed;  // null until something is cached or fetched
  OccasionSyncStatus status = OccasionSyncStatus::idle;

  // A null feed keeps the current one: a state never loses its feed.
  OccasionsState copyWith(OccasionFeedRef nextFeed, std::optional<OccasionSyncStatus> nextStatus = {}) const {
    return {nextFeed ? std::move(nextFeed) : feed, nextStatus.value_or(status)};
  }
  const OccasionList& occasions() const;
};

class OccasionsController : public state::Notifier<OccasionsState> {
 public:
  // A feed fetched less than this long ago is not asked for again.
  static constexpr std::chrono::seconds kRecentFetch{60};

  OccasionsState build(state::Ref ref) override;
  // Completes when the refresh is over; never fails. A second caller while
  // one runs shares it (its `force` is ignored).
  QCoro::Task<void> refresh(bool force = false);

  // Requests sent through the repository (for tests of the single flight).
  int refreshRuns() const { return refreshRuns_; }

 private:
  struct Flight {
    bool done = false;
    std::vector<std::coroutine_handle<>> waiters;
  };
  struct FlightAwaiter {
    std::shared_ptr<Flight> flight;
    bool await_ready() const noexcept { return flight->done; }
    void await_suspend(std::coroutine_handle<> h) { flight->waiters.push_back(h); }
    void await_resume() const noexcept {}
  };

  QCoro::Task<void> run(bool force, std::shared_ptr<Flight> flight);
  static void finish(const std::shared_ptr<Flight>& flight);

  std::shared_ptr<Flight> flight_;
  int refreshRuns_ = 0;
};

inline const state::NotifierProvider<OccasionsController> occasionsProvider{"occasionsProvider"};

}  // namespace orvanta
