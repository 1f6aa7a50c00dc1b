/*
 * Keeps the quiet mode in three places: the host, two stored end times and the notifier's state.
 * build derives the state from the stored ends and repeats it to the host from a zero-delay timer;
 * set goes to the host first and then writes the keys, the state and the expiry timer. The
 * generation counter lets a newer set cancel what older work would still do.
 */
#include "features/prayer/application/audio_mode_controller.h"

#include <chrono>

#include "core/diagnostics/detached_task.h"
#include "core/storage/key_value_store.h"
#include "core/storage/shared_preferences_provider.h"
#include "core/time/time_providers.h"
#include "features/prayer/platform/audio_policy_platform.h"

namespace orvanta {
namespace {

// Rounds down to whole milliseconds, so an end at 1.9995 s is stored as 1999; no end is stored as
// 0.
std::int64_t toMs(const std::optional<Instant>& at) {
  return at ? std::chrono::floor<std::chrono::milliseconds>(*at).time_since_epoch().count() : 0;
}

// Fire-and-forget restore of the mode on the host; its failure is ignored
// (the state here stays what the keys said).
QCoro::Task<void> restoreOnHost(std::shared_ptr<AudioPolicyPlatform> policy, AudioModeState state) {
  try {
    auto sending = policy->setMode(state.mode, state.until);
    co_await std::move(sending);
  } catch (...) {
  }
}

}  // namespace

const state::NotifierProvider<AudioModeController> audioModeProvider{"audioModeProvider"};

AudioModeState AudioModeController::build(state::Ref ref) {
  ref.onDispose([this] {
    expiry_.cancel();
    restore_.cancel();
  });
  const auto store = ref.read(sharedPreferencesProvider);
  const auto now = ref.read(clockProvider)->now();
  const AudioModeState state = AudioModeState::fromStoredEnds(store->getInt(kMeetingUntilKey).value_or(0),
                                                               store->getInt(kNightUntilKey).value_or(0), now);
  armExpiry(state.until);
  const int generation = generation_;
  const auto alive = aliveToken();
  restore_ = ref.read(timerServiceProvider)->singleShot(TimerService::Duration::zero(), [this, alive, generation, ref, state] {
    // A set made before this timer fires has raised the generation; restoring then would send the
    // host the old mode after the new one.
    if (!alive || generation_ != generation) return;
    runDetached(restoreOnHost(ref.read(audioPolicyPlatformProvider), state));
  });
  return state;
}

QCoro::Task<void> AudioModeController::set(AudioMode mode, std::optional<Instant> until) {
  // Raised before the wait, so the latest call wins: if a first set holds 1 and a second raises it
  // to 2, the first resumes, sees 1 against 2 and stops.
  const int generation = ++generation_;
  const auto alive = aliveToken();
  const std::optional<Instant> end = mode == AudioMode::normal ? std::nullopt : until;
  const auto policy = ref().read(audioPolicyPlatformProvider);
  const auto store = ref().read(sharedPreferencesProvider);
  auto sending = policy->setMode(mode, end);
  // A host failure is thrown from here, before the keys and the state are touched.
  co_await std::move(sending);
  if (!alive || generation_ != generation) co_return;
  // Both keys are always written, so a restart never sees a stale end.
  const bool meetingWritten = store->setInt(kMeetingUntilKey, mode == AudioMode::meeting ? toMs(end) : 0);
  const bool nightWritten = store->setInt(kNightUntilKey, mode == AudioMode::night ? toMs(end) : 0);
  (void)meetingWritten;
  (void)nightWritten;
  setState(AudioModeState{mode, end});
  armExpiry(end);
}

void AudioModeController::armExpiry(std::optional<Instant> until) {
  // The old timer goes first, even when there is no new end; otherwise it would reset a mode set
  // later.
  expiry_.cancel();
  if (!until) return;
  const auto now = ref().read(clockProvider)->now();
  const auto alive = aliveToken();
  expiry_ = ref().read(timerServiceProvider)->singleShot(*until - now, [this, alive] {
    if (alive) setState(AudioModeState{});
  });
}

}  // namespace orvanta
