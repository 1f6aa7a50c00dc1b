#include "features/occasions/application/occasions_controller.h"

#include "core/diagnostics/detached_task.h"
#include "core/time/time_providers.h"
#include "features/occasions/application/occasion_repository_provider.h"

namespace orvanta {

const OccasionList& OccasionsState::occasions() const {
  static const OccasionList none;
  return feed ? feed->occasions : none;
}

OccasionsState OccasionsController::build(state::Ref ref) {
  // A one-time read: the controller lives for the whole run and is not
  // rebuilt when the repository provider changes.
  return {ref.read(occasionRepositoryProvider)->loadCached(), OccasionSyncStatus::idle};
}

QCoro::Task<void> OccasionsController::refresh(bool force) {
  // Copied before the run starts: a run that needs no request ends (and
  // clears flight_) before this line is left.
  auto flight = flight_;
  if (!flight) {
    flight = flight_ = std::make_shared<Flight>();
    runDetached(run(force, flight));
  }
  // Awaited through a named local: g++ 12 destroys a temporary of a co_await
  // expression twice, and each refresh then dropped one reference to the
  // flight too many, which freed it while run() still held it.
  FlightAwaiter waiting{flight};
  co_await waiting;
}

void OccasionsController::finish(const std::shared_ptr<Flight>& flight) {
  flight->done = true;
  const auto waiters = std::move(flight->waiters);
  for (const auto waiter : waiters) waiter.resume();
}

QCoro::Task<void> OccasionsController::run(bool force, std::shared_ptr<Flight> flight) {
  const auto alive = aliveToken();
  // Whatever happens, the flight ends and its waiters go on.
  struct Finisher {
    OccasionsController* self;
    state::AliveToken alive;
    std::shared_ptr<Flight> flight;
    ~Finisher() {
      if (alive && self->flight_ == flight) self->flight_.reset();
      finish(flight);
    }
  } finisher{this, alive, flight};

  const auto repository = ref().read(occasionRepositoryProvider);
  const auto clock = ref().read(clockProvider);
  const OccasionFeedRef cached = co_await repository->warmCache();
  if (!alive) co_return;
  if (cached && !state().feed) setState(state().copyWith(cached));
  if (!force && state().status != OccasionSyncStatus::failed && state().feed) {
    // Recent only when fetched in the last minute; a fetch time in the
    // future (the clock was set back) is not trusted.
    const auto age = clock->now() - state().feed->fetchedAt;
    if (age >= decltype(age)::zero() && age < kRecentFetch) {
      if (state().status != OccasionSyncStatus::updated) setState(state().copyWith(nullptr, OccasionSyncStatus::updated));
      co_return;
    }
  }
  setState(state().copyWith(nullptr, OccasionSyncStatus::loading));
  ++refreshRuns_;
  const OccasionRefreshOutcome outcome = co_await repository->refresh();
  if (!alive) co_return;
  setState(OccasionsState{outcome.feed ? outcome.feed : state().feed,
                          outcome.result == OccasionRefreshResult::failed ? OccasionSyncStatus::failed
                                                                          : OccasionSyncStatus::updated});
}

}  // namespace orvanta
