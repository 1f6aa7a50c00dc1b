/*
 * Keeps the notice list as notifier state on top of the inbox repository. The list starts from the
 * cache, a sync replaces it with whatever the repository returns, and marking or answering a
 * notice edits a copy that is then set as the new state. Concurrent syncs share one run object,
 * whose signal wakes the callers that joined it. Work that resumes after a wait checks an alive
 * token before it touches the controller's state.
 */
#include "features/inbox/application/inbox_controller.h"

#include <QCoroSignal>

#include "core/app/version/app_version.h"
#include "core/channels/host_messenger_provider.h"
#include "core/net/backend_address.h"
#include "core/net/http_client_provider.h"
#include "core/storage/secret_store_provider.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/prayer/application/prayer_providers.h"
#include "features/settings/application/settings_controller.h"
#include "features/weather/application/weather_location_controller.h"

namespace orvanta {

const state::Provider<std::shared_ptr<InboxRepository>> inboxRepositoryProvider{
    "inboxRepositoryProvider", [](state::Ref ref) {
      // The container is captured rather than a version, so each call looks again and finds a
      // version that was loaded in the meantime.
      state::ProviderContainer* scope = &ref.container();
      return std::make_shared<InboxRepository>(
          ref.watch(sharedPreferencesProvider), ref.watch(secretStoreProvider), ref.watch(net::httpClientProvider),
          ref.watch(net::backendAddressProvider),
          [scope]() -> QCoro::Task<AppVersion> {
            // The version's provider holds its value once loaded; until then
            // the host is asked directly.
            const auto value = scope->read(appVersionProvider);
            if (value.hasValue()) co_return value.value();
            auto reading = readWindowsVersion(*scope->read(hostMessengerProvider));
            co_return co_await std::move(reading);
          },
          ref.watch(clockProvider));
    }};

const state::NotifierProvider<InboxController> inboxProvider{"inboxProvider"};

InboxPresence currentInboxPresence(state::Ref ref) {
  const PrayerSettings prayer = ref.read(prayerSettingsProvider);
  InboxPresence presence;
  for (PrayerTime time : prayer.enabledTimes) {
    // Enabled times outside these five are left out of the report even if their adhan is on.
    const bool daily = time == PrayerTime::fajr || time == PrayerTime::dhuhr || time == PrayerTime::asr ||
                       time == PrayerTime::maghrib || time == PrayerTime::isha;
    if (daily && prayer.alertOf(time).adhan) presence.adhanTimes.emplace_back(prayerTimeName(time));
  }
  presence.city = ref.read(weather::weatherLocationProvider).name;
  presence.clockFromHour = prayer.clockFromHour;
  presence.clockMode = std::string(speakingClockModeName(prayer.clockMode));
  presence.clockToHour = prayer.clockToHour;
  presence.language = std::string(languageCode(ref.read(settingsControllerProvider).language()));
  return presence;
}

std::vector<InboxNotice> InboxController::build(state::Ref ref) {
  return ref.read(inboxRepositoryProvider)->cached();
}

// The first caller creates the run and does the work; later callers only wait for its signal. They
// get neither a result nor an error, and read the outcome from the state.
QCoro::Task<void> InboxController::sync() {
  if (pending_ && !pending_->done) {
    // The waiter keeps the run alive until its signal arrives.
    auto pending = pending_;
    auto finishing = qCoro(pending.get(), &InboxSyncRun::finished);
    co_await std::move(finishing);
    co_return;
  }
  auto pending = std::make_shared<InboxSyncRun>();
  pending_ = pending;
  auto alive = aliveToken();
  // Exceptions end here so that the lines below still run; otherwise the run would never be marked
  // done and its waiters would stay suspended.
  try {
    auto running = runSync();
    co_await std::move(running);
  } catch (...) {
  }
  // Done is set and the run released before the signal, because waiters may resume inside the emit
  // and call sync() again, which must then start a new run.
  pending->done = true;
  if (alive && pending_ == pending) pending_.reset();
  emit pending->finished();
}

QCoro::Task<void> InboxController::runSync() {
  auto alive = aliveToken();
  const state::Ref scope = ref();
  const auto repository = scope.read(inboxRepositoryProvider);
  auto syncing = repository->sync(currentInboxPresence(scope));
  std::vector<InboxNotice> notices = co_await std::move(syncing);
  // The notifier may have gone away during the wait, so its state is set only while the token
  // holds.
  if (!alive) co_return;
  setState(std::move(notices));
}

QCoro::Task<void> InboxController::markSeen(std::string id) {
  // The list is changed before the report is sent, so the notice shows as seen without waiting for
  // the network. An unknown id leaves the list as it was.
  std::vector<InboxNotice> next = state();
  for (auto& notice : next) {
    if (notice.id == id) notice.seen = true;
  }
  setState(std::move(next));
  const auto repository = ref().read(inboxRepositoryProvider);
  auto marking = repository->markSeen(id);
  co_await std::move(marking);
}

QCoro::Task<bool> InboxController::submit(std::string id, std::vector<std::pair<std::string, std::string>> answers) {
  auto alive = aliveToken();
  const auto repository = ref().read(inboxRepositoryProvider);
  auto submitting = repository->submit(id, std::move(answers));
  const bool accepted = co_await std::move(submitting);
  // Answers count only once the backend has accepted them; a refused or failed submission leaves
  // the notice open. The state is read after the wait, so a sync that finished meanwhile is not
  // overwritten with an older list.
  if (accepted && alive) {
    std::vector<InboxNotice> next = state();
    for (auto& notice : next) {
      if (notice.id == id) notice = notice.withSeen(true).withAnswered(true);
    }
    setState(std::move(next));
  }
  co_return accepted;
}

}  // namespace orvanta
