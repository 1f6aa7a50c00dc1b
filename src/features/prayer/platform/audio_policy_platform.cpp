/*
 * Passes a quiet mode on to the adhan platform and waits for the host's answer, and offers the
 * policy object and its status map as providers that follow the adhan platform provider.
 */
#include "features/prayer/platform/audio_policy_platform.h"

#include <chrono>

namespace orvanta {

QCoro::Task<void> AudioPolicyPlatform::test(std::string, std::string, std::string) const { co_return; }

QCoro::Task<void> AudioPolicyPlatform::setMode(AudioMode mode, std::optional<Instant> until) const {
  // Rounds down to whole milliseconds; a mode without an end sends 0, the platform's sign for no
  // end.
  const std::int64_t untilMs =
      until ? std::chrono::floor<std::chrono::milliseconds>(*until).time_since_epoch().count() : 0;
  auto platform = adhan_;
  auto sending = platform->setAudioMode(std::string(audioModeName(mode)), untilMs);
  co_await std::move(sending);
}

const state::Provider<std::shared_ptr<AudioPolicyPlatform>> audioPolicyPlatformProvider{
    "audioPolicyPlatformProvider", [](state::Ref ref) {
      return std::make_shared<AudioPolicyPlatform>(ref.watch(adhanPlatformProvider));
    }};

const state::FutureProvider<QVariantMap> playbackStatusProvider{
    "playbackStatusProvider",
    [](state::Ref ref) -> QCoro::Task<QVariantMap> {
      const auto policy = ref.watch(audioPolicyPlatformProvider);
      co_return policy->status();
    },
    state::Lifetime::autoDispose};

}  // namespace orvanta
